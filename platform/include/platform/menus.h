#pragma once
// Menus, the shell's menu bar (procedure "SHCreateMenuBar" of the built-in module "aygshell.dll") and
// the command bar. Pop-up menus open from a bar, tell their owner WM_INITMENUPOPUP (wParam = the
// pop-up) before they show, and send WM_COMMAND (wParam = the entry's id) when an entry is chosen.

#include "platform/types.h"

// Menu item flags: how an item is named, and its state.
#define MF_BYCOMMAND 0x0000u
#define MF_BYPOSITION 0x0400u
#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_UNCHECKED 0x0000u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_END 0x0080u
#define MF_SEPARATOR 0x0800u

// Menu objects. LoadMenuW reads a MENU resource; destroying a menu destroys its sub-menus.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
// With MF_POPUP, item is the sub-menu, which then belongs to this menu.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
BOOL DestroyMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// The command id at a position; (UINT)-1 for a sub-menu or a position out of range.
UINT GetMenuItemID(HMENU menu, int position);

// By command (searching sub-menus too) or by position. Answer the item's previous state, or
// (DWORD)-1 when the menu holds no such item. The state stays until it is changed again.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP and MF_SEPARATOR of an item; (UINT)-1 when absent.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// The shell's menu bar: a bar across the bottom of the screen, owned by hwndParent, whose buttons open
// the pop-ups of a menu. nToolBarId names an RCDATA resource of hInstRes holding 16-bit words: the
// menu id, the number of buttons, then per button: image, command id, state, style, text (string
// id), 0, pop-up index. cbSize is not checked (the 32-bit record is 32 bytes long).
struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // out: the bar
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

// Menu-bar template values.
#define TBSTATE_ENABLED 0x04
#define TBSTYLE_DROPDOWN 0x08
#define TBSTYLE_AUTOSIZE 0x10
#define I_IMAGENONE (-2)

BOOL SHCreateMenuBar(SHMENUBARINFO* info);
typedef BOOL (*SHCreateMenuBarProc)(SHMENUBARINFO* info);

// The command bar: a strip across the top of its parent's client area, whose drop-down buttons
// open the pop-ups of a menu, with an optional close button that sends WM_CLOSE to the parent.
// Pop-ups and commands go to the parent, as for the shell's menu bar.

HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id);
// Puts every pop-up of menu `menuId` into the bar as a drop-down button, from button position `button`.
BOOL CommandBar_InsertMenubar(HWND commandBar, HINSTANCE instance, WORD menuId, WORD button);
// Adds the close button at the right end (flags and reserved are not used).
BOOL CommandBar_AddAdornments(HWND commandBar, DWORD flags, DWORD reserved);
int CommandBar_Height(HWND commandBar);
// The menu given to CommandBar_InsertMenubar, or null.
HMENU CommandBar_GetMenu(HWND commandBar, int button);
