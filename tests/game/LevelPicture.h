#pragma once
// Level pictures for tests: the real ones from the resources, or a hand-made one from letter rows
// (X wall, . dot, o energizer, = gate, P start, G home, B bonus, _ floor), loaded through the
// same bitmap path the game uses and selected into a memory context.

#include "ResourceStore.h"
#include "platform/platform.h"
#include "support/TestResourceIds.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

class LevelPicture {
public:
    explicit LevelPicture(int resourceId) {
        select(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(resourceId)));
    }

    explicit LevelPicture(const std::vector<std::string>& rows) {
        select(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(registerRows(rows))));
    }

    ~LevelPicture() {
        if (dc_) {
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        if (bitmap_)
            DeleteObject(bitmap_);
    }

    HDC dc() const { return dc_; }
    bool loaded() const { return bitmap_ != nullptr; }

private:
    static COLORREF colourOf(char letter) {
        switch (letter) {
        case 'X':
            return RGB(0, 0, 0);
        case '.':
            return RGB(255, 255, 0);
        case 'o':
            return RGB(0, 0, 255);
        case '=':
            return RGB(0, 255, 255);
        case 'P':
            return RGB(255, 0, 0);
        case 'G':
            return RGB(0, 255, 0);
        case 'B':
            return RGB(255, 0, 255);
        default:
            return RGB(255, 255, 255);
        }
    }

    // A 24-bit bitmap resource (info header onwards, rows bottom-up) under a fresh id.
    static int registerRows(const std::vector<std::string>& rows) {
        static std::deque<std::vector<uint8_t>> storage;
        static std::deque<platform::ResourceEntry> entries;
        int32_t width = static_cast<int32_t>(rows.at(0).size());
        int32_t height = static_cast<int32_t>(rows.size());
        uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
        std::vector<uint8_t> data(40 + stride * height, 0);
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&data[at], &v, 4); };
        put32(0, 40);
        put32(4, static_cast<uint32_t>(width));
        put32(8, static_cast<uint32_t>(height));
        data[12] = 1;
        data[14] = 24;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                COLORREF c = colourOf(rows[y][x]);
                uint8_t* p = &data[40 + (height - 1 - y) * stride + x * 3];
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
        storage.push_back(std::move(data));
        int id = static_cast<int>(testsupport::freshResourceId());
        entries.push_back({2, nullptr, static_cast<uint32_t>(id), storage.back().data(),
                           static_cast<uint32_t>(storage.back().size())});
        platform::registerResources(&entries.back(), 1);
        return id;
    }

    void select(HBITMAP bitmap) {
        bitmap_ = bitmap;
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
    }

    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};
