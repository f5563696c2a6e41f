#pragma once
// What the game model asks its screen to draw. A request carries one flag word and one 32-bit
// parameter whose meaning depends on the flag.

#include <cstdint>

namespace RedrawFlags {
constexpr uint32_t Heartbeat = 0x1;
constexpr uint32_t LevelPanel = 0x2;
constexpr uint32_t Score = 0x4;
// Parameter: cell x in the low 16 bits, cell y in the high 16 bits.
constexpr uint32_t Cell = 0x8;
// Parameter: actorParameter of one actor, or 0 for all of them.
constexpr uint32_t Actors = 0x10;
constexpr uint32_t Maze = 0x20;
constexpr uint32_t Fps = 0x40;
// Parameter: pixel x in the low 16 bits, pixel y in the high 16 bits.
constexpr uint32_t PointsPopup = 0x80;
constexpr uint32_t Lives = 0x200;
constexpr uint32_t PanelFrames = 0x400;
constexpr uint32_t BestScore = 0x800;
constexpr uint32_t Background = 0x8000;
constexpr uint32_t All = 0xFFFF;

// One actor travels as its place in the model's actor list plus one, so that 0 still means all
// and the value fits the 32-bit parameter on every host.
constexpr uint32_t actorParameter(int32_t index) {
    return static_cast<uint32_t>(index) + 1;
}
// The list index an Actors parameter names; -1 for all actors.
constexpr int32_t actorIndex(uint32_t parameter) {
    return static_cast<int32_t>(parameter) - 1;
}
} // namespace RedrawFlags
