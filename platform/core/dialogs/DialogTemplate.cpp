/*
 * Turns a dialog template's bytes into a DialogTemplate, reading a DLGTEMPLATE header, the menu
 * and class names (which must both be absent), the caption, the font when DS_SETFONT is set, and
 * then each DLGITEMTEMPLATE item. TemplateReader keeps a cursor and a failure flag that stays set:
 * once a read would run past the end, that read and every later one return zero and ok() stays
 * false. So the parsers read on and check ok() once at the end. Any failure gives nullopt, never a
 * partial template.
 */
#include "DialogTemplate.h"

#include <cstring>

namespace platform {
namespace {

constexpr WORD kOrdinalMark = 0xFFFF;
// A text longer than this many characters fails the whole read.
constexpr size_t kLongestText = 4096;

// The classes an item may name by ordinal.
struct ClassOrdinal {
    WORD ordinal;
    const char16_t* name;
};
constexpr ClassOrdinal kClassOrdinals[] = {{0x0080, u"BUTTON"}, {0x0081, u"EDIT"}, {0x0082, u"STATIC"}};

class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }

    template <typename T> T read() {
        T value{};
        // Written as a remaining-size test so pos_ + sizeof(T) cannot overflow; pos_ never passes
        // size_.
        if (!ok_ || size_ - pos_ < sizeof(T)) {
            ok_ = false;
            return value;
        }
        std::memcpy(&value, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    void alignTo(size_t boundary) {
        // Rounds up to the next multiple, e.g. pos_ 22 with boundary 4 gives 24.
        size_t aligned = (pos_ + boundary - 1) / boundary * boundary;
        if (aligned > size_)
            ok_ = false;
        else
            pos_ = aligned;
    }

    void skip(size_t count) {
        if (size_ - pos_ < count)
            ok_ = false;
        else
            pos_ += count;
    }

    std::u16string text() {
        std::u16string out;
        // A failed read returns 0 and ends the loop, with ok_ already false.
        for (char16_t c = read<char16_t>(); ok_ && c != 0; c = read<char16_t>()) {
            if (out.size() == kLongestText) {
                ok_ = false;
                break;
            }
            out += c;
        }
        return out;
    }

    // A text, an ordinal (0xFFFF then the number) or nothing (0).
    struct Name {
        bool present = false;
        bool isOrdinal = false;
        WORD ordinal = 0;
        std::u16string text;
    };
    Name name() {
        Name out;
        WORD first = read<WORD>();
        if (!ok_ || first == 0)
            return out;
        out.present = true;
        if (first == kOrdinalMark) {
            out.isOrdinal = true;
            out.ordinal = read<WORD>();
            return out;
        }
        // Steps back so text() reads that first character again as part of the string.
        pos_ -= sizeof(WORD);
        out.text = text();
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

RECT unitsRect(short x, short y, short cx, short cy) {
    return RECT{x, y, x + cx, y + cy};
}

std::u16string ordinalText(WORD ordinal) {
    std::u16string digits;
    do {
        // Builds the digits from the last one forward, e.g. 205 gives "#205".
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + ordinal % 10));
        ordinal /= 10;
    } while (ordinal);
    return u"#" + digits;
}

bool readControl(TemplateReader& in, ControlTemplate* control) {
    // Each item begins on a DWORD boundary within the template.
    in.alignTo(sizeof(DWORD));
    auto item = in.read<DLGITEMTEMPLATE>();
    control->style = item.style;
    control->exStyle = item.dwExtendedStyle;
    control->rect = unitsRect(item.x, item.y, item.cx, item.cy);
    control->id = item.id;
    TemplateReader::Name className = in.name();
    if (!className.present)
        return false;
    if (className.isOrdinal) {
        for (const ClassOrdinal& known : kClassOrdinals)
            if (known.ordinal == className.ordinal)
                control->className = known.name;
        // An ordinal outside the three known classes leaves the name empty and refuses the item.
        if (control->className.empty())
            return false;
    } else {
        control->className = className.text;
    }
    TemplateReader::Name title = in.name();
    // A missing title gives empty text, and an ordinal title gives "#" and its number.
    control->text = title.isOrdinal ? ordinalText(title.ordinal) : title.text;
    // A count of creation-data bytes comes first, and that many bytes are skipped unread.
    in.skip(in.read<WORD>());
    return in.ok();
}

} // namespace

std::optional<DialogTemplate> readDialogTemplate(const uint8_t* data, size_t size) {
    if (!data)
        return std::nullopt;
    TemplateReader in(data, size);
    auto head = in.read<DLGTEMPLATE>();
    DialogTemplate out;
    out.style = head.style;
    out.exStyle = head.dwExtendedStyle;
    out.rect = unitsRect(head.x, head.y, head.cx, head.cy);
    TemplateReader::Name menu = in.name();
    TemplateReader::Name windowClass = in.name();
    // Templates that name a menu or a window class of their own are refused.
    if (menu.present || windowClass.present)
        return std::nullopt;
    out.caption = in.text();
    if (out.style & DS_SETFONT) {
        out.hasFont = true;
        out.points = in.read<WORD>();
        out.face = in.text();
    }
    for (WORD i = 0; i < head.cdit && in.ok(); ++i) {
        ControlTemplate control;
        if (!readControl(in, &control))
            return std::nullopt;
        out.controls.push_back(std::move(control));
    }
    if (!in.ok())
        return std::nullopt;
    return out;
}

} // namespace platform
