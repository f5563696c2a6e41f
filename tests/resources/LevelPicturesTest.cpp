// The 22 level pictures as the program finds them among its resources: 20 × 19, 4 bits per pixel,
// every pixel the colour its letter in the level map stands for.

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<uint8_t, 3>;

constexpr int kLevelCount = 22;
// Level n's picture has resource id 500 + n − 1, so level 22 is id 521.
constexpr int kFirstPicture = 500;
constexpr int kWidth = 20;
constexpr int kHeight = 19;

// Full-intensity colours that the level letters map to; each of them also appears in the palette
// checked below.
constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kYellow{255, 255, 0}, kBlue{0, 0, 255},
    kMagenta{255, 0, 255}, kCyan{0, 255, 255}, kWhite{255, 255, 255};

// A decoded device-independent bitmap as stored in a bitmap resource (info header first).
struct Dib {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<Rgb> palette;
    std::vector<std::vector<Rgb>> rows; // top row first
};

template <typename T> T readLe(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Reads the width, the magnitude of the height, the bit count and the used-colour count from the
// info header, and takes the palette that follows the header. It then checks the total size and
// unpacks each pixel as an index into that palette.
Dib decodeDib(const uint8_t* data, size_t size) {
    Dib dib;
    const uint32_t headerSize = readLe<uint32_t>(data);
    dib.width = readLe<int32_t>(data + 4);
    const int32_t signedHeight = readLe<int32_t>(data + 8);
    dib.height = signedHeight < 0 ? -signedHeight : signedHeight;
    dib.bitsPerPixel = readLe<uint16_t>(data + 14);
    const uint32_t used = readLe<uint32_t>(data + 32);
    // A used count of zero means a full palette: for the 4-bit level pictures that is 1 << 4 = 16
    // entries of 4 bytes each.
    const uint32_t colours = used ? used : 1u << dib.bitsPerPixel;
    const uint8_t* entry = data + headerSize;
    for (uint32_t i = 0; i < colours; ++i, entry += 4)
        dib.palette.push_back({entry[2], entry[1], entry[0]});
    // Rows are padded to whole 32-bit words: 20 pixels × 4 bits = 80 bits, rounded up to 96, gives
    // a stride of 12 bytes.
    const size_t stride = ((dib.width * dib.bitsPerPixel + 31) / 32) * 4;
    // The resource must end exactly after the pixels; for a level picture that is 40 + 64 + 12 ×
    // 19 = 332 bytes.
    EXPECT_EQ(size, size_t(entry - data) + stride * dib.height);
    const int mask = (1 << dib.bitsPerPixel) - 1;
    for (int y = 0; y < dib.height; ++y) {
        // A positive height means bottom-up storage, so top row y is read from stored row height −
        // 1 − y. A negative height means the rows are already stored top row first.
        const uint8_t* line = entry + stride * (signedHeight > 0 ? dib.height - 1 - y : y);
        std::vector<Rgb> row;
        for (int x = 0; x < dib.width; ++x) {
            const int bit = x * dib.bitsPerPixel;
            // The leftmost pixel sits in the high bits of its byte. At 4 bits, x = 3 gives bit 12,
            // byte 1 and a shift of 8 − 4 − 4 = 0, which selects the low nibble.
            const int index = (line[bit / 8] >> (8 - dib.bitsPerPixel - bit % 8)) & mask;
            // at() throws when an index lies beyond the palette rather than reading past it.
            row.push_back(dib.palette.at(index));
        }
        dib.rows.push_back(row);
    }
    return dib;
}

// Returns an empty Dib when the picture is missing, so the size assertions report the failure
// before any decoding is tried.
Dib loadLevelPicture(int level) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(kFirstPicture + level - 1), RT_BITMAP);
    if (!found)
        return {};
    auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
    return decodeDib(bytes, SizeofResource(nullptr, found));
}

std::vector<std::string> readLevelMap(int level) {
    char name[32];
    // Names are zero-padded to two digits, so level 7 reads level07.lvl under resources/levels in
    // the directory given by NOMLET2_SOURCE_DIR.
    std::snprintf(name, sizeof name, "/resources/levels/level%02d.lvl", level);
    std::ifstream in(std::string(NOMLET2_SOURCE_DIR) + name);
    std::vector<std::string> rows;
    // A missing file yields no rows, and the row-count assertion in the test then reports it.
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    return rows;
}

// Any letter not listed here, a space included, is expected to be white.
Rgb colourOfLetter(char letter) {
    switch (letter) {
    case 'X':
        return kBlack;
    case '.':
        return kYellow;
    case 'o':
        return kBlue;
    case '=':
        return kCyan;
    case 'P':
        return kRed;
    case 'G':
        return kGreen;
    case 'B':
        return kMagenta;
    default:
        return kWhite;
    }
}

class LevelPicture : public testing::TestWithParam<int> {};

