// Models: redraw requests to their view, the state block and game-over byte in the registry, sounds.

#include "ScreenTestSupport.h"

#include "audio/AudioTestSupport.h"
#include "data/Settings.h"
#include "data/StoredValues.h"

namespace {

using frametest::LoggingScreen;
using frametest::ScreenTest;
using testsupport::Bytes;

// The value names the model loads and saves. StoredValuesTest's store and stored read and write
// them directly, bypassing the model.
constexpr LPCWSTR kState = ScreenModel::kStateValueName;
constexpr LPCWSTR kGameOver = ScreenModel::kGameOverValueName;

// A screen model whose protected fields a test can set.
class OpenScreenModel : public ScreenModel {
public:
    // Copies as many bytes as it is given into state_. Every caller here passes counting's
    // kStateSize bytes.
    void setState(const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), state_); }
    void setGameOver(uint8_t value) { gameOver_ = value; }
    // Reads through the public stateBlock, so comparisons check what the model exposes rather than
    // its field.
    Bytes state() const { return Bytes(stateBlock(), stateBlock() + kStateSize); }
};

// Gives distinct consecutive bytes, e.g. counting(1) is 1, 2, …, 16, so that a shifted or partial
// copy shows up in a comparison.
Bytes counting(BYTE first) {
    Bytes bytes(ScreenModel::kStateSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(first + i);
    return bytes;
}

using ModelRedraw = ScreenTest;

TEST_F(ModelRedraw, ARequestWithoutAViewIsDropped) {
    OpenScreenModel model;
    model.init(nullptr, 0);
    model.requestRedraw(0, 0); // nothing to reach, nothing to crash
    EXPECT_EQ(model.view(), nullptr);
}

TEST_F(ModelRedraw, ARequestReachesTheViewWithItsParameterWhole) {
    LoggingScreen screen("screen", nullptr);
    OpenScreenModel model;
    model.init(nullptr, 0);
    screen.create(instance(), mainWindow, &model, &layout);
    model.setView(&screen);

    // Wider than 32 bits: nothing on the way may cut it.
    const RedrawParam wide = RedrawParam(0x12345678) << 16 | 0x9ABC;
    model.requestRedraw(0x10, wide);
    ASSERT_EQ(screen.paints.size(), 1u);
    EXPECT_EQ(screen.paints[0].flags, 0x10);
    EXPECT_EQ(screen.paints[0].parameter, wide);

    // Once the view is cleared, the request is dropped, so paints stays at the one entry.
    model.setView(nullptr);
    model.requestRedraw(0x10, 1);
    EXPECT_EQ(screen.paints.size(), 1u);
}

TEST_F(ModelRedraw, ASecondTickCountsForTheSettingsAndTheModelAndRedrawsTheClock) {
    Settings settings;
    settings.secondsCounter = 41;
    LoggingScreen screen("screen", nullptr);
    OpenScreenModel model;
    model.init(&settings, 0);
    screen.create(instance(), mainWindow, &model, &layout);
    model.setView(&screen);

    // One tick raises the settings counter from 41 to 42 and the model's seconds from 0 to 1, and
    // sends exactly one paint with kSecondRedrawFlags.
    model.secondTick();
    EXPECT_EQ(settings.secondsCounter, 42u);
    EXPECT_EQ(model.seconds(), 1u);
    ASSERT_EQ(screen.paints.size(), 1u);
    EXPECT_EQ(screen.paints[0].flags, ScreenModel::kSecondRedrawFlags);
}

class ScreenModelState : public testsupport::StoredValuesTest {};

TEST_F(ScreenModelState, AWronglySizedValueIsIgnoredWhileTheOtherStillLoads) {
    struct Case {
        Bytes state;
        Bytes gameOver;
        bool stateTaken;
        bool gameOverTaken;
    };
    // Only exactly 16 state bytes and exactly 1 game-over byte are taken. A 15- or 17-byte state,
    // or a 0- or 2-byte game-over value, leaves that value at its preset while the other still
    // loads.
    const Case cases[] = {
        {counting(1), Bytes{7}, true, true},      {Bytes(15, 0x55), Bytes{7}, false, true},
        {Bytes(17, 0x55), Bytes{7}, false, true}, {counting(1), Bytes{}, true, false},
        {counting(1), Bytes{7, 7}, true, false},
    };
    for (const Case& c : cases) {
        store(kState, c.state);
        store(kGameOver, c.gameOver);
        OpenScreenModel model;
        model.init(nullptr, 0);
        // The presets differ from every stored value, so a value that was not taken is visibly
        // unchanged.
        model.setState(counting(100));
        model.setGameOver(3);

        model.loadState();

        EXPECT_EQ(model.state(), c.stateTaken ? c.state : counting(100)) << c.state.size();
        EXPECT_EQ(model.gameOver(), c.gameOverTaken ? 7 : 3) << c.gameOver.size();
    }
}

TEST_F(ScreenModelState, MissingValuesLeaveTheModelAsItWas) {
    OpenScreenModel model;
    model.setState(counting(9));
    model.setGameOver(2);
    model.loadState();
    EXPECT_EQ(model.state(), counting(9));
    EXPECT_EQ(model.gameOver(), 2);
}

TEST_F(ScreenModelState, AFreshModelSavesSixteenZeroBytesAndAZeroByte) {
    OpenScreenModel model;
    model.init(nullptr, 0);
    model.saveState();
    // The stored values are read back after restart(), so the checks see what persisted.
    restart();
    EXPECT_EQ(stored(kState), Bytes(16, 0));
    EXPECT_EQ(stored(kGameOver), Bytes{0});
}

TEST_F(ScreenModelState, TheLastModelToSaveDecidesWhatTheNextOneLoads) {
    OpenScreenModel first;
    first.setState(counting(1));
    first.setGameOver(1);
    OpenScreenModel second;
    second.setState(counting(50));
    second.setGameOver(9);
    // Both models save to the same values, so the second save overwrites the first.
    first.saveState();
    second.saveState();
    restart();

    OpenScreenModel next;
    next.loadState();
    EXPECT_EQ(next.state(), counting(50));
    EXPECT_EQ(next.gameOver(), 9);
    // The seconds come from the first four state bytes, 50, 51, 52 and 53, read little-endian,
    // which gives 0x35343332.
    EXPECT_EQ(next.seconds(), 50u | 51u << 8 | 52u << 16 | 53u << 24); // little-endian
}

TEST_F(ScreenModelState, AResetClearsTheStateBlockButKeepsTheGameOverByte) {
    OpenScreenModel model;
    model.setState(counting(1));
    model.setGameOver(5);
    // reset zeroes all 16 state bytes but leaves the game-over byte at 5.
    model.reset();
    EXPECT_EQ(model.state(), Bytes(16, 0));
    EXPECT_EQ(model.gameOver(), 5);
}

constexpr uint32_t kTestSound = 7311;

class ScreenModelSound : public audiotest::RecorderTest {
protected:
    // Registers the wave once for the whole suite under kTestSound.
    static void SetUpTestSuite() {
        audiotest::registerWave(kTestSound, audiotest::makeWave(audiotest::rampSamples(100), {}));
    }
};

TEST_F(ScreenModelSound, PlaysOnlyWhenThePlayerHasSoundEffectsOn) {
    Settings settings;
    OpenScreenModel model;
    model.init(&settings, 0);

    settings.soundEffects = 0;
    model.playSound(kTestSound);
    EXPECT_TRUE(recorder.played().empty());

    settings.soundEffects = 1;
    // 7311 | 0x10000 is 0x11C8F. The recorded id must still be 7311, played on the system-sound
    // path.
    model.playSound(kTestSound | 0x10000); // only the low 16 bits name the sound
    ASSERT_EQ(played(platform::AudioPath::SystemSound).size(), 1u);
    EXPECT_EQ(played(platform::AudioPath::SystemSound)[0].soundId, kTestSound);
}

TEST_F(ScreenModelSound, AModelWithoutSettingsPlaysNothing) {
    OpenScreenModel model;
    // With null settings, the sound-effects flag cannot be read, and playSound must play nothing.
    model.init(nullptr, 0);
    model.playSound(kTestSound);
    EXPECT_TRUE(recorder.played().empty());
}

} // namespace
