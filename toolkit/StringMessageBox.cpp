/*
 * Loads the text and the caption from the string table into fixed buffers of kResStringSize and
 * shows them in a message box.
 */
#include "toolkit/StringMessageBox.h"

#include "data/ResString.h"
#include "platform/dialogs.h"

int stringMessageBox(HWND owner, UINT textId, UINT captionId, UINT type) {
    WCHAR text[kResStringSize];
    WCHAR caption[kResStringSize];
    loadResString(text, textId);
    loadResString(caption, captionId);
    return MessageBoxW(owner, text, caption, type);
}
