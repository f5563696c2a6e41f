#include "sound/SoundClip.h"
#include "audio/AudioTestSupport.h"

namespace {

constexpr DWORD kDotLike = 7001;       // laid out as the dot sound: format of 18 bytes, fact, data
constexpr DWORD kEnergizerLike = 7002; // format of 16 bytes, data, LIST
constexpr DWORD kNoData = 7003;
constexpr DWORD kMissing = 7099;

const bool registered = [] {
    audiotest::registerWave(kDotLike,
                            audiotest::makeWave(audiotest::rampSamples(218), {8000, 18, true, false}));
    audiotest::registerWave(kEnergizerLike,
                            audiotest::makeWave(audiotest::rampSamples(4544), {11025, 16, false, true}));
    auto noData = audiotest::makeWave(audiotest::rampSamples(10));
    noData[36] = 'x';
    audiotest::registerWave(kNoData, noData);
    return true;
}();

const uint8_t* resourceBytes(DWORD id) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), u"WAVE");
    return static_cast<const uint8_t*>(LoadResource(nullptr, resource));
}

TEST(SoundClip, StartsEmpty) {
    SoundClip clip;
    EXPECT_EQ(nullptr, clip.header()->lpData);
    EXPECT_EQ(0u, clip.header()->dwBufferLength);
}

TEST(SoundClip, PointsStraightAtTheSamplesInsideTheLoadedResource) {
    SoundClip dot, energizer;
    ASSERT_TRUE(dot.loadWave(kDotLike, nullptr));
    ASSERT_TRUE(energizer.loadWave(kEnergizerLike, nullptr));

    EXPECT_EQ(reinterpret_cast<LPSTR>(const_cast<uint8_t*>(resourceBytes(kDotLike) + 58)),
              dot.header()->lpData);
    EXPECT_EQ(218u, dot.header()->dwBufferLength);
    EXPECT_EQ(reinterpret_cast<LPSTR>(const_cast<uint8_t*>(resourceBytes(kEnergizerLike) + 44)),
              energizer.header()->lpData);
    EXPECT_EQ(4544u, energizer.header()->dwBufferLength);
    EXPECT_EQ(kEnergizerLike, energizer.resourceId());
    EXPECT_EQ(0u, energizer.header()->dwFlags);
}

TEST(SoundClip, AMissingResourceOrOneWithoutSamplesDoesNotLoad) {
    for (DWORD id : {kMissing, kNoData}) {
        SoundClip clip;
        EXPECT_FALSE(clip.loadWave(id, nullptr)) << id;
        EXPECT_EQ(id, clip.resourceId());
        EXPECT_EQ(nullptr, clip.header()->lpData);
    }
}

} // namespace
