/*
 * Checks conversion between UTF-16 and UTF-8 in three forms: a lenient one each way that swaps
 * broken input for the replacement character U+FFFD, a strict one that returns an empty optional
 * instead, and null input read as empty text.
 */
#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace {

using platform::toUtf16;
using platform::toUtf8;

TEST(Utf8Conversion, RoundTripsEveryPlaneOfText) {
    // The samples reach from empty and ASCII text up to a surrogate pair, so every encoded length
    // of UTF-8 is round-tripped.
    const std::u16string samples[] = {u"", u"nomlet2.htm", u"Gr\u00FC\u00DFe", u"\u20AC 5", u"\U0001F600!"};
    for (const std::u16string& text : samples)
        EXPECT_EQ(toUtf16(toUtf8(text)), text);
    EXPECT_EQ(toUtf8(u"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf8Conversion, BrokenInputBecomesReplacementCharacters) {
    // A lone surrogate of either kind becomes one replacement character. The literal is split
    // before "a" because a \x escape would otherwise take the hex digit a as part of itself.
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD"
                                                                  "a");
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(toUtf16("\xC0\xAF"), u"\uFFFD");     // overlong '/'
    EXPECT_EQ(toUtf16("\xED\xA0\x80"), u"\uFFFD"); // encoded surrogate
    EXPECT_EQ(toUtf16("a\xE2\x82"), u"a\uFFFD");   // cut short
    // Split again for the same reason: b is a hex digit.
    EXPECT_EQ(toUtf16("\xFF"
                      "b"),
              u"\uFFFD"
              "b");
}

TEST(Utf8Conversion, TheStrictFormRefusesWhatTheLenientOneReplaces) {
    EXPECT_EQ(platform::toUtf16Strict("Gr\xC3\xBC\xC3\x9F"
                                      "e"),
              u"Gr\u00FC\u00DFe");
    // An encoded U+FFFD in the input is valid text, so the strict form keeps it rather than taking
    // it as a sign of breakage.
    EXPECT_EQ(platform::toUtf16Strict("\xEF\xBF\xBD"), u"\uFFFD") << "a real replacement character is kept";
    for (const char* broken : {"\xC0\xAF", "\xED\xA0\x80", "a\xE2\x82", "\xFF", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(platform::toUtf16Strict(broken).has_value()) << broken;
}

TEST(Utf8Conversion, NullIsTheEmptyText) {
    // The cast picks the pointer overload, so a null pointer converts to empty text rather than
    // being taken as a string.
    EXPECT_EQ(toUtf8(static_cast<const char16_t*>(nullptr)), "");
}

} // namespace
