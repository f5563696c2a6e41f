#pragma once
// A message box whose text and caption are texts of the string table.

#include "platform/types.h"

// Answers the button the player chose (IDOK, IDCANCEL, ...), as MessageBoxW does.
int stringMessageBox(HWND owner, UINT textId, UINT captionId, UINT type);
