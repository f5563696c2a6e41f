/*
 * Renders one run of UTF-16 text into a device context's target surface using the selected font's
 * sized face. drawTextRun measures the run, maps its cell and the optional clip into surface
 * coordinates, and builds one-pixel rectangles for the font's underline, its strike-out and a
 * prefix underline. For each clip piece that forEachClipped supplies, it fills the opaque
 * background, blends each glyph's coverage against the baseline and fills those rectangles. The
 * width it returns comes from measure, whether or not anything is drawn. selectedFont resolves the
 * DC's selected font object and rejects one without a face.
 */
#include "TextRenderer.h"

#include "DeviceContext.h"
#include "GdiObjects.h"
#include "Rasteriser.h"
#include "SizedFont.h"

#include <climits>

namespace platform {
namespace {

// Stands in for the clip when none is given; the halved limits leave headroom so adding an offset
// in toSurface stays within int.
constexpr RECT kEverywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// A one-pixel line under or through part of the run, in surface coordinates.
RECT lineAcross(int left, int right, int y) {
    return {left, y, right, y + 1};
}

} // namespace

FontObject* selectedFont(const DeviceContext& dc) {
    FontObject* font = findGdiObject<FontObject>(dc.selected(OBJ_FONT), GdiKind::Font);
    return font && font->face ? font : nullptr;
}

int drawTextRun(DeviceContext& dc, FontObject& font, const TextRun& run, const RECT* clip) {
    SizedFont& face = *font.face;
    const int width = face.measure(run.text, run.length);
    Surface* surface = dc.target();
    // With no target surface the run is only measured, and its width is still returned.
    if (!surface)
        return width;

    const uint32_t ink = rgbFromColorref(dc.textColour);
    const RECT limit = dc.toSurface(clip ? *clip : kEverywhere);
    const RECT cell = dc.toSurface(rectAt(run.x, run.y, 0, 0));
    const POINT at{cell.left, cell.top};
    // Glyphs and lines are placed relative to the baseline, which is the cell top plus the ascent;
    // a top of 10 with an ascent of 12 gives a baseline of 22.
    const int baseline = at.y + face.ascent();

    std::vector<RECT> lines;
    if (font.logFont.lfUnderline)
        lines.push_back(lineAcross(at.x, at.x + width, baseline + 1));
    if (font.logFont.lfStrikeOut)
        lines.push_back(lineAcross(at.x, at.x + width, baseline - face.ascent() / 3));
    // The prefix line starts at the measured width of the text before the marked character and
    // spans that character's advance; an index outside the run draws nothing.
    if (run.underlined >= 0 && size_t(run.underlined) < run.length) {
        int left = at.x + face.measure(run.text, size_t(run.underlined));
        lines.push_back(lineAcross(left, left + face.advance(run.text[run.underlined]), baseline + 1));
    }

    dc.forEachClipped(limit, [&](const RECT& part) {
        if (dc.backgroundMode == OPAQUE)
            surface->fill(intersect(part, {at.x, at.y, at.x + width, at.y + face.height()}),
                          rgbFromColorref(dc.backgroundColour));
        int penX = at.x;
        // The pen moves by each glyph's advance even when the glyph has no coverage, such as a
        // space.
        for (size_t i = 0; i < run.length; ++i) {
            const Glyph& g = face.glyph(run.text[i]);
            if (!g.coverage.empty())
                blendCoverage(*surface, part, penX + g.left, baseline - g.top, g.coverage.data(), g.width,
                              g.height, g.width, ink);
            penX += g.advance;
        }
        for (const RECT& line : lines)
            surface->fill(intersect(part, line), ink);
    });
    return width;
}

} // namespace platform
