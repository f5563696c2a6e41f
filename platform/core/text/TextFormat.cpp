/*
 * Formats like wsprintf into a bounded buffer. wvnsprintfW walks the format and copies plain
 * characters. For each % it reads the - and 0 flags and a width capped at kMaxWidth, skips l and
 * h, then hands the argument to putText, putNumber or putPadded. All output goes through one
 * BoundedWriter, which drops whatever would overrun and terminates at the end, so the answer is
 * the length kept, at most bufChars - 1. wnsprintfW and wsprintfW are variadic wrappers; wsprintfW
 * is bounded by kWsprintfMaxChars.
 */
#include "platform/text.h"

#include "Digits.h"

namespace {

// Writes into a caller's buffer, dropping what does not fit and keeping room for the terminator.
class BoundedWriter {
public:
    BoundedWriter(LPWSTR buf, int capacity) : buf_(buf), capacity_(capacity) {}

    void put(WCHAR c) {
        // capacity - 1 keeps the last slot for finish's terminator: with capacity 4, three
        // characters are kept and later ones are silently dropped.
        if (length_ < capacity_ - 1)
            buf_[length_++] = c;
    }

    void repeat(WCHAR c, int count) {
        for (int i = 0; i < count; ++i)
            put(c);
    }

    int finish() {
        // length_ never passes capacity_ - 1, so this write stays inside the buffer when capacity
        // is at least 1.
        buf_[length_] = 0;
        return length_;
    }

private:
    LPWSTR buf_;
    int capacity_;
    int length_ = 0;
};

struct FieldSpec {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
};

// Wider widths are cut to this, which bounds the padding loops.
constexpr int kMaxWidth = 1024;

void putPadded(BoundedWriter& out, const FieldSpec& spec, const WCHAR* sign, const WCHAR* body,
               int bodyLength) {
    int signLength = sign ? 1 : 0;
    // The sign counts toward the width: -42 in width 5 gives 5 - 1 - 2 = 2, so "  -42", "-0042"
    // with zero padding, or "-42  " left-aligned.
    int padding = spec.width - signLength - bodyLength;
    // Left alignment wins over zero padding: with both flags the padding is trailing spaces.
    if (padding > 0 && !spec.leftAlign && !spec.zeroPad)
        out.repeat(u' ', padding);
    if (sign)
        out.put(*sign);
    if (padding > 0 && !spec.leftAlign && spec.zeroPad)
        out.repeat(u'0', padding);
    for (int i = 0; i < bodyLength; ++i)
        out.put(body[i]);
    if (padding > 0 && spec.leftAlign)
        out.repeat(u' ', padding);
}

void putNumber(BoundedWriter& out, const FieldSpec& spec, unsigned magnitude, bool negative, unsigned radix,
               bool upper) {
    WCHAR body[platform::kMaxDigits];
    int count = platform::writeDigits(magnitude, radix, upper, body);
    static constexpr WCHAR kMinus = u'-';
    putPadded(out, spec, negative ? &kMinus : nullptr, body, count);
}

void putText(BoundedWriter& out, FieldSpec spec, LPCWSTR text) {
    static constexpr WCHAR kNull[] = u"(null)";
    if (!text)
        text = kNull;
    // Zero padding is dropped for text, so %05s pads with spaces.
    spec.zeroPad = false;
    putPadded(out, spec, nullptr, text, lstrlenW(text));
}

} // namespace

int wvnsprintfW(LPWSTR buf, int bufChars, LPCWSTR format, va_list args) {
    // Nothing is written when the buffer is null or has no room for a terminator.
    if (!buf || bufChars < 1)
        return -1;
    BoundedWriter out(buf, bufChars);
    if (!format) {
        // A null format still leaves an empty, terminated string before failing.
        out.finish();
        return -1;
    }
    for (const WCHAR* p = format; *p; ++p) {
        if (*p != u'%') {
            out.put(*p);
            continue;
        }
        const WCHAR* start = p++;
        FieldSpec spec;
        // Flags may come in any order and may repeat.
        for (;; ++p) {
            if (*p == u'-')
                spec.leftAlign = true;
            else if (*p == u'0')
                spec.zeroPad = true;
            else
                break;
        }
        while (*p >= u'0' && *p <= u'9') {
            spec.width = spec.width * 10 + (*p - u'0');
            if (spec.width > kMaxWidth)
                spec.width = kMaxWidth;
            ++p;
        }
        // Size prefixes are read and ignored; every integer argument is taken as int or unsigned.
        while (*p == u'l' || *p == u'h')
            ++p;
        switch (*p) {
        case u'%':
            // %% takes no argument and ignores flags and width.
            out.put(u'%');
            break;
        case u'c': {
            // A character argument arrives promoted to int through the variadic call.
            WCHAR c = static_cast<WCHAR>(va_arg(args, int));
            putPadded(out, spec, nullptr, &c, 1);
            break;
        }
        case u's':
            putText(out, spec, va_arg(args, LPCWSTR));
            break;
        case u'd':
        case u'i': {
            int value = va_arg(args, int);
            putNumber(out, spec, platform::magnitudeOf(value), value < 0, 10, false);
            break;
        }
        case u'u':
            putNumber(out, spec, va_arg(args, unsigned), false, 10, false);
            break;
        case u'x':
        case u'X':
            // Only %X gives upper-case hexadecimal digits.
            putNumber(out, spec, va_arg(args, unsigned), false, 16, *p == u'X');
            break;
        default:
            // Not a conversion we know: show it as written, consuming no argument.
            for (const WCHAR* q = start; q <= p && *q; ++q)
                out.put(*q);
            // A % at the end of the format leaves p on the terminator; returning here keeps the
            // loop's ++p from stepping past it.
            if (!*p)
                return out.finish();
            break;
        }
    }
    return out.finish();
}

int wnsprintfW(LPWSTR buf, int bufChars, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int length = wvnsprintfW(buf, bufChars, format, args);
    va_end(args);
    return length;
}

int wsprintfW(LPWSTR buf, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int length = wvnsprintfW(buf, kWsprintfMaxChars, format, args);
    va_end(args);
    return length;
}
