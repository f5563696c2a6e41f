// The maze tiles, the actors, the sound effects and the program icon as the program finds them among
// its resources: sizes, the floor ring that lets 16x16 pictures overhang their cell, the bonus icons'
// key colour, and the exact byte layout of every sound.

#include "ResourceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<uint8_t, 3>;

// Numeric resource type ids: 2 is the bitmap type and 14 the icon group type.
constexpr uint32_t kBitmapType = 2;
constexpr uint32_t kGroupIconType = 14;
// A full picture is 16 pixels, a maze cell 12, and the ring by which a 16-pixel picture overhangs
// its cell is 2 on each side: 12 + 2 × 2 = 16.
constexpr int kTile = 16;
constexpr int kSmall = 14;
constexpr int kCell = 12;
constexpr int kRing = 2;
constexpr int kFloorTile = 140;
// Each tile set keeps 16 wall pieces at base + 0 to 15, then its two gates and its energizer at
// base + 16 to 18.
constexpr int kTileSetBases[] = {150, 170, 190, 210};
constexpr int kGateHorizontal = 16, kGateVertical = 17, kEnergizer = 18;
constexpr int kFirstBonus = 450, kBonusKinds = 15;
// These direction bits are combined in kPieceMasks; for example, offset 4's mask 13 = 1 + 4 + 8
// joins left, up and down.
constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
// Wall piece offset -> the neighbours it joins.
constexpr int kPieceMasks[] = {3, 12, 15, 0, 13, 14, 7, 11, 1, 2, 4, 8, 5, 6, 9, 10};

