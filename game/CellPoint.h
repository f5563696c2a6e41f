#pragma once
// A cell of the maze as two bytes, column then row; travels as one 16-bit value with the column
// in the low byte. Column 20 and row 19 occur as the places just past the last.

#include <cstdint>

struct CellPoint {
    uint8_t x = 0;
    uint8_t y = 0;

    uint16_t toWord() const { return static_cast<uint16_t>(x | (y << 8)); }
    static CellPoint fromWord(uint16_t word) {
        return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
    }
};

inline bool operator==(CellPoint a, CellPoint b) {
    return a.x == b.x && a.y == b.y;
}

inline void clearCellPoint(CellPoint* point) {
    *point = CellPoint{};
}

inline CellPoint makeCellPoint(CellPoint* point, uint8_t x, uint8_t y) {
    *point = CellPoint{x, y};
    return *point;
}
