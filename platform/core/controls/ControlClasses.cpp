/*
 * Registers buttonProc, staticProc and editProc as system classes, each with CS_DBLCLKS so a
 * double tap arrives as WM_LBUTTONDBLCLK, which buttonProc handles as a press.
 */
#include "ControlClasses.h"

#include "Button.h"
#include "Edit.h"
#include "Static.h"
#include "window/ClassRegistry.h"

namespace platform {

void registerControlClasses(ClassRegistry& classes) {
    struct Control {
        const char16_t* name;
        WNDPROC proc;
    };
    constexpr Control kControls[] = {{u"BUTTON", buttonProc}, {u"STATIC", staticProc}, {u"EDIT", editProc}};
    for (const Control& control : kControls) {
        WNDCLASSW fields{};
        fields.style = CS_DBLCLKS;
        fields.lpfnWndProc = control.proc;
        fields.lpszClassName = control.name;
        classes.addSystem(fields);
    }
}

} // namespace platform
