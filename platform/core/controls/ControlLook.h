#pragma once
// How the controls, dialogs and message boxes look: the handheld's plain style, black on white, with
// the dialog font. Drawing helpers shared by them.

#include "platform/gdi.h"

#include <string>

namespace platform {

constexpr COLORREF kFaceColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTextColour = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kGreyTextColour = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kPressedColour = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kSelectionColour = RGB(0x1C, 0x3C, 0x8C);
constexpr COLORREF kSelectedTextColour = RGB(0xFF, 0xFF, 0xFF);

// The dialog font of a face and point size, made once and kept for the whole run. Eight points make
// a cell 13 pixels high, the handheld's dialog text, whose dialog units are then 6 by 13 pixels.
HFONT dialogFont(const std::u16string& face, int points);
// 8-point "MS Sans Serif": what controls draw with when nobody gave them a font.
HFONT defaultDialogFont();
// The control's font from WM_SETFONT, or the default dialog font.
HFONT controlFont(HWND hwnd);

// Width of the first count characters of text in the font.
int textWidth(HFONT font, const char16_t* text, size_t count);
int fontHeight(HFONT font);

void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A frame of the given thickness just inside rect.
void frameSolid(HDC dc, const RECT& rect, COLORREF colour, int thickness = 1);
// A filled circle of diameter size whose bounding square starts at (left, top).
void fillDisc(HDC dc, int left, int top, int size, COLORREF colour);
// Selects the font, a transparent background and the colour for text; answers the font it replaced.
HGDIOBJ prepareText(HDC dc, HFONT font, COLORREF colour);

} // namespace platform
