#pragma once
// Compiled-in resources: the string table, pictures, sounds, dialog templates and menus.
// The instance argument is not looked at: the program is the one module with resources.

#include "platform/types.h"

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// Copies at most cchMax - 1 units and a terminator; answers the units copied. Answers 0 for an
// absent or empty text and then leaves an empty text in the buffer. With cchMax 0 it stores a
// read-only pointer to the (unterminated) text in *buffer instead and answers its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int cchMax);

// name and type are integer resources (MAKEINTRESOURCEW) or texts; a text type such as u"WAVE"
// is compared without regard to case. NULL when absent.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's bytes, valid for the whole run; NULL for a NULL or unknown resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
