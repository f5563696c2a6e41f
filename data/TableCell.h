#pragma once
// One typed cell of a DataTable, and the 68-byte record in which it is stored: a 4-byte kind and a
// 64-byte payload, little-endian.

#include "platform/types.h"

enum TableCellKind : uint32_t {
    kCellText = 0,     // UTF-16 text of at most 31 characters and its terminator
    kCellInteger = 1,  // signed 32-bit number
    kCellDuration = 2, // unsigned 32-bit count of milliseconds, shown as minutes and seconds
};

struct TableCell {
    static constexpr int kPayloadSize = 64;
    static constexpr int kTextUnits = 32; // a text never reaches past this unit
    static constexpr DWORD kRecordSize = 4 + kPayloadSize;
    // Room for the longest text a cell shows, with its terminator.
    static constexpr int kShownUnits = 34;

    static TableCell makeText(LPCWSTR text);
    static TableCell makeInteger(int32_t value);
    static TableCell makeDuration(uint32_t milliseconds);

    // The 32-bit payload value of an Integer or a Duration cell, whatever the kind says.
    uint32_t payloadWord() const;
    // The text the cell shows, cut to length - 1 characters; the unit at length - 1 is always 0.
    void showAsText(LPWSTR buffer, int length) const;

    void toRecord(BYTE* record) const;
    static TableCell fromRecord(const BYTE* record);

    uint32_t kind = kCellText;
    // Held as stored: text units and numbers little-endian. Bytes past the value are zero in a
    // cell the program builds and ignored when read.
    BYTE payload[kPayloadSize] = {};
};

// One column of a DataTable: the kind its new cells get and the name it is found by.
struct ColumnInfo {
    static constexpr int kNameUnits = 32;

    uint32_t kind;
    WCHAR name[kNameUnits];
};
