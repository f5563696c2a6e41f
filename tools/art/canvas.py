"""Drawing helpers shared by the screen pictures: lettering, supersampled shapes, BMP output."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

_HERE = os.path.dirname(os.path.abspath(__file__))
for _path in (_HERE, os.path.dirname(_HERE)):
    if _path not in sys.path:
        sys.path.insert(0, _path)
from bmp import encode_bmp  # noqa: E402
import pixelfont  # noqa: E402

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SUPERSAMPLE = 4


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def letters(img, text, x, y, top, bottom=None, style="small", outline=None, shadow=None,
            spacing=None):
    """Blocky lettering at (x, y): a top-to-bottom gradient fill, with an optional one-pixel
    outline and a drop shadow one pixel down and right."""
    mask = pixelfont.text_mask(text, style, spacing)
    h = len(mask)
    w = len(mask[0])
    bottom = bottom or top
    px = img.load()

    def inside(mx, my):
        return 0 <= my < h and 0 <= mx < w and mask[my][mx]

    if shadow:
        for my in range(h + 1):
            for mx in range(w + 1):
                if inside(mx - 1, my - 1) and not inside(mx, my):
                    px[x + mx, y + my] = shadow
    if outline:
        for my in range(-1, h + 1):
            for mx in range(-1, w + 1):
                if inside(mx, my):
                    continue
                if any(inside(mx + dx, my + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    px[x + mx, y + my] = outline
    for my in range(h):
        colour = lerp(top, bottom, my / max(1, h - 1))
        for mx in range(w):
            if mask[my][mx]:
                px[x + mx, y + my] = colour
    return w, h


def letters_size(text, style="small", spacing=None):
    mask = pixelfont.text_mask(text, style, spacing)
    return len(mask[0]), len(mask)


def centred_letters(img, text, box, top, bottom=None, style="small", outline=None, shadow=None,
                    spacing=None):
    """Lettering centred in box (x, y, w, h); an outline or shadow spreads one pixel beyond it."""
    w, h = letters_size(text, style, spacing)
    bx, by, bw, bh = box
    x = bx + (bw - w) // 2
    y = by + (bh - h) // 2
    letters(img, text, x, y, top, bottom, style, outline, shadow, spacing)
    return x, y, w, h


class Supersampled:
    """A canvas drawn at SUPERSAMPLE times the size and shrunk, for smooth edges on shapes.
    Coordinates passed to its methods are in final pixels (floats allowed)."""

    def __init__(self, size, background):
        self.size = size
        self.image = Image.new("RGB", (size[0] * SUPERSAMPLE, size[1] * SUPERSAMPLE), background)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def s(values):
        return [v * SUPERSAMPLE for v in values]

    def ellipse(self, box, fill=None, outline=None, width=0):
        self.draw.ellipse(self.s(box), fill=fill, outline=outline, width=round(width * SUPERSAMPLE))

    def pieslice(self, box, start, end, fill):
        self.draw.pieslice(self.s(box), start, end, fill=fill)

    def polygon(self, points, fill=None, outline=None, width=0):
        pts = [tuple(self.s(p)) for p in points]
        self.draw.polygon(pts, fill=fill)
        if outline and width:
            self.draw.line(pts + [pts[0]], fill=outline, width=round(width * SUPERSAMPLE), joint="curve")

    def rect(self, box, fill=None, outline=None, width=0, radius=0):
        self.draw.rounded_rectangle(self.s(box), radius=radius * SUPERSAMPLE, fill=fill,
                                    outline=outline, width=round(width * SUPERSAMPLE))

    def line(self, points, fill, width):
        self.draw.line([tuple(self.s(p)) for p in points], fill=fill, width=round(width * SUPERSAMPLE),
                       joint="curve")

    @staticmethod
    def face(name, size):
        """A font for this canvas, `size` in final pixels."""
        return font(name, round(size * SUPERSAMPLE))

    @staticmethod
    def text_box(text, face):
        """Bounding box of text drawn at (0, 0), in final pixels."""
        return [v / SUPERSAMPLE for v in face.getbbox(text)]

    def text(self, xy, text, face, fill, stroke=0, stroke_fill=None, anchor="la"):
        """face: from Supersampled.face."""
        self.draw.text(tuple(self.s(xy)), text, font=face, fill=fill, anchor=anchor,
                       stroke_width=round(stroke * SUPERSAMPLE), stroke_fill=stroke_fill)

    def result(self):
        # A box filter: pixels untouched by any shape keep their exact background colour.
        return self.image.reduce(SUPERSAMPLE)


def quantise(img, keep):
    """At most 256 colours, keeping the colours in `keep` exact (backgrounds other art must match)."""
    if len(img.getcolors(1 << 24)) <= 256:
        return img
    adaptive = img.quantize(colors=256 - len(keep), method=Image.Quantize.MEDIANCUT,
                            dither=Image.Dither.NONE)
    palette = adaptive.getpalette()[:3 * (256 - len(keep))]
    for c in keep:
        palette += list(c)
    holder = Image.new("P", (1, 1))
    holder.putpalette(palette)
    return img.quantize(palette=holder, dither=Image.Dither.NONE).convert("RGB")


def to_bmp(img, bpp, keep=()):
    if bpp == 8:
        img = quantise(img.convert("RGB"), keep)
    if bpp == 1:
        img = img.convert("RGB")
    width, height = img.size
    data = list(img.convert("RGB").getdata())
    rows = [data[y * width:(y + 1) * width] for y in range(height)]
    return encode_bmp(rows, bpp)
