#pragma once
// Dialogs built from templates, the system controls "BUTTON", "STATIC" and "EDIT", and message boxes.

#include "platform/window.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The head of a dialog template. What follows it, WORD-aligned and in this order: the menu, the
// window class and the caption (each 0x0000 for none, 0xFFFF then a WORD ordinal, or a terminated
// text), with DS_SETFONT the point size (WORD) and the face name; then the items, each DWORD-aligned:
// a DLGITEMTEMPLATE, the class (0xFFFF then 0x0080 button, 0x0081 edit, 0x0082 static, or a text),
// the text (ordinal or text; "#123" names bitmap 123 for SS_BITMAP) and a WORD count of extra bytes
// that follow it.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Messages.
#define WM_INITDIALOG 0x0110
#define WM_GETDLGCODE 0x0087
// To a dialog: the focus to its next control (wParam 0) or the previous one (wParam 1) in tab order.
#define WM_NEXTDLGCTL 0x0028
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
// To a button: wParam its new BS_ style bits (the low word of its window style; the WS_ bits stay),
// drawn again at once when lParam is TRUE.
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
// To a dialog: its own default push button, the one Enter presses unless the keys have put the focus
// on another push button. DM_GETDEFID answers MAKELONG(id, DC_HASDEFID), or 0 when it has none; DM_SETDEFID
// makes the control wParam the default (0: none), draws the push buttons again and answers TRUE.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// Dialog styles, typed as the DWORD the style fields are.
#define DS_SETFONT 0x0040u
#define DS_MODALFRAME 0x0080u
#define DS_CENTER 0x0800u

// Button styles: the low four bits are the button's type.
#define BS_PUSHBUTTON 0x0000u
#define BS_DEFPUSHBUTTON 0x0001u
#define BS_CHECKBOX 0x0002u
#define BS_AUTOCHECKBOX 0x0003u
#define BS_RADIOBUTTON 0x0004u
#define BS_3STATE 0x0005u
#define BS_AUTO3STATE 0x0006u
#define BS_GROUPBOX 0x0007u
#define BS_AUTORADIOBUTTON 0x0009u
#define BS_OWNERDRAW 0x000Bu
#define BS_TYPEMASK 0x000Fu

// Static styles: the low five bits are the static's type.
#define SS_LEFT 0x0000u
#define SS_CENTER 0x0001u
#define SS_RIGHT 0x0002u
#define SS_BITMAP 0x000Eu
#define SS_TYPEMASK 0x001Fu
#define SS_NOPREFIX 0x0080u
#define SS_NOTIFY 0x0100u

// Edit styles.
#define ES_LEFT 0x0000u
#define ES_AUTOHSCROLL 0x0080u

// Button states and notifications.
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2
#define BST_PUSHED 0x0004
#define BN_CLICKED 0

// What a control answers to WM_GETDLGCODE: the dialog keys it takes for itself, and what kind of
// control it is to the dialog's keys (DLGC_STATIC: it never takes the focus).
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Owner-drawn items.
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_DISABLED 0x0004
#define ODS_FOCUS 0x0010

#define IMAGE_BITMAP 0

// Dialog and message box answers.
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Message box buttons and icons.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONASTERISK MB_ICONINFORMATION
#define MB_ICONMASK 0x000000F0u

// Runs the dialog modally; answers EndDialog's value, or -1 when the dialog cannot be made (a null
// or damaged template). The dialog lies centred on the screen and its owner is disabled meanwhile.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);

// Answers IDOK, IDCANCEL, IDYES or IDNO; 0 when the box cannot be shown.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
