#include "toolkit/Button.h"

#include "data/Instance.h"
#include "toolkit/CreationRecord.h"

namespace {

constexpr LPCWSTR kSystemButtonClass = u"BUTTON";
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;

} // namespace

LRESULT Button::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The platform's click notification, handed back by the owner: sent on as this button's command,
    // which the owner then takes for a menu command.
    if (msg == WM_COMMAND && wParam == 0 && reinterpret_cast<HWND>(lParam) == handle() && handle())
        return SendMessageW(owner_, WM_COMMAND, commandId_, reinterpret_cast<LPARAM>(handle()));
    if (msg == WM_DRAWITEM)
        return drawItem(hwnd, WM_DRAWITEM, wParam, lParam);
    if (systemProc_)
        return CallWindowProcW(systemProc_, hwnd, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT Button::drawItem(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

bool Button::create(HWND owner, uint16_t commandId, int32_t x, int32_t y, int32_t width, int32_t height,
                    LPCWSTR caption) {
    owner_ = owner;
    commandId_ = commandId;

    // Everything of the platform's button but the name, the background and the procedure, which
    // hands each message to this object first.
    WNDCLASSW wndClass{};
    GetClassInfoW(nullptr, kSystemButtonClass, &wndClass);
    systemProc_ = wndClass.lpfnWndProc;
    wndClass.lpszClassName = kClassName;
    wndClass.hbrBackground = nullptr;
    wndClass.lpfnWndProc = sharedWindowProc;
    // From the second button on the class exists already and is simply used.
    RegisterClassW(&wndClass);

    CreationRecord record{this, nullptr};
    HWND made = CreateWindowExW(0, kClassName, caption ? caption : u"", kButtonStyle, x, y, width, height,
                                owner, nullptr, programInstance(), &record);
    bindHandle(made);
    return made != nullptr;
}
