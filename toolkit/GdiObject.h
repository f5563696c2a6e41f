#pragma once
// Takes over one GDI object and deletes it with the holder.

#include "platform/platform.h"

class GdiObject {
public:
    explicit GdiObject(HGDIOBJ handle) : handle_(handle) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject() { DeleteObject(handle_); }

    HGDIOBJ handle() const { return handle_; }

private:
    HGDIOBJ handle_;
};