template <typename T> T readLe(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

struct Picture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<Rgb> pixels; // top row first; filled for 24-bit pictures only

    // The index is row × width + column, so (3, 2) in a 16-wide picture is element 35.
    Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// A bitmap resource starts at its info header; 24-bit rows are stored bottom-up, padded to 4 bytes.
std::optional<Picture> loadPicture(int id) {
    const platform::ResourceEntry* entry = platform::findResourceEntry(kBitmapType, nullptr, id);
    // Anything shorter than the 40-byte info header is treated as missing.
    if (!entry || entry->size < 40)
        return std::nullopt;
    const uint8_t* data = entry->data;
    Picture picture;
    const uint32_t headerSize = readLe<uint32_t>(data);
    picture.width = readLe<int32_t>(data + 4);
    picture.height = readLe<int32_t>(data + 8);
    picture.bitsPerPixel = readLe<uint16_t>(data + 14);
    // Other depths and non-positive heights return with header fields only and no pixels, so the
    // size checks can still run on them.
    if (picture.bitsPerPixel != 24 || picture.height <= 0)
        return picture;
    // Three bytes per pixel, rounded up to a multiple of four: a 14-pixel row of 42 bytes is
    // stored in 44, while 12- and 16-pixel rows need no padding.
    const size_t stride = (size_t(picture.width) * 3 + 3) / 4 * 4;
    // A truncated pixel array yields no picture at all.
    if (entry->size < headerSize + stride * picture.height)
        return std::nullopt;
    for (int y = 0; y < picture.height; ++y) {
        // Storage is bottom-up, so the top row is the last one stored.
        const uint8_t* line = data + headerSize + stride * (picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back({line[3 * x + 2], line[3 * x + 1], line[3 * x]});
    }
    return picture;
}

Rgb floorColour() {
    // The floor tile's top-left pixel is the reference floor colour for every ring and key check.
    // value() throws if the tile is missing.
    return loadPicture(kFloorTile).value().at(0, 0);
}

// Covers ids from first to last in steps of step, each expected to be size × size.
struct SizedRange {
    int first;
    int last;
    int step;
    int size;
};

std::vector<SizedRange> pictureSizes() {
    std::vector<SizedRange> sizes = {
        {130, 130, 1, kTile},         {140, 140, 1, kTile},  {149, 149, 1, 10},    {103, 111, 1, kTile},
        {115, 122, 1, kTile},         {400, 407, 1, kTile},  {410, 412, 1, kTile}, {420, 421, 1, kSmall},
        {kFirstBonus, 478, 2, kTile}, {451, 479, 2, kSmall}, {480, 483, 1, kTile},
    };
    for (int base : kTileSetBases) {
        // Every tile set's 16 wall pieces are cell sized, while its gates and energizer are full
        // 16-pixel pictures.
        sizes.push_back({base, base + 15, 1, kCell});
        sizes.push_back({base + kGateHorizontal, base + kEnergizer, 1, kTile});
    }
    return sizes;
}

TEST(SpritePictures, EveryPictureIsA24BitSquareOfItsStatedSize) {
    for (const SizedRange& range : pictureSizes()) {
        for (int id = range.first; id <= range.last; id += range.step) {
            SCOPED_TRACE(id);
            const std::optional<Picture> picture = loadPicture(id);
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->width, range.size);
            EXPECT_EQ(picture->height, range.size);
            EXPECT_EQ(picture->bitsPerPixel, 24);
        }
    }
}

// The 16x16 pictures are drawn two pixels up and left of their cell, so their outer ring lands on
// the neighbours and must be plain floor; the 14x14 ones are the top-left of such a picture.
TEST(SpritePictures, OpenCellTilesAndActorsKeepAFloorRing) {
    std::vector<int> ids = {130, 140};
    for (int base : kTileSetBases)
        ids.push_back(base + kEnergizer);
    // Only the ids matter for the ring check, so the size field is left at 0.
    for (const SizedRange& range : {SizedRange{103, 111, 1, 0},
                                    {115, 122, 1, 0},
                                    {400, 407, 1, 0},
                                    {410, 412, 1, 0},
                                    {420, 421, 1, 0},
                                    {kFirstBonus, 479, 1, 0}})
        for (int id = range.first; id <= range.last; ++id)
            ids.push_back(id);
    const Rgb floor = floorColour();
    for (int id : ids) {
        SCOPED_TRACE(id);
        const Picture picture = loadPicture(id).value();
        // The floor tile itself is all floor and passes without drawing anything. Every other
        // picture must differ from floor somewhere inside the ring.
        bool somethingDrawn = id == kFloorTile;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // The ring is fixed to the outer two pixels of a 16-pixel picture. In a 14 × 14
                // picture, x and y never reach 14, so only its top and left bands fall in the
                // ring.
                const bool inRing = x < kRing || y < kRing || x >= kTile - kRing || y >= kTile - kRing;
                if (inRing)
                    EXPECT_EQ(picture.at(x, y), floor) << "at " << x << "," << y;
                else
                    somethingDrawn |= picture.at(x, y) != floor;
            }
        }
        EXPECT_TRUE(somethingDrawn);
    }
}

// Checks rows from top up to, but not including, bottom.
bool columnIsFloor(const Picture& picture, int x, int top, int bottom, const Rgb& floor) {
    for (int y = top; y < bottom; ++y)
        if (picture.at(x, y) != floor)
            return false;
    return true;
}

bool rowIsFloor(const Picture& picture, int y, int left, int right, const Rgb& floor) {
    for (int x = left; x < right; ++x)
        if (picture.at(x, y) != floor)
            return false;
    return true;
}

// Open-cell tiles and actors paint over two pixels of a wall cell, so a wall piece only reaches the
// sides it joins, and never the corners.
TEST(MazeTiles, WallPiecesLeaveFloorOnEverySideTheyDoNotJoin) {
    // On each piece, an outer line of a side must be all floor exactly when the mask lacks that
    // side. On a joined side, each such line must differ from floor somewhere.
    const Rgb floor = floorColour();
    for (int base : kTileSetBases) {
        for (int offset = 0; offset < 16; ++offset) {
            SCOPED_TRACE(base + offset);
            const Picture piece = loadPicture(base + offset).value();
            const int mask = kPieceMasks[offset];
            for (int i = 0; i < kRing; ++i) {
                const int far = kCell - 1 - i;
                EXPECT_EQ(columnIsFloor(piece, i, 0, kCell, floor), !(mask & kLeft));
                EXPECT_EQ(columnIsFloor(piece, far, 0, kCell, floor), !(mask & kRight));
                EXPECT_EQ(rowIsFloor(piece, i, 0, kCell, floor), !(mask & kUp));
                EXPECT_EQ(rowIsFloor(piece, far, 0, kCell, floor), !(mask & kDown));
            }
            // The 2 × 2 corners must stay floor even when both sides next to them are joined.
            for (int x : {0, 1, kCell - 2, kCell - 1})
                EXPECT_TRUE(columnIsFloor(piece, x, 0, kRing, floor) &&
                            columnIsFloor(piece, x, kCell - kRing, kCell, floor));
        }
    }
}

