/*
 * Creates a compatible memory context and undoes its first select before deleting it.
 */
#include "toolkit/MemoryDC.h"

MemoryDC::MemoryDC(HDC referenceDC, HGDIOBJ object) : dc_(CreateCompatibleDC(referenceDC)) {
    if (object && dc_)
        select(object);
}

MemoryDC::~MemoryDC() {
    if (firstReplaced_)
        SelectObject(dc_, firstReplaced_);
    if (dc_)
        DeleteDC(dc_);
}

HGDIOBJ MemoryDC::select(HGDIOBJ object) {
    if (!object || !dc_)
        return nullptr;
    HGDIOBJ replaced = SelectObject(dc_, object);
    // Later replacements are ignored, so only the context's original object goes back.
    if (!firstReplaced_)
        firstReplaced_ = replaced;
    return replaced;
}
