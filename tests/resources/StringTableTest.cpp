// The program's string table as LoadStringW answers it: every text of the strings files, exactly.

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// LoadStringW is given room for this many characters, terminator included, so a text of 1024 or
// more characters would not come back whole.
constexpr int kBufferSize = 1024;

// Loads from the program's own resources (no module). An absent or empty string gives length 0 and
// so an empty result.
std::u16string loadString(UINT id) {
    WCHAR buffer[kBufferSize];
    const int length = LoadStringW(nullptr, id, buffer, kBufferSize);
    return std::u16string(buffer, length);
}

// Code points of UTF-8 text, written as UTF-16.
std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes: 0xF0 and up 3, 0xE0 and up 2, 0xC0
        // and up 1, anything lower 0 and taken as it is.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // 0x3F >> extra keeps the lead's payload bits. For "é", bytes C3 A9: extra 1, mask 0x1F,
        // cp 3. Then (3 << 6) | 0x29 gives 0xE9.
        char32_t cp = extra ? lead & (0x3F >> extra) : lead;
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        // A code point above the 16-bit range becomes a surrogate pair. For U+1F600: 0xF600
        // remains, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

// Runs of plain bytes are decoded as UTF-8 as a whole. Each backslash escape adds one UTF-16 unit.
std::u16string unescape(const std::string& text) {
    std::u16string out;
    std::string plain;
    auto flush = [&] {
        out += utf8ToUtf16(plain);
        plain.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // Pending plain text goes out first so that the escaped character keeps its place in the
        // order.
        flush();
        const char code = text[++i];
        if (code == 'u') {
            out += char16_t(std::stoi(text.substr(i + 1, 4), nullptr, 16));
            i += 4;
        } else {
            out += code == 'n' ? u'\n' : code == 't' ? u'\t' : char16_t(code);
        }
    }
    flush();
    return out;
}

struct StringLine {
    std::string where;
    UINT id;
    std::u16string text;
};

std::vector<StringLine> readStrings(const std::string& name) {
    // The whole line must match: an id, then a quoted text in which a backslash escapes any
    // character, including a quote, then an optional # comment. Blank or comment-only lines are
    // skipped.
    static const std::regex line(R"re(\s*(\d+)\s+"((?:[^"\\]|\\.)*)"\s*(#.*)?)re");
    std::ifstream in(std::string(NOMLET2_SOURCE_DIR) + "/resources/" + name);
    // EXPECT rather than ASSERT: a missing file is reported and gives no lines. The size check in
    // the test then fails.
    EXPECT_TRUE(in) << name;
    std::vector<StringLine> result;
    // Every line read is counted, matched or not, so "where" names the true line of the file.
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        std::smatch match;
        if (std::regex_match(text, match, line))
            result.push_back(
                {name + ":" + std::to_string(number), UINT(std::stoul(match[1])), unescape(match[2])});
    }
    return result;
}

TEST(StringTable, AnswersEveryTextOfTheStringsFilesExactly) {
    std::vector<StringLine> all = readStrings("strings.txt");
    const std::vector<StringLine> authored = readStrings("strings-authored.txt");
    all.insert(all.end(), authored.begin(), authored.end());
    // Guards against files that were not found or did not parse. Otherwise the loop below would
    // check almost nothing.
    ASSERT_GT(all.size(), 30u);
    for (const StringLine& s : all)
        EXPECT_EQ(loadString(s.id), s.text) << s.where << ": string " << s.id;
}

struct QuotedText {
    UINT id;
    std::u16string text;
};

TEST(StringTable, HoldsTheQuotedTextsAsTheyStand) {
    const QuotedText quoted[] = {
        {61810, u"SOFTWARE\\BrakkelGames\\Nomlet2"},
        {61815, u"Note"},
        {61816, u"nomlet2.htm"},
        {61819, u"tumblar-klasse"},
        {61820, u"Nomlet 2"},
        {61821, u"nomlet_mr_game_mutex"},
        {1880, u"E P I S O D E  II"},
        {1900, u"\n  You are one of the best!"},
        {1910, u"Clear???"},
        {2110, u"Nomlet troubleshooter %d/%d"},
        {3003, u"~~~~~~~~~~~~~~~~~"},
        {3021, u"...................."},
        {3022, u"Want to play more?"},
        {62151, u"Quick Introduction %d/%d"},
    };
    for (const QuotedText& q : quoted)
        EXPECT_EQ(loadString(q.id), q.text) << "string " << q.id;
}

TEST(StringTable, HasNoTroubleshooterText2102) {
    // The buffer starts non-empty, so the check below proves that LoadStringW wrote the
    // terminator.
    WCHAR buffer[kBufferSize] = u"stale";
    EXPECT_EQ(LoadStringW(nullptr, 2102, buffer, kBufferSize), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(2102), RT_STRING), nullptr);
}

} // namespace
