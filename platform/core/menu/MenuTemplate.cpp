/*
 * Builds a menu tree from a classic menu template held in memory. A TemplateReader walks the bytes
 * as little-endian 16-bit words and zero-terminated UTF-16 texts, and it refuses any read that
 * would pass the end. readItems adds one level's items to a menu and recurses into each pop-up.
 * menuFromTemplate checks the header, creates the root menu and destroys it again when any read
 * fails.
 */
#include "MenuTemplate.h"

#include "Menu.h"

namespace platform {
namespace {

// Deepest nesting of pop-ups accepted. Deeper templates are refused, which bounds the recursion of
// readItems.
constexpr int kMaxDepth = 16;
// Only these option bits become the item's state. MF_POPUP, MF_END and MF_SEPARATOR steer the
// reading instead.
constexpr UINT kOptionStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool word(uint16_t* out) {
        // Written as a subtraction so that a read near the end cannot overflow offset_ + 2. The
        // invariant offset_ <= size_ keeps it from wrapping.
        if (size_ - offset_ < 2)
            return false;
        *out = static_cast<uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return true;
    }

    bool text(std::u16string* out) {
        // Appends units until a zero unit. Returns false if the data ends first, leaving the units
        // read so far in out.
        for (uint16_t unit = 0;;) {
            if (!word(&unit))
                return false;
            if (unit == 0)
                return true;
            *out += static_cast<char16_t>(unit);
        }
    }

    bool skip(size_t bytes) {
        if (size_ - offset_ < bytes)
            return false;
        offset_ += bytes;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

// Reads one level of items into `menu`, up to and including the item marked MF_END.
bool readItems(TemplateReader& reader, HMENU menu, int depth) {
    // The root level is depth 0, so at most 17 levels are read.
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        uint16_t option = 0;
        if (!reader.word(&option))
            return false;
        MenuItem item;
        item.state = option & kOptionStateBits;
        // Pop-ups carry no command id word, so their text follows the option word directly.
        if (!(option & MF_POPUP)) {
            uint16_t id = 0;
            if (!reader.word(&id))
                return false;
            item.id = id;
        }
        if (!reader.text(&item.text))
            return false;
        if (option & MF_POPUP) {
            item.popup = addMenu();
            // Owned from here on, so a failure further down frees it with its parent.
            menuOf(menu)->items.push_back(item);
            if (!item.popup || !readItems(reader, item.popup, depth + 1))
                return false;
        } else {
            // An entry with id 0 and empty text counts as a separator even without the
            // MF_SEPARATOR bit.
            item.separator = (option & MF_SEPARATOR) || (item.id == 0 && item.text.empty());
            menuOf(menu)->items.push_back(item);
        }
        if (option & MF_END)
            return true;
    }
}

} // namespace

HMENU menuFromTemplate(const uint8_t* data, size_t size) {
    if (!data)
        return nullptr;
    TemplateReader reader(data, size);
    uint16_t version = 0, headerSize = 0;
    // Any version other than 0 is refused, and the extra header bytes are skipped unread.
    if (!reader.word(&version) || !reader.word(&headerSize) || version != 0 || !reader.skip(headerSize))
        return nullptr;
    HMENU menu = addMenu();
    if (!menu)
        return nullptr;
    // On failure the partly filled tree goes with the root, so the caller gets either a whole menu
    // or null.
    if (!readItems(reader, menu, 0)) {
        destroyMenu(menu);
        return nullptr;
    }
    return menu;
}

} // namespace platform
