#pragma once
// One page of the troubleshooter: a picture, a text and the format of the caption that counts the
// pages ("... %d/%d": the page number, then the page count).

#include "platform/types.h"

struct TipsPage {
    constexpr TipsPage(uint16_t bitmap, uint16_t text, uint16_t caption)
        : bitmapId(bitmap), textId(text), captionId(caption) {}

    uint16_t bitmapId; // 0 for a page without a picture
    uint16_t textId;
    uint16_t captionId;
};
