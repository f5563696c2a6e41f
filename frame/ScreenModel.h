#pragma once
// The model of the menu-like screens (and the base of the game's): a 16-byte state block and a
// game-over byte kept in the registry while the screen is covered.

#include "frame/Model.h"

class ScreenModel : public Model {
public:
    static constexpr DWORD kStateSize = 16;
    static constexpr DWORD kGameOverSize = 1;
    static constexpr LPCWSTR kStateValueName = u"veskhidden";
    static constexpr LPCWSTR kGameOverValueName = u"veskgameover";
    // Redraw flags of a new second.
    static constexpr uint32_t kSecondRedrawFlags = 0x4000;

    // Each value is taken only when its stored size is exact; the two are independent.
    void loadState() override;
    void saveState() override;
    // Clears the state block and the stop; the game-over byte stays.
    void reset() override;
    // Plays the WAVE resource (low 16 bits of soundId) when the player has sound effects on.
    virtual void playSound(uint32_t soundId);

    // One more second of play time.
    void secondTick();

    uint32_t seconds() const;
    uint8_t gameOver() const { return gameOver_; }
    const BYTE* stateBlock() const { return state_; }

protected:
    uint8_t stopped_ = 0; // nothing sets it
    uint8_t gameOver_ = 0;
    // Bytes 0-3: the seconds, little-endian; bytes 4-15 are carried unchanged.
    BYTE state_[kStateSize] = {};
};
