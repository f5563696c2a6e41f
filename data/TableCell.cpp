/*
 * Builds typed table cells, shows them as text and copies them to and from their 68-byte stored
 * record. The make functions start from a zeroed cell and write the value little-endian into the
 * payload. showAsText reads the payload back according to the kind. toRecord and fromRecord copy
 * the kind word and the payload bytes unchanged, so a cell's bytes come back exactly as they were
 * written.
 */
#include "data/TableCell.h"

#include "data/ByteOrder.h"
#include "platform/text.h"

#include <cstring>

namespace {

constexpr uint32_t kMillisecondsPerMinute = 60000;
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr uint32_t kSecondsPerMinute = 60;
constexpr int kRadixDecimal = 10;

} // namespace

TableCell TableCell::makeText(LPCWSTR text) {
    TableCell cell;
    cell.kind = kCellText;
    // Stops at the first null unit or after 31 units, so unit 31 and the rest stay zero and the
    // text keeps its terminator; a null text gives the empty text. For example, a 40-character
    // text keeps only its first 31.
    for (int i = 0; i < kTextUnits - 1 && text && text[i]; ++i)
        storeU16(cell.payload + 2 * i, text[i]);
    return cell;
}

TableCell TableCell::makeInteger(int32_t value) {
    TableCell cell;
    cell.kind = kCellInteger;
    storeU32(cell.payload, static_cast<uint32_t>(value));
    return cell;
}

TableCell TableCell::makeDuration(uint32_t milliseconds) {
    TableCell cell;
    cell.kind = kCellDuration;
    storeU32(cell.payload, milliseconds);
    return cell;
}

uint32_t TableCell::payloadWord() const {
    return loadU32(payload);
}

void TableCell::showAsText(LPWSTR buffer, int length) const {
    WCHAR shown[kShownUnits] = {};
    switch (kind) {
    case kCellText:
        loadUnits(payload, shown, kTextUnits);
        break;
    case kCellInteger:
        // The word is read back as signed, so 0xFFFFFFFF shows as -1.
        _itow(static_cast<int32_t>(payloadWord()), shown, kRadixDecimal);
        break;
    case kCellDuration: {
        // For example, 125000 ms gives 125000 / 60000 = 2 minutes and 125000 / 1000 % 60 = 5
        // seconds, which shows as "02:05".
        const uint32_t milliseconds = payloadWord();
        // Minutes stay whole: an hour shows as 60:00. Even the largest count fits an int.
        wnsprintfW(shown, kShownUnits, u"%02d:%02d", static_cast<int>(milliseconds / kMillisecondsPerMinute),
                   static_cast<int>(milliseconds / kMillisecondsPerSecond % kSecondsPerMinute));
        break;
    }
    // An unknown kind leaves shown zeroed, so it shows as the empty text.
    default:
        break;
    }
    lstrcpynW(buffer, shown, length);
}

void TableCell::toRecord(BYTE* record) const {
    storeU32(record, kind);
    std::memcpy(record + 4, payload, kPayloadSize);
}

TableCell TableCell::fromRecord(const BYTE* record) {
    TableCell cell;
    // The kind is taken as stored, without a check.
    cell.kind = loadU32(record);
    std::memcpy(cell.payload, record + 4, kPayloadSize);
    return cell;
}
