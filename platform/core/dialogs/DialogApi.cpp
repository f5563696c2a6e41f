// DialogBoxIndirectParamW, EndDialog and the calls that find a dialog's controls.

#include "DialogScroll.h"
#include "DialogWindow.h"
#include "ModalLoop.h"
#include "ResourceStore.h"
#include "window/WindowManager.h"

#include <cstdint>

using platform::windowManager;

namespace {
// A template passed by pointer alone, not one of the program's resources, is read without a limit.
constexpr size_t kUnknownSize = SIZE_MAX;
} // namespace

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(dialogTemplate);
    const platform::ResourceEntry* resource = platform::resourceEntryAt(bytes);
    std::optional<platform::DialogTemplate> dialog =
        platform::readDialogTemplate(bytes, resource ? resource->size : kUnknownSize);
    if (!dialog) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return platform::runModalDialog(*dialog, instance, owner, proc, initParam);
}

// The run ends once the current message is handled; the posted null message wakes its loop.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    platform::ModalRun* run = platform::modalRunOf(dialog);
    if (!run) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    run->result = result;
    run->ended = true;
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    platform::Window* window = windowManager().get(dialog);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The scroll bar of a dialog that scrolls is a child but no control: no id finds it.
    const HWND scrollBar = platform::scrollBarOf(dialog);
    for (HWND child : window->children)
        if (platform::Window* c = windowManager().get(child);
            c && child != scrollBar && c->id == static_cast<UINT_PTR>(WORD(id)))
            return child;
    return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
    if (buffer && size > 0)
        buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowTextW(control, buffer, size)) : 0;
}