// A gate overhangs the walls it joins by two pixels; there it must draw the same band the walls do.
TEST(MazeTiles, GatesContinueTheWallBandIntoTheirRing) {
    const Rgb floor = floorColour();
    for (int base : kTileSetBases) {
        // Offsets 0 and 1 are the straight pieces, with masks 3 (left and right) and 12 (up and
        // down).
        const Picture horizontalWall = loadPicture(base + 0).value();
        const Picture verticalWall = loadPicture(base + 1).value();
        const Picture horizontal = loadPicture(base + kGateHorizontal).value();
        const Picture vertical = loadPicture(base + kGateVertical).value();
        SCOPED_TRACE(base);
        // The horizontal gate's columns 0–1 must match the wall's columns 10–11, and its columns
        // 14–15 must match the wall's columns 0–1, over gate rows 2–13. The vertical gate mirrors
        // this top and bottom.
        for (int t = 0; t < kCell; ++t) {
            for (int r = 0; r < kRing; ++r) {
                EXPECT_EQ(horizontal.at(r, kRing + t), horizontalWall.at(kCell - kRing + r, t));
                EXPECT_EQ(horizontal.at(kTile - kRing + r, kRing + t), horizontalWall.at(r, t));
                EXPECT_EQ(vertical.at(kRing + t, r), verticalWall.at(t, kCell - kRing + r));
                EXPECT_EQ(vertical.at(kRing + t, kTile - kRing + r), verticalWall.at(t, r));
            }
        }
        // Across the band, a horizontal gate's two top and two bottom rows must be all floor, as
        // must a vertical gate's two outer columns on each side.
        for (int r = 0; r < kRing; ++r) {
            EXPECT_TRUE(rowIsFloor(horizontal, r, 0, kTile, floor));
            EXPECT_TRUE(rowIsFloor(horizontal, kTile - 1 - r, 0, kTile, floor));
            EXPECT_TRUE(columnIsFloor(vertical, r, 0, kTile, floor));
            EXPECT_TRUE(columnIsFloor(vertical, kTile - 1 - r, 0, kTile, floor));
        }
    }
}

// The level icons are drawn with their top-left pixel as the transparent colour: it must be the
// floor that surrounds the item, and the item itself must show.
TEST(BonusPictures, LevelIconsAreKeyedByTheFloorColour) {
    // An icon must have at least 40 pixels that are not floor to count as showing its item.
    constexpr int kLeastItemPixels = 40;
    const Rgb floor = floorColour();
    for (int kind = 0; kind < kBonusKinds; ++kind) {
        SCOPED_TRACE(kind);
        // Level icons are the even ids 450, 452, … 478, one for each kind.
        const Picture icon = loadPicture(kFirstBonus + 2 * kind).value();
        EXPECT_EQ(icon.at(0, 0), floor);
        EXPECT_GE(
            std::count_if(icon.pixels.begin(), icon.pixels.end(), [&](const Rgb& c) { return c != floor; }),
            kLeastItemPixels);
    }
}

TEST(BonusPictures, KindsTheLevelsUseAllLookDifferent) {
    std::set<std::vector<Rgb>> seen;
    // Only these kinds are compared. Two identical pixel vectors would make the second insert
    // fail.
    for (int kind : {0, 1, 2, 3, 4, 6, 14})
        EXPECT_TRUE(seen.insert(loadPicture(kFirstBonus + 2 * kind).value().pixels).second) << kind;
}

enum class Hue { Red, Green, Magenta, Blue, Cyan, White };

