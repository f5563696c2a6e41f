/*
 * Checks the wide-string helpers lstrlenW, lstrcpyW, lstrcpynW, lstrcmpW, lstrcmpiW and the
 * integer-to-text conversion _itow. Each test fills its buffers with # first, so any unit written
 * past where the call should stop shows up. Across these helpers a null string generally counts as
 * empty or makes the call return null.
 */
#include "platform/text.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Shows a null result as <null> so a failure message can tell it apart from an empty string.
std::u16string str(LPCWSTR text) {
    return text ? std::u16string(text) : u"<null>";
}

TEST(Utf16Text, LengthCountsCodeUnitsAndTreatsNullAsEmpty) {
    EXPECT_EQ(lstrlenW(u"recTable"), 8);
    EXPECT_EQ(lstrlenW(u""), 0);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    // The length counts UTF-16 code units, so one character outside the basic plane, stored as a
    // surrogate pair, counts as 2.
    EXPECT_EQ(lstrlenW(u"\U0001F600"), 2); // one code point, two units
}

TEST(Utf16Text, CopyIncludesTheTerminator) {
    WCHAR buf[8];
    for (WCHAR& c : buf)
        c = u'#';
    EXPECT_EQ(lstrcpyW(buf, u"abc"), buf);
    EXPECT_EQ(str(buf), u"abc");
    // buf[4] keeping its # shows exactly four units were written: three letters and the
    // terminator.
    EXPECT_EQ(buf[4], u'#');
    EXPECT_EQ(lstrcpyW(nullptr, u"abc"), nullptr);
    EXPECT_EQ(lstrcpyW(buf, nullptr), nullptr);
}

TEST(Utf16Text, BoundedCopyNeverWritesPastTheBufferAndAlwaysTerminates) {
    struct Case {
        int maxChars;
        std::u16string expected;
    };
    // The bound counts the terminator: a bound of 1 leaves only the terminator, and 4 holds abc
    // plus the terminator. Any bound above 4 copies all of abcd.
    for (const Case& c : {Case{1, u""}, Case{2, u"a"}, Case{4, u"abc"}, Case{5, u"abcd"}, Case{9, u"abcd"}}) {
        WCHAR buf[10];
        for (WCHAR& ch : buf)
            ch = u'#';
        ASSERT_EQ(lstrcpynW(buf, u"abcd", c.maxChars), buf) << c.maxChars;
        EXPECT_EQ(str(buf), c.expected) << c.maxChars;
        // Every unit from the bound onwards must keep its fill.
        for (int i = c.maxChars; i < 10; ++i)
            EXPECT_EQ(buf[i], u'#') << "written past the bound at " << i;
    }
}

TEST(Utf16Text, BoundedCopyRefusesNullPointersAndAnEmptyBound) {
    WCHAR buf[2] = {u'#', u'#'};
    EXPECT_EQ(lstrcpynW(buf, u"a", 0), nullptr);
    // Zero and negative bounds both return null and leave the buffer untouched.
    EXPECT_EQ(lstrcpynW(buf, u"a", -1), nullptr);
    EXPECT_EQ(buf[0], u'#');
    EXPECT_EQ(lstrcpynW(nullptr, u"a", 2), nullptr);
    EXPECT_EQ(lstrcpynW(buf, nullptr, 2), nullptr);
}

TEST(Utf16Text, CompareOrdersByCodeUnitAndIgnoresAsciiCaseOnlyWhenAsked) {
    struct Case {
        LPCWSTR a;
        LPCWSTR b;
        int exact;
        int noCase;
    };
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, -1},
        {u"abd", u"abc", 1, 1},
        {u"ab", u"abc", -1, -1},
        {u"PegHelp.exe", u"peghelp.EXE", -1, 0},
        {u"", u"", 0, 0},
        {nullptr, u"", -1, -1},
        {u"", nullptr, 1, 1},
        {nullptr, nullptr, 0, 0},
        {u"\u00C4", u"\u00E4", -1, -1}, // only ASCII folds
    };
    // The compare calls only promise a sign, not a magnitude, so each result is reduced to -1, 0
    // or 1 before checking.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        // Folding covers only ASCII: 'P' (0x50) sorts before 'p' (0x70) exactly but matches it
        // when case is ignored, while the accented pair stays unequal either way.
        EXPECT_EQ(sign(lstrcmpW(c.a, c.b)), c.exact) << str(c.a).size();
        EXPECT_EQ(sign(lstrcmpiW(c.a, c.b)), c.noCase) << str(c.a).size();
    }
}

TEST(IntegerToText, DecimalHasALeadingMinusAndNoPadding) {
    struct Case {
        int value;
        std::u16string expected;
    };
    const Case cases[] = {{0, u"0"},
                          {7, u"7"},
                          {-7, u"-7"},
                          {1600, u"1600"},
                          {65535, u"65535"},
                          {INT_MAX, u"2147483647"},
                          {INT_MIN, u"-2147483648"}};
    for (const Case& c : cases) {
        WCHAR buf[16];
        ASSERT_EQ(_itow(c.value, buf, 10), buf);
        EXPECT_EQ(str(buf), c.expected) << c.value;
    }
}

TEST(IntegerToText, HexShowsTheBitPatternInLowerCase) {
    // 34 units hold the longest possible output: 32 binary digits, a sign and the terminator.
    WCHAR buf[34];
    EXPECT_EQ(str(_itow(255, buf, 16)), u"ff");
    // In base 16 a negative value prints as its 32-bit pattern with no minus sign, so -1 becomes
    // eight f digits.
    EXPECT_EQ(str(_itow(-1, buf, 16)), u"ffffffff");
    EXPECT_EQ(str(_itow(5, buf, 2)), u"101");
}

TEST(IntegerToText, ABadRadixOrNullBufferFails) {
    WCHAR buf[34] = {u'#'};
    // Radix 1 and radix 37 are refused without touching the buffer.
    EXPECT_EQ(_itow(5, buf, 1), nullptr);
    EXPECT_EQ(_itow(5, buf, 37), nullptr);
    EXPECT_EQ(buf[0], u'#');
    EXPECT_EQ(_itow(5, nullptr, 10), nullptr);
}

} // namespace
