#pragma once
// The boxes about the maker's other games, one per menu entry of "Other Games".

#include "platform/types.h"

// Whether the low 16 bits of command are a promotion id.
BOOL isPromoCommand(UINT command);
// For a promotion id: its caption and text in an information box owned by owner, and TRUE.
// Any other id shows nothing: FALSE.
BOOL showPromoMessage(UINT command, HWND owner);