TEST_P(LevelPicture, IsA20By19FourBitPictureWithTheColoursOfItsLetterMap) {
    const int level = GetParam();
    const std::vector<std::string> map = readLevelMap(level);
    // ASSERT ends this level's test on a wrong row count, before map is indexed by row.
    ASSERT_EQ(map.size(), size_t(kHeight));
    const Dib dib = loadLevelPicture(level);
    ASSERT_EQ(dib.width, kWidth);
    ASSERT_EQ(dib.height, kHeight);
    EXPECT_EQ(dib.bitsPerPixel, 4);
    for (int y = 0; y < kHeight; ++y) {
        ASSERT_EQ(map[y].size(), size_t(kWidth)) << "row " << y;
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(dib.rows[y][x], colourOfLetter(map[y][x])) << "cell (" << x << ", " << y << ")";
    }
}

// The end of Range is exclusive, so this runs levels 1 through 22.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelPicture, testing::Range(1, kLevelCount + 1));

TEST(LevelPictures, ShareTheClassicSixteenColourPalette) {
    const std::vector<Rgb> classic = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                      {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (int level = 1; level <= kLevelCount; ++level)
        EXPECT_EQ(loadLevelPicture(level).palette, classic) << "level " << level;
}

// What the maze reads from a picture: dots and energizers, and the last red, green and magenta cells.
struct LevelFacts {
    int level;
    int dots;
    int energizers;
    std::array<int, 2> playerStart;
    std::array<int, 2> ghostHome;
    std::array<int, 2> bonusCell;
};

LevelFacts factsOf(int level, const Dib& dib) {
    // Cells are {x, y}, and {-1, -1} remains when the picture has no cell of that colour.
    LevelFacts facts{level, 0, 0, {-1, -1}, {-1, -1}, {-1, -1}};
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) {
            const Rgb& c = dib.rows[y][x];
            // Rows are scanned top to bottom and each row left to right, so a later matching cell
            // replaces an earlier one.
            if (c == kYellow)
                ++facts.dots;
            else if (c == kBlue)
                ++facts.energizers;
            else if (c == kRed)
                facts.playerStart = {x, y};
            else if (c == kGreen)
                facts.ghostHome = {x, y};
            else if (c == kMagenta)
                facts.bonusCell = {x, y};
        }
    return facts;
}

TEST(LevelPictures, HoldTheDotsAndSpecialCellsOfEveryLevel) {
    // Each row gives the level, its dots and energizers, then the player start, the ghost home and
    // the bonus cell as {x, y}.
    const LevelFacts expected[] = {
        {1, 137, 4, {10, 13}, {10, 9}, {9, 11}},  {2, 143, 4, {10, 13}, {10, 8}, {9, 10}},
        {3, 149, 4, {10, 14}, {10, 7}, {9, 9}},   {4, 141, 4, {10, 15}, {10, 9}, {9, 11}},
        {5, 163, 4, {10, 7}, {10, 17}, {9, 13}},  {6, 161, 4, {10, 15}, {10, 9}, {9, 11}},
        {7, 148, 2, {9, 9}, {10, 17}, {9, 13}},   {8, 147, 4, {10, 10}, {10, 8}, {9, 16}},
        {9, 163, 4, {9, 16}, {10, 9}, {9, 11}},   {10, 174, 4, {10, 17}, {10, 1}, {9, 13}},
        {11, 62, 1, {1, 1}, {4, 5}, {2, 16}},     {12, 168, 2, {18, 17}, {9, 4}, {10, 13}},
        {13, 17, 4, {3, 15}, {13, 4}, {10, 13}},  {14, 149, 3, {3, 13}, {3, 5}, {10, 9}},
        {15, 146, 4, {10, 2}, {10, 17}, {9, 2}},  {16, 120, 2, {10, 17}, {1, 1}, {9, 9}},
        {17, 122, 2, {10, 2}, {7, 15}, {9, 8}},   {18, 116, 4, {4, 2}, {15, 2}, {4, 17}},
        {19, 113, 2, {14, 10}, {5, 10}, {9, 13}}, {20, 52, 3, {18, 1}, {1, 17}, {7, 4}},
        {21, 124, 2, {10, 3}, {10, 16}, {9, 9}},  {22, 93, 2, {10, 15}, {10, 10}, {9, 10}},
    };
    for (const LevelFacts& want : expected) {
        const LevelFacts got = factsOf(want.level, loadLevelPicture(want.level));
        EXPECT_EQ(got.dots, want.dots) << "level " << want.level;
        EXPECT_EQ(got.energizers, want.energizers) << "level " << want.level;
        EXPECT_EQ(got.playerStart, want.playerStart) << "level " << want.level;
        EXPECT_EQ(got.ghostHome, want.ghostHome) << "level " << want.level;
        EXPECT_EQ(got.bonusCell, want.bonusCell) << "level " << want.level;
    }
}

} // namespace
