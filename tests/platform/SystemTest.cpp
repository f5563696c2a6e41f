/*
 * Checks the Windows-style system calls against the platform layer's replaceable parts: time calls
 * read whichever clock a ScopedClock has installed, and screen metrics and the version query
 * follow the current device profile. Each test installs its own VirtualClock or profile before
 * making the calls it checks, and TearDown puts the default profile back so no later test inherits
 * one. The last test checks the name parser behind deviceProfileByName on its own, outside the
 * fixture.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include "DeviceProfile.h"
#include "Driver.h"
#include "VirtualClock.h"
#include "system/ProgramInstance.h"

namespace {

class SystemCalls : public ::testing::Test {
protected:
    // Restoring a default-constructed profile after every test keeps a profile set here from
    // changing the metrics and version seen by the next test.
    void TearDown() override { platform::setDeviceProfile(platform::DeviceProfile{}); }

    // EXPECT rather than ASSERT, so a refused name is reported but the test still goes on with
    // whatever profile the lookup left behind.
    static platform::DeviceProfile profileNamed(const char* name) {
        platform::DeviceProfile profile;
        EXPECT_TRUE(platform::deviceProfileByName(name, &profile)) << name;
        return profile;
    }
};

TEST_F(SystemCalls, TimeComesFromTheInstalledClockAndMovesOnlyWithIt) {
    platform::VirtualClock clock;
    platform::ScopedClock installed(clock);
    clock.setTickCount(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    // Sleep advances the virtual clock by the asked time instead of blocking, so 1000 + 250 reads
    // back as 1250; Sleep(0) moves it by nothing.
    Sleep(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    Sleep(0);
    EXPECT_EQ(GetTickCount(), 1250u);
}

TEST_F(SystemCalls, TheTickCountWrapsAt32Bits) {
    platform::VirtualClock clock;
    platform::ScopedClock installed(clock);
    // 0xFFFFFF00 + 0x200 is 0x1_0000_0100, and keeping the low 32 bits leaves 0x100.
    clock.setTickCount(0xFFFFFF00u);
    clock.advance(0x200);
    EXPECT_EQ(GetTickCount(), 0x100u);
}

TEST_F(SystemCalls, SystemTimeMovesWithTheVirtualClockAcrossAMinute) {
    platform::VirtualClock clock;
    platform::ScopedClock installed(clock);
    // 23:59:59.900 on the last day of the year plus 150 ms carries through seconds, minutes,
    // hours, day, month and year to 00:00:00.050 on the first day of the next. The weekday was set
    // as 0, so the 6 read back is worked out from the new date.
    SYSTEMTIME set{2004, 12, 0, 31, 23, 59, 59, 900};
    clock.setSystemTime(set);
    clock.advance(150);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2005);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wDayOfWeek, 6); // a Saturday
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wMinute, 0);
    EXPECT_EQ(now.wSecond, 0);
    EXPECT_EQ(now.wMilliseconds, 50);
    GetSystemTime(nullptr); // ignored
}

TEST_F(SystemCalls, TheHostClockIsBackOnceTheScopeEnds) {
    // Without a driver: an earlier test's headless driver would bring its virtual clock back instead.
    platform::installDriver(nullptr);
    {
        platform::VirtualClock clock;
        platform::ScopedClock installed(clock);
        // While the scope lasts, platform::clock() is the very object installed, not a copy.
        EXPECT_EQ(&platform::clock(), &clock);
    }
    SYSTEMTIME now{};
    GetSystemTime(&now);
    // A year this late can only come from the host's real time, which shows the virtual clock was
    // uninstalled.
    EXPECT_GE(now.wYear, 2024);
}

TEST_F(SystemCalls, ScreenMetricsFollowTheDeviceProfile) {
    struct Case {
        const char* profile;
        int width;
        int height;
    };
    // Names of the form WIDTHxHEIGHT work as well as the named shapes, down to odd sizes such as
    // 321x401 and 240x319.
    for (const Case& c : {Case{"portrait", 240, 320}, Case{"landscape", 480, 240}, Case{"tall", 480, 640},
                          Case{"320x240", 320, 240}, Case{"321x401", 321, 401}, Case{"240x319", 240, 319}}) {
        platform::setDeviceProfile(profileNamed(c.profile));
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width) << c.profile;
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height) << c.profile;
    }
    // A metric index the layer does not know answers 0.
    EXPECT_EQ(GetSystemMetrics(99), 0);
}

TEST_F(SystemCalls, VersionQueryAnswersTheProfilesSystem) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwPlatformId, DWORD(VER_PLATFORM_WIN32_CE));
    EXPECT_EQ(info.dwMajorVersion, 3u);
    EXPECT_EQ(info.dwMinorVersion, 0u);

    // This profile changes only the version: the screen height stays at the default profile's 320.
    platform::setDeviceProfile(profileNamed("oldversion"));
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 2u);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
}

TEST_F(SystemCalls, VersionQueryFailsForTheFailingProfileAndForAWrongSize) {
    OSVERSIONINFOW info{};
    // A size field one short of the structure is refused, as is a null pointer.
    info.dwOSVersionInfoSize = sizeof info - 1;
    EXPECT_FALSE(GetVersionExW(&info));
    EXPECT_FALSE(GetVersionExW(nullptr));

    platform::setDeviceProfile(profileNamed("noversion"));
    info.dwOSVersionInfoSize = sizeof info;
    EXPECT_FALSE(GetVersionExW(&info));
    // The failing profile also sets the last error, so callers can tell this failure apart.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemCalls, TheProgramsOwnModuleHandleIsOneFixedLargeValue) {
    HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_EQ(self, platform::programInstance());
    EXPECT_EQ(GetModuleHandleW(nullptr), self);
    // The handle is the same on each call and lies at or above 0x10000.
    EXPECT_GE(reinterpret_cast<uintptr_t>(self), 0x10000u);
    EXPECT_EQ(GetModuleHandleW(u"nosuch.dll"), nullptr);
}

TEST(DeviceProfiles, UnknownOrOutOfRangeNamesAreRefused) {
    platform::DeviceProfile profile;
    profile.width = 1;
    // The parser is case-sensitive and strict about form: signs, spaces, missing or extra parts,
    // and widths or heights such as 10 or 99999 are all refused.
    for (const char* name : {"", "square", "240x", "x320", "240x320x1", "+240x320", "240x 320", "10x320",
                             "240x99999", "240X320", "PORTRAIT"}) {
        EXPECT_FALSE(platform::deviceProfileByName(name, &profile)) << name;
    }
    EXPECT_FALSE(platform::deviceProfileByName(nullptr, &profile));
    // A refused name leaves the output profile untouched, so width keeps the 1 set before the
    // loop.
    EXPECT_EQ(profile.width, 1);
}

} // namespace