// The colour most of the figure is painted in.
Rgb bodyColour(const Picture& picture, const Rgb& floor) {
    // Counts each colour that is not floor and returns the most frequent. On a tie, max_element
    // picks the pair that compares larger, by count and then by colour.
    std::vector<std::pair<int, Rgb>> counts;
    for (const Rgb& c : picture.pixels) {
        if (c == floor)
            continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&](auto& p) { return p.second == c; });
        if (it == counts.end())
            counts.push_back({1, c});
        else
            ++it->first;
    }
    return std::max_element(counts.begin(), counts.end())->second;
}

bool looksLike(const Rgb& c, Hue hue) {
    const int r = c[0], g = c[1], b = c[2];
    switch (hue) {
    case Hue::Red:
        // Each hue requires its channels to exceed twice the others: (200, 60, 90) counts as red
        // because 200 > 120 and 200 > 180. White instead requires all three channels above 200.
        return r > 2 * g && r > 2 * b;
    case Hue::Green:
        return g > 2 * r && g > 2 * b;
    case Hue::Magenta:
        return r > 2 * g && b > 2 * g;
    case Hue::Blue:
        return b > 2 * r && b > 2 * g;
    case Hue::Cyan:
        return g > 2 * r && b > 2 * r;
    case Hue::White:
        return r > 200 && g > 200 && b > 200;
    }
    // This is reached only by a value outside the listed hues.
    return false;
}

TEST(GhostPictures, EachGhostWearsItsColour) {
    const struct {
        int id;
        Hue hue;
    } cases[] = {{400, Hue::Red},     {401, Hue::Red},     {402, Hue::Green}, {403, Hue::Green},
                 {404, Hue::Magenta}, {405, Hue::Magenta}, {406, Hue::Blue},  {407, Hue::Blue},
                 {410, Hue::Cyan},    {411, Hue::Cyan},    {412, Hue::White}};
    const Rgb floor = floorColour();
    for (const auto& c : cases)
        EXPECT_TRUE(looksLike(bodyColour(loadPicture(c.id).value(), floor), c.hue)) << c.id;
}

// ---- sounds ----

struct WaveLayout {
    int id;
    uint32_t rate;
    uint32_t sampleBytes;
    uint32_t fmtSize;
    std::vector<std::string> chunks;
    uint32_t samplesStart;
};

struct Chunk {
    std::string tag;
    uint32_t size;
    uint32_t start; // of the chunk's body
};

// Walks the chunks after the 12-byte RIFF header. Each chunk has a 4-byte tag and a 4-byte size,
// and an odd size is followed by one pad byte. A header at 38 with size 2415 therefore puts the
// next header at 38 + 8 + 2415 + 1 = 2462.
std::vector<Chunk> chunksOf(const platform::ResourceEntry& wave) {
    std::vector<Chunk> chunks;
    uint32_t at = 12;
    // The walk stops when fewer than 8 bytes remain, so a trailing partial header is ignored.
    while (at + 8 <= wave.size) {
        const uint32_t size = readLe<uint32_t>(wave.data + at + 4);
        chunks.push_back({std::string(reinterpret_cast<const char*>(wave.data + at), 4), size, at + 8});
        at += 8 + size + (size & 1);
    }
    return chunks;
}

