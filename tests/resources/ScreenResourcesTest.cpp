// The screen pictures and our own texts as the program finds them: every picture at the size and
// depth the screens lay out, with the background colours the neighbouring artwork relies on, and
// texts the bitmap fonts can draw.

#include "ResourceStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

using platform::ResourceEntry;

constexpr uint32_t kBitmapType = 2;
constexpr uint32_t kStringType = 6;

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kDarkBlue{0, 0, 128};

template <typename T> T readLe(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The header fields of a bitmap resource and its colour at one pixel.
struct Picture {
    const ResourceEntry* entry = nullptr;

    int width() const { return readLe<int32_t>(entry->data + 4); }
    int height() const { return std::abs(readLe<int32_t>(entry->data + 8)); }
    int bitsPerPixel() const { return readLe<uint16_t>(entry->data + 14); }

    Rgb at(int x, int y) const {
        const uint8_t* data = entry->data;
        const int bpp = bitsPerPixel();
        const uint32_t used = readLe<uint32_t>(data + 32);
        const uint32_t colours = bpp > 8 ? 0 : used ? used : 1u << bpp;
        const uint8_t* pixels = data + readLe<uint32_t>(data) + 4 * colours;
        const size_t stride = ((width() * bpp + 31) / 32) * 4;
        const bool bottomUp = readLe<int32_t>(data + 8) > 0;
        const uint8_t* line = pixels + stride * (bottomUp ? height() - 1 - y : y);
        if (bpp == 24)
            return {line[3 * x + 2], line[3 * x + 1], line[3 * x]};
        const int bit = x * bpp;
        const int index = (line[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
        const uint8_t* entryColour = data + readLe<uint32_t>(data) + 4 * index;
        return {entryColour[2], entryColour[1], entryColour[0]};
    }
};

Picture picture(uint32_t id) {
    return {platform::findResourceEntry(kBitmapType, nullptr, id)};
}

struct PictureSpec {
    uint32_t id;
    int width;
    int height;
    int bitsPerPixel; // 0: any
};

constexpr PictureSpec kPictures[] = {
    {3000, 12, 12, 0},  {3001, 12, 12, 0},   {3002, 12, 12, 0},  {3003, 12, 12, 0},  {3004, 12, 12, 0},
    {3005, 12, 12, 0},  {3006, 12, 12, 0},   {3007, 12, 12, 0},  {3008, 12, 12, 0},  {3009, 12, 12, 0},
    {1949, 240, 20, 0}, {1948, 240, 19, 0},  {1100, 105, 15, 0}, {1101, 53, 15, 0},  {1102, 106, 15, 0},
    {1103, 122, 23, 0}, {1947, 240, 272, 8}, {1051, 240, 60, 8}, {1000, 180, 30, 0}, {1001, 180, 30, 0},
    {1002, 180, 30, 0}, {1003, 180, 30, 0},  {1004, 180, 30, 0}, {1010, 180, 30, 0}, {1011, 180, 30, 0},
    {1012, 180, 30, 0}, {1013, 180, 30, 0},  {1014, 180, 30, 0}, {1005, 90, 25, 8},  {1015, 90, 25, 8},
    {1006, 90, 25, 8},  {1016, 90, 25, 8},   {1060, 160, 20, 8}, {1070, 160, 20, 0}, {1074, 160, 20, 0},
    {1960, 36, 36, 0},  {1951, 36, 36, 0},   {1952, 36, 36, 0},  {1953, 36, 36, 0},  {1954, 36, 36, 0},
    {13022, 8, 6, 1},
};

TEST(ScreenPictures, ExistWithTheSizeAndDepthTheScreensLayOut) {
    for (const PictureSpec& want : kPictures) {
        const Picture got = picture(want.id);
        ASSERT_NE(got.entry, nullptr) << "picture " << want.id;
        EXPECT_EQ(got.width(), want.width) << "picture " << want.id;
        EXPECT_EQ(got.height(), want.height) << "picture " << want.id;
        if (want.bitsPerPixel) {
            EXPECT_EQ(got.bitsPerPixel(), want.bitsPerPixel) << "picture " << want.id;
        }
    }
}

// Buttons and titles stand on the menu screens' dark blue, banners on the maze floor: their edges
// must be exactly that colour or a frame shows around them.
TEST(ScreenPictures, MeetTheBackgroundTheyAreDrawnOn) {
    const struct {
        uint32_t id;
        Rgb background;
    } cases[] = {{1000, kDarkBlue}, {1001, kDarkBlue}, {1002, kDarkBlue}, {1003, kDarkBlue},
                 {1004, kDarkBlue}, {1010, kDarkBlue}, {1011, kDarkBlue}, {1012, kDarkBlue},
                 {1013, kDarkBlue}, {1014, kDarkBlue}, {1005, kDarkBlue}, {1015, kDarkBlue},
                 {1006, kDarkBlue}, {1016, kDarkBlue}, {1060, kDarkBlue}, {1070, kDarkBlue},
                 {1074, kDarkBlue}, {1051, kDarkBlue}, {1100, kBlack},    {1101, kBlack},
                 {1102, kBlack},    {1103, kBlack},    {1947, kBlack}};
    for (const auto& c : cases) {
        const Picture p = picture(c.id);
        ASSERT_NE(p.entry, nullptr) << "picture " << c.id;
        const int right = p.width() - 1;
        const int bottom = p.height() - 1;
        for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
            EXPECT_EQ(p.at(x, y), c.background) << "picture " << c.id << " at (" << x << ", " << y << ")";
    }
}

// The spare-life icons are drawn opaque with their black floor ring; the panel under them must be
// the same black, also one row higher and two pixels further right as on landscape screens.
TEST(ScreenPictures, BottomPanelIsBlackWhereTheSpareLivesGo) {
    const Picture panel = picture(1948);
    ASSERT_NE(panel.entry, nullptr);
    for (int y = 1; y <= 16; ++y)
        for (int x = 6; x <= 87; ++x)
            ASSERT_EQ(panel.at(x, y), kBlack) << "at (" << x << ", " << y << ")";
}

// Digits are drawn opaque into the panels' boxes: every box pixel a digit can cover is the
// digits' own background.
TEST(ScreenPictures, PanelBoxesShareTheDigitsBackground) {
    const Rgb digitBackground = picture(3000).at(0, 0);
    const Picture top = picture(1949);
    const Picture bottom = picture(1948);
    ASSERT_NE(top.entry, nullptr);
    ASSERT_NE(bottom.entry, nullptr);
    for (int y = 5; y <= 16; ++y) {
        for (int x = 5; x <= 82; ++x)
            ASSERT_EQ(top.at(x, y), digitBackground) << "best score box at (" << x << ", " << y << ")";
        for (int x = 158; x <= 234; ++x)
            ASSERT_EQ(top.at(x, y), digitBackground) << "score box at (" << x << ", " << y << ")";
    }
    for (int y = 4; y <= 15; ++y)
        for (int x = 106; x <= 130; ++x)
            ASSERT_EQ(bottom.at(x, y), digitBackground) << "level box at (" << x << ", " << y << ")";
}

// Ticker pages are one row of 170 pixels and about rows 180 pixels: longer texts would be cut.
TEST(AuthoredStrings, AreAsciiAndFitWhereTheyAreShown) {
    constexpr size_t kTickerChars = 24;
    constexpr size_t kAboutRowChars = 25;
    constexpr size_t kAnyLength = 1000;
    const struct {
        uint32_t first;
        uint32_t last;
        size_t maxChars;
    } ranges[] = {{1881, 1882, kTickerChars},   {1884, 1887, kTickerChars},   {2104, 2104, kAnyLength},
                  {3007, 3009, kAboutRowChars}, {3023, 3027, kAboutRowChars}, {3029, 3029, kAboutRowChars},
                  {62001, 62008, kAnyLength},   {62012, 62019, kAnyLength}};
    for (const auto& range : ranges) {
        for (uint32_t id = range.first; id <= range.last; ++id) {
            const ResourceEntry* entry = platform::findResourceEntry(kStringType, nullptr, id);
            ASSERT_NE(entry, nullptr) << "string " << id;
            const size_t length = entry->size / 2;
            EXPECT_GT(length, 0u) << "string " << id;
            EXPECT_LE(length, range.maxChars) << "string " << id;
            for (size_t i = 0; i < length; ++i)
                ASSERT_LT(readLe<char16_t>(entry->data + 2 * i), 128) << "string " << id << " at " << i;
        }
    }
}

} // namespace
