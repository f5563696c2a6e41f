/*
 * Loads the shell library on each call to make a menu bar, and finds, shows or hides the taskbar
 * window by its class name.
 */
#include "frame/Shell.h"

namespace {

constexpr LPCWSTR kShellLibrary = u"aygshell.dll";
constexpr LPCWSTR kCreateMenuBarProc = u"SHCreateMenuBar";
constexpr LPCWSTR kTaskbarClass = u"HHTaskBar";
constexpr DWORD kMenuBarInfoSize = 32; // the record's size on the device

} // namespace

HWND createMenuBar(HWND parent, HINSTANCE instance, UINT templateId) {
    SHMENUBARINFO info{};
    info.cbSize = kMenuBarInfoSize;
    info.hwndParent = parent;
    // Only the low 16 bits of the template id are passed.
    info.nToolBarId = templateId & 0xFFFF;
    info.hInstRes = instance;

    HMODULE library = LoadLibraryW(kShellLibrary);
    auto create = reinterpret_cast<SHCreateMenuBarProc>(GetProcAddressW(library, kCreateMenuBarProc));
    // If the function is not found, made stays FALSE and the result is null.
    const BOOL made = create && create(&info);
    FreeLibrary(library);
    return made ? info.hwndMB : nullptr;
}

HWND findTaskbar() {
    return FindWindowW(kTaskbarClass, nullptr);
}

BOOL showTaskbar(BOOL show) {
    HWND taskbar = findTaskbar();
    if (!taskbar)
        return FALSE;
    // SW_SHOWNA leaves the active window as it is.
    ShowWindow(taskbar, show ? SW_SHOWNA : SW_HIDE);
    UpdateWindow(taskbar);
    return TRUE;
}
