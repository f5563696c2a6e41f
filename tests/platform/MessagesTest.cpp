// Every message line: the program's name in front, each quoted value escaped so that nothing in it can
// rewrite the terminal or start a line of its own, and text that prints left as it is.

#include "system/Messages.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// One case: the raw value, the exact text escapedText must show for it, and a name that
// SCOPED_TRACE reports when the case fails.
struct Escaped {
    const char* name;
    std::string value;
    std::string shown;
};

// What a reader makes of a shown value: every \xNN the byte it names.
std::string unescaped(const std::string& shown) {
    std::string value;
    for (size_t at = 0; at < shown.size(); ++at) {
        // A backslash-x counts as an escape only if two more characters follow it in the string.
        // For example, "\x5C" at position 0 passes because 0+4 <= 4, and reads back as byte 0x5C,
        // a backslash.
        if (shown.compare(at, 2, "\\x") == 0 && at + 4 <= shown.size()) {
            value += static_cast<char>(std::stoi(shown.substr(at + 2, 2), nullptr, 16));
            // Skips the remaining three characters of the escape; the loop's own ++at makes four.
            at += 3;
        } else {
            value += shown[at];
        }
    }
    return value;
}

TEST(Messages, EveryByteOfBrokenUtf8OfACharacterThatDoesNotPrintAndOfABackslashIsEscapedAndReadsBack) {
    const Escaped cases[] = {
        {"plain text", "/home/ann/.config/nomlet2", "/home/ann/.config/nomlet2"},
        {"letters of other scripts", "caf\u00E9 \u0416\u05D0\u0628\u4E2D \U0001F600",
         "caf\u00E9 \u0416\u05D0\u0628\u4E2D \U0001F600"},
        {"text that looks like an escape", "a\\x1Bb", "a\\x5Cx1Bb"},
        {"a backslash", "C:\\games\\", "C:\\x5Cgames\\x5C"},
        {"a terminal's title sequence", "\x1B]0;title\x07", "\\x1B]0;title\\x07"},
        {"a line break and a carriage return", "a\nb\rc", "a\\x0Ab\\x0Dc"},
        {"a tab and DEL", "a\tb\x7F", "a\\x09b\\x7F"},
        {"a NUL byte", std::string("a\0b", 3), "a\\x00b"},
        {"a C1 control",
         "a\xC2\x9B"
         "31m",
         "a\\xC2\\x9B31m"},
        {"a direction override", "a\u202Eb", "a\\xE2\\x80\\xAEb"},
        {"a line separator", "a\u2028b", "a\\xE2\\x80\\xA8b"},
        {"a zero-width space", "a\u200Bb", "a\\xE2\\x80\\x8Bb"},
        {"a stray byte before text",
         "\xFF"
         "ab",
         "\\xFFab"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"a sequence cut short", "a\xE2\x80", "a\\xE2\\x80"},
    };
    // Each case is checked three ways: the shown form, the way back to the raw bytes, and the
    // value placed inside a message hole.
    for (const Escaped& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::escapedText(c.value), c.shown);
        // The round trip works only because a backslash itself shows as \x5C. Otherwise the text
        // "a\x1Bb" would read back as a real escape character.
        EXPECT_EQ(unescaped(c.shown), c.value) << "read back";
        EXPECT_EQ(platform::messageText("cannot open {} now", {c.value}), "cannot open " + c.shown + " now");
    }
}

// An escape character and the four characters that show it are two values, so they show differently.
TEST(Messages, AControlCharacterAndTextThatLooksLikeItsEscapeAreShownApart) {
    EXPECT_NE(platform::escapedText("a\x1B"
                                    "b"),
              platform::escapedText("a\\x1Bb"));
    EXPECT_NE(platform::escapedText("\\"), platform::escapedText("\\x5C"));
}

TEST(Messages, OnlyTheValuesAreEscapedAndEachHoleTakesTheNextOne) {
    // The format text is copied as it is, and the three values fill the three holes from left to
    // right.
    EXPECT_EQ(platform::messageText("{} is in {}; {}.", {"a\nb", "c", "d\x1B"}), "a\\x0Ab is in c; d\\x1B.");
    EXPECT_EQ(platform::messageText("no values", {}), "no values");
    EXPECT_EQ(platform::messageText("{} and {}", {"one"}), "one and ")
        << "a hole without a value stays empty";
}

TEST(Messages, AValueCutShortEndsAtAWholeCharacterOrEscape) {
    const std::string accents = "\u00E9\u00E9\u00E9"; // two bytes each
    // Exactly six bytes fit, so nothing is cut and no dots are added.
    EXPECT_EQ(platform::escapedText(accents, 6), accents);
    // Five bytes would split the third two-byte character, so the text stops after four bytes. The
    // dots are not counted against the limit.
    EXPECT_EQ(platform::escapedText(accents, 5), "\u00E9\u00E9...");
    // "ab" plus the four-byte \x1B needs six bytes, so the escape is dropped whole rather than cut
    // to "\x1".
    EXPECT_EQ(platform::escapedText("ab\x1B", 5), "ab...") << "\\x1B takes four bytes";
    EXPECT_EQ(platform::escapedText("ab\x1B", 6), "ab\\x1B");
}

TEST(Messages, ALineIsTheProgramsNameTheTextAndOneLineBreak) {
    std::string said;
    {
        testsupport::ScopedProgramName name;
        testing::internal::CaptureStderr();
        // The value holds a line break followed by text shaped like a second message line;
        // escaping keeps it all on one line.
        platform::tell("cannot read {}", {"a\nnomlet2: forged"});
        said = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(said, "nomlet2: cannot read a\\x0Anomlet2: forged\n");
    testing::internal::CaptureStderr();
    platform::tell("cannot read {}", {"it"});
    said = testing::internal::GetCapturedStderr();
    // Once the scoped name is gone, lines carry glibc's short invocation name again.
    EXPECT_EQ(said, std::string(program_invocation_short_name) + ": cannot read it\n")
        << "back to the test program's own name";
}

} // namespace
