/*
 * Checks that SoundClip loads a WAVE resource by pointing its wave header straight at the sample
 * bytes inside the loaded resource, so lpData is an address inside that resource. A missing
 * resource, or one without a data chunk, leaves the header empty but still keeps the id.
 */
#include "sound/SoundClip.h"
#include "audio/AudioTestSupport.h"

namespace {

constexpr DWORD kNoData = 7003;
constexpr DWORD kMissing = 7099;

// Runs at static start, before any test, to register a wave whose data chunk tag at byte 36 is
// spoiled.
const bool registered = [] {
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

TEST(SoundClip, PointsStraightAtEachGameSoundsSamplesInsideTheLoadedResource) {
    const struct {
        DWORD id;
        DWORD sampleBytes;
        size_t samplesAt;
    } sounds[] = {{5001, 218, 58},  {5002, 4544, 44}, {5003, 2415, 46},
                  {5004, 9646, 44}, {5005, 6928, 44}, {5006, 4836, 44}};
    for (const auto& sound : sounds) {
        SoundClip clip;
        ASSERT_TRUE(clip.loadWave(sound.id, nullptr)) << sound.id;
        const uint8_t* samples = resourceBytes(sound.id) + sound.samplesAt;
        EXPECT_EQ(reinterpret_cast<LPSTR>(const_cast<uint8_t*>(samples)), clip.header()->lpData) << sound.id;
        EXPECT_EQ(sound.sampleBytes, clip.header()->dwBufferLength) << sound.id;
        EXPECT_EQ(sound.id, clip.resourceId());
        // Flags stay 0, so loading neither prepares nor marks the header.
        EXPECT_EQ(0u, clip.header()->dwFlags);
    }
}

TEST(SoundClip, AMissingResourceOrOneWithoutSamplesDoesNotLoad) {
    for (DWORD id : {kMissing, kNoData}) {
        SoundClip clip;
        EXPECT_FALSE(clip.loadWave(id, nullptr)) << id;
        // The id is kept even when loading fails.
        EXPECT_EQ(id, clip.resourceId());
        EXPECT_EQ(nullptr, clip.header()->lpData);
    }
}

} // namespace
