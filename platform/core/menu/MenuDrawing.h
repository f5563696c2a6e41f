#pragma once
// The plain look shared by the bars and the pop-ups: black text on light surfaces, the entry under
// the stylus or the keys in white on dark blue, unavailable entries in grey.

#include "controls/ControlLook.h"
#include "platform/gdi.h"

#include <string>

namespace platform {

// Menus wear the controls' face, text and grey.
constexpr COLORREF kMenuBackground = kFaceColour;
constexpr COLORREF kMenuText = kTextColour;
constexpr COLORREF kMenuGreyText = kGreyTextColour;
constexpr COLORREF kMenuHighlight = RGB(0x0A, 0x24, 0x6A);
constexpr COLORREF kMenuHighlightText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kMenuHighlightGreyText = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kMenuFrame = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kMenuSeparator = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kBarBackground = RGB(0xDC, 0xDC, 0xDC);
constexpr COLORREF kBarEdge = RGB(0x80, 0x80, 0x80);

// One line of text with its '&' mnemonic underlined, in the given colour, on what is already there.
void drawLabel(HDC dc, const std::u16string& text, RECT rect, UINT align, COLORREF colour);
// Width and height of a text as it shows ('&' prefixes gone).
SIZE labelSize(HDC dc, const std::u16string& text);

} // namespace platform
