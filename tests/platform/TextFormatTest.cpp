/*
 * Checks wnsprintfW and wsprintfW, the wide-character formatters: the game's own format strings,
 * every conversion, width and flag they support, truncation to a bounded buffer, refusal of null
 * pointers and empty buffers, and the fixed limit of the unbounded form. Most tests go through the
 * small format helper, which formats into a 128-unit buffer and returns both the text and the
 * length the call reported.
 */
#include "platform/text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Pairs the returned count with the text so a test can check that the count equals the number of
// units written, terminator excluded.
struct Formatted {
    int length;
    std::u16string text;
};

// Copying buf into a u16string stops at the first terminator, so text and length can be checked
// separately.
template <typename... Args> Formatted format(LPCWSTR fmt, Args... args) {
    WCHAR buf[128];
    int length = wnsprintfW(buf, 128, fmt, args...);
    return {length, buf};
}

TEST(TextFormat, FormatsTheGamesOwnFormats) {
    struct Case {
        Formatted got;
        std::u16string expected;
    };
    // A %02d conversion pads to at least two digits but never cuts a wider value: 125 prints as
    // all three digits.
    const Case cases[] = {
        {format(u"%s%02d%02d", u"recTable", 9, 2), u"recTable0902"},
        {format(u"%s%02d%02d", u"recTable", 0, 0), u"recTable0000"},
        {format(u"%02d:%02d", 3, 7), u"03:07"},
        {format(u"%02d:%02d", 125, 59), u"125:59"},
        {format(u"Nomlet troubleshooter %d/%d", 2, 5), u"Nomlet troubleshooter 2/5"},
        {format(u"Quick Introduction %d/%d", 10, 12), u"Quick Introduction 10/12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.text, c.expected);
        EXPECT_EQ(c.got.length, static_cast<int>(c.expected.size()));
    }
}

TEST(TextFormat, HandlesEveryConversionWidthAndFlag) {
    struct Case {
        Formatted got;
        std::u16string expected;
    };
    // %05d puts the sign ahead of the zero padding. An unknown conversion such as %q is copied as
    // it stands without taking an argument, so the 5 goes to the %d. A lone % at the end is copied
    // too, and a null string argument prints as (null).
    const Case cases[] = {
        {format(u"%d", -42), u"-42"},
        {format(u"%05d", -42), u"-0042"},
        {format(u"%5d|", 42), u"   42|"},
        {format(u"%-5d|", 42), u"42   |"},
        {format(u"%u", 4294967295u), u"4294967295"},
        {format(u"%x", 0xBEEFu), u"beef"},
        {format(u"%04X", 0xABu), u"00AB"},
        {format(u"%c%c", u'O', u'K'), u"OK"},
        {format(u"100%%"), u"100%"},
        {format(u"%ld", 7), u"7"},
        {format(u"[%6s]", u"ab"), u"[    ab]"},
        {format(u"[%-4s]", u"ab"), u"[ab  ]"},
        {format(u"%s", static_cast<LPCWSTR>(nullptr)), u"(null)"},
        {format(u"%q%d", 5), u"%q5"},
        {format(u"end%"), u"end%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.text, c.expected);
}

TEST(TextFormat, ArgumentTextIsCopiedNeverReadAsAFormat) {
    // The %s, %d, %n and %% inside the argument are copied verbatim; only the format string is
    // interpreted.
    Formatted got = format(u"Hi %s!", u"%s%d%n%%");
    EXPECT_EQ(got.text, u"Hi %s%d%n%%!");
}

TEST(TextFormat, BoundedOutputIsTruncatedAndTerminated) {
    WCHAR buf[8];
    for (WCHAR& c : buf)
        c = u'#';
    // A bound of 6 leaves room for 5 units and the terminator, so recTable0902 becomes recTa and
    // the returned length is 5, not the 12 the full text would need.
    int length = wnsprintfW(buf, 6, u"%s%02d%02d", u"recTable", 9, 2);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::u16string(buf), u"recTa");
    // Units past the bound keep their # fill, which shows nothing is written beyond the six
    // allowed.
    EXPECT_EQ(buf[6], u'#');
    EXPECT_EQ(buf[7], u'#');
}

TEST(TextFormat, NullPointersAndAnEmptyBufferFailWithoutWriting) {
    WCHAR buf[4] = {u'#', u'#', u'#', u'#'};
    // A zero-length buffer returns -1 and leaves even the first unit alone.
    EXPECT_EQ(wnsprintfW(buf, 0, u"x"), -1);
    EXPECT_EQ(buf[0], u'#');
    EXPECT_EQ(wnsprintfW(nullptr, 4, u"x"), -1);
    EXPECT_EQ(wnsprintfW(buf, 4, nullptr), -1);
    // With a null format the call still fails, but the buffer it was given is left terminated.
    EXPECT_EQ(buf[0], 0);
}

TEST(TextFormat, TheUnboundedFormStopsAtTheHandheldsLimit) {
    std::u16string longText(3000, u'a');
    std::u16string buf(4000, u'#');
    // The unbounded form takes no size, so it stops on its own: it writes kWsprintfMaxChars - 1
    // units and a terminator, and the unit right after stays #.
    int length = wsprintfW(buf.data(), u"%s", longText.c_str());
    EXPECT_EQ(length, kWsprintfMaxChars - 1);
    EXPECT_EQ(buf[kWsprintfMaxChars - 1], 0);
    EXPECT_EQ(buf[kWsprintfMaxChars], u'#');
}

} // namespace
