// The host window carries the program's icon: the largest picture of its first icon group, with the
// picture's mask as transparency, handed to the driver once the main window is shown.

#include "resources/ProgramIcon.h"
#include "Driver.h"
#include "ResourceStore.h"
#include "gdi/PngWriter.h"
#include "gdi/Surface.h"
#include "platform/drivers/headless/HeadlessDriver.h"
#include "platform/platform.h"
#include "support/TestOutput.h"
#include "window/WindowManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t kProgramIconGroup = 15231;
constexpr int kLargeSize = 32;
constexpr int kReviewScale = 8;

class IconRecordingDriver : public platform::HeadlessDriver {
public:
    void setIcon(const platform::IconPixels& icon) override { icons.push_back(icon); }
    std::vector<platform::IconPixels> icons;
};

uint32_t u16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}
uint32_t u32(const uint8_t* p) {
    return u16(p) | u16(p + 2) << 16;
}

// The 32x32 picture of the group as the icon file lays it out: an 8-bit palette picture, bottom row
// first, then its 1-bit mask (1 = transparent).
std::vector<uint32_t> expectedLargePicture() {
    const platform::ResourceEntry* group = platform::findResourceEntry(
        LOWORD(reinterpret_cast<uintptr_t>(RT_GROUP_ICON)), nullptr, kProgramIconGroup);
    if (!group)
        return {};
    const uint8_t* data = group->data;
    for (uint32_t i = 0; i < u16(data + 4); ++i) {
        const uint8_t* entry = data + 6 + 16 * i;
        if (entry[0] != kLargeSize)
            continue;
        const uint8_t* image = data + u32(entry + 12);
        const uint8_t* palette = image + u32(image);
        const uint8_t* colours = palette + 4 * 256;
        const uint8_t* mask = colours + kLargeSize * kLargeSize;
        std::vector<uint32_t> pixels;
        for (int y = kLargeSize - 1; y >= 0; --y)
            for (int x = 0; x < kLargeSize; ++x) {
                const uint8_t* bgr = palette + 4 * colours[y * kLargeSize + x];
                const bool clear = (mask[y * 4 + x / 8] >> (7 - x % 8)) & 1;
                pixels.push_back((clear ? 0u : 0xFF000000u) | bgr[2] << 16 | bgr[1] << 8 | bgr[0]);
            }
        return pixels;
    }
    return {};
}

// The icon enlarged on a grey and white check, so its transparent parts show as the check.
void writeReviewPicture(const platform::IconPixels& icon, const std::string& path) {
    auto picture = platform::Surface::create(icon.width * kReviewScale, icon.height * kReviewScale,
                                             platform::PixelFormat::Colour);
    ASSERT_TRUE(picture);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            const uint32_t pixel = icon.pixels[size_t(y / kReviewScale) * icon.width + x / kReviewScale];
            const uint32_t check = ((x / 4 + y / 4) % 2) ? 0xC0C0C0 : 0xFFFFFF;
            picture->setPixel(x, y, (pixel >> 24) ? (pixel & 0xFFFFFF) : check);
        }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(platform::writePng(*picture, path));
}

class ProgramIconTest : public ::testing::Test {
protected:
    ~ProgramIconTest() override {
        platform::windowManager().reset();
        platform::installDriver(std::make_unique<platform::HeadlessDriver>());
    }
};

TEST_F(ProgramIconTest, TheDriverGetsTheLargePictureWithItsMaskOnceTheMainWindowIsShown) {
    auto owned = std::make_unique<IconRecordingDriver>();
    IconRecordingDriver* driver = owned.get();
    platform::installDriver(std::move(owned));
    platform::windowManager().reset();

    platform::windowManager().pump().present();
    EXPECT_TRUE(driver->icons.empty()) << "no window of the program is shown yet";

    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"IconTestMain";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, u"IconTestMain", u"Nomlet 2", WS_VISIBLE, 0, 0, 240, 295, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(main);
    platform::windowManager().pump().present();
    platform::windowManager().pump().present();

    ASSERT_EQ(driver->icons.size(), 1u) << "the icon is given once";
    const platform::IconPixels& icon = driver->icons.front();
    EXPECT_EQ(icon.width, kLargeSize);
    EXPECT_EQ(icon.height, kLargeSize);
    const std::vector<uint32_t> expected = expectedLargePicture();
    ASSERT_EQ(expected.size(), size_t(kLargeSize * kLargeSize));
    EXPECT_EQ(icon.pixels, expected);
    // The figure is round: its corners are clear, its middle is not.
    EXPECT_EQ(icon.pixels.front() >> 24, 0u);
    EXPECT_EQ(icon.pixels[size_t(kLargeSize / 2) * kLargeSize + kLargeSize / 2] >> 24, 0xFFu);

    writeReviewPicture(icon, testsupport::outputPath("test/program-icon.png"));
    DestroyWindow(main);
}

TEST(ProgramIconDecodeTest, EveryCutOffOrDamagedGroupGivesAWholePictureOrNone) {
    const platform::ResourceEntry* group = platform::findResourceEntry(
        LOWORD(reinterpret_cast<uintptr_t>(RT_GROUP_ICON)), nullptr, kProgramIconGroup);
    ASSERT_TRUE(group);
    const std::vector<uint8_t> whole(group->data, group->data + group->size);
    for (size_t length = 0; length < whole.size(); ++length) {
        // A copy of exactly that length, so reading past it is caught.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
        platform::IconPixels icon = platform::decodeIconGroup(cut.data(), cut.size());
        EXPECT_EQ(icon.pixels.size(), size_t(icon.width) * size_t(icon.height)) << length;
    }
    std::vector<uint8_t> damaged = whole;
    damaged[2] = 2; // a cursor file, not an icon file
    EXPECT_TRUE(platform::decodeIconGroup(damaged.data(), damaged.size()).pixels.empty());
    damaged = whole;
    damaged[4] = 0xFF; // more pictures than the data holds
    EXPECT_TRUE(platform::decodeIconGroup(damaged.data(), damaged.size()).pixels.empty());
}

} // namespace