TEST(SoundEffects, EveryWaveHasItsExactLayout) {
    // Each row gives the id, the rate, the data bytes, the fmt size, the chunk tags in order, and
    // the first sample's offset. An 18-byte fmt chunk moves the samples to 12 + 8 + 18 + 8 = 46
    // instead of 44.
    const WaveLayout layouts[] = {
        {5001, 8000, 218, 18, {"fmt ", "fact", "data"}, 58},
        {5002, 11025, 4544, 16, {"fmt ", "data", "LIST"}, 44},
        {5003, 11025, 2415, 18, {"fmt ", "data"}, 46},
        {5004, 11025, 9646, 16, {"fmt ", "data"}, 44},
        {5005, 11025, 6928, 16, {"fmt ", "data", "LIST"}, 44},
        {5006, 11025, 4836, 16, {"fmt ", "data", "LIST"}, 44},
    };
    // 8-bit PCM samples are unsigned, so 128 is the zero level.
    constexpr uint8_t kSilence = 128;
    for (const WaveLayout& layout : layouts) {
        SCOPED_TRACE(layout.id);
        const platform::ResourceEntry* wave = platform::findResourceEntry(0, u"WAVE", layout.id);
        ASSERT_NE(wave, nullptr);
        ASSERT_GE(wave->size, 12u);
        EXPECT_EQ(std::memcmp(wave->data, "RIFF", 4), 0);
        // The RIFF size counts everything after its first 8 bytes.
        EXPECT_EQ(readLe<uint32_t>(wave->data + 4), wave->size - 8);
        EXPECT_EQ(std::memcmp(wave->data + 8, "WAVE", 4), 0);
        const std::vector<Chunk> chunks = chunksOf(*wave);
        std::vector<std::string> order;
        for (const Chunk& chunk : chunks)
            order.push_back(chunk.tag);
        // Asserting the order first guarantees that chunks.front() below is the fmt chunk.
        ASSERT_EQ(order, layout.chunks);
        const Chunk& fmt = chunks.front();
        EXPECT_EQ(fmt.size, layout.fmtSize);
        const uint8_t* format = wave->data + fmt.start;
        EXPECT_EQ(readLe<uint16_t>(format), 1);     // PCM
        EXPECT_EQ(readLe<uint16_t>(format + 2), 1); // mono
        EXPECT_EQ(readLe<uint32_t>(format + 4), layout.rate);
        // The byte rate equals the sample rate because each sample is one byte on one channel.
        EXPECT_EQ(readLe<uint32_t>(format + 8), layout.rate);
        EXPECT_EQ(readLe<uint16_t>(format + 12), 1); // block align
        EXPECT_EQ(readLe<uint16_t>(format + 14), 8); // bits per sample
        // The position of "data" in order is also the position of its chunk in chunks.
        const Chunk& data = chunks[std::find(order.begin(), order.end(), "data") - order.begin()];
        EXPECT_EQ(data.size, layout.sampleBytes);
        EXPECT_EQ(data.start, layout.samplesStart);
        ASSERT_LE(data.start + data.size, wave->size);
        // Clips start and end at silence, so they never click.
        EXPECT_EQ(wave->data[data.start], kSilence);
        EXPECT_EQ(wave->data[data.start + data.size - 1], kSilence);
    }
}

// ---- icon ----

TEST(ProgramIcon, HoldsA16And32PixelImageOf256Colours) {
    // Read with the icon-file layout: a 6-byte header of reserved, type and count, then 16-byte
    // entries holding width, height, bit count at 6, byte size at 8 and image offset at 12.
    const platform::ResourceEntry* icon = platform::findResourceEntry(kGroupIconType, nullptr, 15231);
    ASSERT_NE(icon, nullptr);
    ASSERT_GE(icon->size, 6u);
    EXPECT_EQ(readLe<uint16_t>(icon->data + 2), 1); // an icon, not a cursor
    ASSERT_EQ(readLe<uint16_t>(icon->data + 4), 2);
    constexpr int kEntrySize = 16;
    for (int i = 0; i < 2; ++i) {
        const uint8_t* entry = icon->data + 6 + kEntrySize * i;
        // The first entry is expected to be the 16-pixel image and the second the 32-pixel one.
        const int size = i == 0 ? 16 : 32;
        EXPECT_EQ(entry[0], size);
        EXPECT_EQ(entry[1], size);
        EXPECT_EQ(readLe<uint16_t>(entry + 6), 8);
        const uint32_t bytes = readLe<uint32_t>(entry + 8);
        const uint32_t offset = readLe<uint32_t>(entry + 12);
        ASSERT_LE(offset + bytes, icon->size);
        const uint8_t* image = icon->data + offset;
        EXPECT_EQ(readLe<int32_t>(image + 4), size);
        EXPECT_EQ(readLe<int32_t>(image + 8), 2 * size); // colours and mask
        EXPECT_EQ(readLe<uint16_t>(image + 14), 8);
    }
}

} // namespace
