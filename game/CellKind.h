#pragma once
// The one-byte code of a maze cell. Codes 10..25 are wall pieces chosen by the wall-shape pass;
// they read as Wall to everyone but the drawing. Gates are open to every figure.

#include <cstdint>

enum class CellKind : uint8_t {
    Floor = 1,
    Wall = 2,
    Dot = 3,
    Energizer = 4,
    Gate = 6,
    GateVertical = 7,
};

constexpr uint8_t kFirstWallPiece = 10;
constexpr uint8_t kLastWallPiece = 25;
