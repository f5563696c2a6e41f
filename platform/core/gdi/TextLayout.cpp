#include "TextLayout.h"

#include "SizedFont.h"

namespace platform {
namespace {

// A character of the text after prefix processing, marked when a single '&' stood before it.
struct Mark {
    char16_t c;
    bool underlined;
};

std::vector<Mark> stripPrefixes(const char16_t* text, size_t length, bool keepAmpersands) {
    std::vector<Mark> marks;
    marks.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        if (keepAmpersands || text[i] != u'&') {
            marks.push_back({text[i], false});
            continue;
        }
        if (++i == length)
            break;
        // "&&" stands for one ampersand; '&' before any other character underlines it.
        marks.push_back({text[i], text[i] != u'&'});
    }
    return marks;
}

TextLine makeLine(SizedFont& font, const std::vector<Mark>& marks, size_t begin, size_t end) {
    TextLine line;
    for (size_t i = begin; i < end; ++i) {
        if (marks[i].underlined)
            line.underlined = int(line.text.size());
        line.text.push_back(marks[i].c);
    }
    line.width = font.measure(line.text.data(), line.text.size());
    return line;
}

bool isSpace(char16_t c) {
    return c == u' ';
}

// Greedy wrapping of marks[begin, end): break after the last space that fits; a word wider than the whole
// line is broken between characters so none of it is lost.
void wrapParagraph(SizedFont& font, const std::vector<Mark>& marks, size_t begin, size_t end, int maxWidth,
                   std::vector<TextLine>& lines) {
    while (true) {
        size_t lineEnd = begin;
        size_t lastBreak = begin; // end of the text before the last space seen
        bool sawSpace = false;
        int width = 0;
        while (lineEnd < end) {
            int advance = font.advance(marks[lineEnd].c);
            if (width + advance > maxWidth && !isSpace(marks[lineEnd].c) && lineEnd > begin)
                break;
            if (isSpace(marks[lineEnd].c)) {
                lastBreak = lineEnd;
                sawSpace = true;
            }
            width += advance;
            ++lineEnd;
        }
        if (lineEnd == end) {
            lines.push_back(makeLine(font, marks, begin, end));
            return;
        }
        size_t next = lineEnd;
        if (sawSpace) {
            lineEnd = lastBreak;
            next = lastBreak;
        }
        while (lineEnd > begin && isSpace(marks[lineEnd - 1].c))
            --lineEnd;
        lines.push_back(makeLine(font, marks, begin, lineEnd));
        while (next < end && isSpace(marks[next].c))
            ++next;
        if (next == end)
            return;
        begin = next;
    }
}

} // namespace

std::vector<TextLine> layoutText(SizedFont& font, const char16_t* text, size_t length, UINT format,
                                 int maxWidth) {
    const std::vector<Mark> marks = stripPrefixes(text, length, format & DT_NOPREFIX);
    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(makeLine(font, marks, 0, marks.size()));
        return lines;
    }
    size_t begin = 0;
    for (size_t i = 0; i <= marks.size(); ++i) {
        if (i < marks.size() && marks[i].c != u'\n')
            continue;
        size_t end = i;
        if (end > begin && marks[end - 1].c == u'\r')
            --end;
        if (format & DT_WORDBREAK)
            wrapParagraph(font, marks, begin, end, maxWidth, lines);
        else
            lines.push_back(makeLine(font, marks, begin, end));
        begin = i + 1;
    }
    return lines;
}

} // namespace platform
