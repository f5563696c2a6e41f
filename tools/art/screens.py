"""The screen pictures: HUD digits and panels, banners, title scenes, buttons, titles and the
troubleshooter's pictures. Called by the resource compiler as make(type, id, params) -> bytes."""
import os
import sys

from PIL import Image

_HERE = os.path.dirname(os.path.abspath(__file__))
for _path in (_HERE, os.path.dirname(_HERE)):
    if _path not in sys.path:
        sys.path.insert(0, _path)
import figures  # noqa: E402
import tips  # noqa: E402
from canvas import Supersampled, centred_letters, letters, lerp, to_bmp  # noqa: E402

# Colours other pictures must match.
BLACK = (0, 0, 0)  # maze floor: banners, lives well
DARK_BLUE = (0, 0, 128)  # screen background of every menu-like screen
YELLOW_TOP, YELLOW_BOTTOM = (255, 250, 120), (255, 196, 0)
WHITE_TOP, WHITE_BOTTOM = (255, 255, 255), (200, 216, 255)
GREEN_TOP, GREEN_BOTTOM = (176, 255, 120), (0, 192, 48)
GREEN_OUTLINE = (0, 64, 16)
ORANGE_TOP, ORANGE_BOTTOM = (255, 220, 96), (255, 112, 0)
ORANGE_OUTLINE = (96, 24, 0)
LIGHT_BLUE_TOP, LIGHT_BLUE_BOTTOM = (200, 236, 255), (96, 168, 255)
SHADOW_ON_BLUE = (0, 0, 56)
PANEL = (16, 24, 104)
PANEL_LIGHT = (72, 104, 200)
PANEL_DARK = (4, 8, 56)
BOX_RIM = (96, 160, 255)
DIGIT_TOP, DIGIT_BOTTOM = (255, 255, 160), (255, 176, 0)

DIGIT_SIZE = 12
MAIN_BUTTON_WORDS = {1000: "start", 1001: "options", 1002: "records", 1003: "about", 1004: "exit"}
SMALL_BUTTON_WORDS = {1005: "ok", 1006: "clear"}
PRESSED_OFFSET = 10
TITLE_WORDS = {1060: "records table", 1070: "about", 1074: "victory"}
BANNERS = {1100: "GAME OVER", 1101: "PAUSE", 1102: "READY? GO!"}
BANNER_SIZES = {1100: (105, 15), 1101: (53, 15), 1102: (106, 15)}


def new(size, colour):
    return Image.new("RGB", size, colour)


def digit(n):
    img = new((DIGIT_SIZE, DIGIT_SIZE), BLACK)
    centred_letters(img, str(n), (0, 0, DIGIT_SIZE, DIGIT_SIZE), DIGIT_TOP, DIGIT_BOTTOM)
    return img


def _bar(img):
    """The navy bar both panels sit on, lit from above."""
    w, h = img.size
    for x in range(w):
        img.putpixel((x, 0), PANEL_LIGHT)
        img.putpixel((x, h - 1), PANEL_DARK)


def _box(img, left, top, right, bottom):
    """A black well with a light rim; the rim's corners are cut for a rounded look."""
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            corner = x in (left, right) and y in (top, bottom)
            img.putpixel((x, y), PANEL if corner else BOX_RIM if edge else BLACK)


def top_panel():
    img = new((240, 20), PANEL)
    _bar(img)
    # Digits fill x 5-81 and 158-234 on rows 5-16; a landscape screen shifts the best score one
    # pixel right, so the wells leave slack.
    _box(img, 2, 3, 85, 18)
    _box(img, 155, 3, 237, 18)
    letters(img, "HI", 90, 6, YELLOW_TOP, YELLOW_BOTTOM, shadow=PANEL_DARK)
    letters(img, "SC", 133, 6, YELLOW_TOP, YELLOW_BOTTOM, shadow=PANEL_DARK)
    for x in (114, 119, 124):
        for dy in (0, 1):
            img.putpixel((x, 10 + dy), figures.DOT)
            img.putpixel((x + 1, 10 + dy), figures.DOT)
    return img


def bottom_panel():
    img = new((240, 19), PANEL)
    _bar(img)
    # Spare lives are drawn opaque on the maze floor colour at x 6-85 (on landscape screens two
    # pixels further right and a row higher, where the icons' own black ring covers the rim).
    _box(img, 3, 0, 90, 18)
    _box(img, 103, 1, 133, 17)
    _box(img, 154, 0, 238, 18)
    return img


def banner(rid):
    img = new(BANNER_SIZES[rid], BLACK)
    w, h = img.size
    centred_letters(img, BANNERS[rid], (0, 0, w, h), GREEN_TOP, GREEN_BOTTOM, outline=GREEN_OUTLINE)
    return img


def win_banner():
    img = new((122, 23), BLACK)
    centred_letters(img, "YOU WIN!", (0, 0, 122, 23), ORANGE_TOP, ORANGE_BOTTOM, style="large",
                    outline=ORANGE_OUTLINE)
    return img


def _marks(img, y, size, inset, colour):
    w = img.size[0]
    for x0 in (inset, w - inset - size):
        for yy in range(y, y + size):
            for xx in range(x0, x0 + size):
                img.putpixel((xx, yy), colour)


def button(word, size, style, pressed):
    img = new(size, DARK_BLUE)
    top, bottom = (WHITE_TOP, WHITE_BOTTOM) if pressed else (YELLOW_TOP, YELLOW_BOTTOM)
    shift = 1 if pressed else 0
    w, h = size
    centred_letters(img, word, (shift, shift, w, h), top, bottom, style=style,
                    shadow=None if pressed else SHADOW_ON_BLUE)
    mark = 6 if style == "large" else 4
    _marks(img, (h - mark) // 2 + shift, mark, 10 if style == "large" else 5, bottom)
    return img


def title(word):
    img = new((160, 20), DARK_BLUE)
    x, _, w, _ = centred_letters(img, word, (0, 0, 160, 20), LIGHT_BLUE_TOP, LIGHT_BLUE_BOTTOM,
                                 shadow=SHADOW_ON_BLUE)
    for x0, x1 in ((4, x - 6), (x + w + 5, 155)):
        for xx in range(x0, x1 + 1):
            img.putpixel((xx, 9), LIGHT_BLUE_BOTTOM)
            img.putpixel((xx, 10), SHADOW_ON_BLUE)
    return img


def logo(canvas, cx, top, size):
    """The game's name: warm lettering in a dark rim with a drop shadow, and a red badge '2'.
    _shade_logo then gives the lettering its gradient."""
    face = canvas.face("DejaVuSans-Bold.ttf", size)
    x0, y0, x1, y1 = canvas.text_box("NOMLET", face)
    width = x1 - x0
    badge = size * 0.78
    total = width + size * 0.2 + badge
    left = cx - total / 2
    canvas.text((left + size * 0.06, top + size * 0.08), "NOMLET", face, fill=(0, 0, 0), stroke=size * 0.12,
                stroke_fill=(0, 0, 0))
    canvas.text((left, top), "NOMLET", face, fill=(255, 214, 0), stroke=size * 0.09,
                stroke_fill=(128, 32, 0))
    bx = left + width + size * 0.2 + badge / 2
    by = top + (y0 + y1) / 2
    canvas.ellipse((bx - badge / 2 - 1.5, by - badge / 2 - 1.5, bx + badge / 2 + 1.5, by + badge / 2 + 1.5),
                   fill=(128, 32, 0))
    canvas.ellipse((bx - badge / 2, by - badge / 2, bx + badge / 2, by + badge / 2), fill=(224, 32, 32))
    canvas.ellipse((bx - badge * 0.32, by - badge * 0.4, bx + badge * 0.1, by - badge * 0.12),
                   fill=(248, 120, 110))
    canvas.text((bx, by), "2", canvas.face("DejaVuSans-Bold.ttf", badge * 0.85), fill=(255, 255, 255),
                anchor="mm")


def _shade_logo(img, box):
    """Vertical gradient over the yellow letters: pale at the top, orange at the foot."""
    x0, y0, x1, y1 = box
    px = img.load()
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        tint = lerp((255, 250, 150), (255, 150, 0), t)
        for x in range(x0, x1):
            r, g, b = px[x, y]
            if r > 200 and g > 150 and b < 90:  # the yellow fill, not rim or badge
                strength = min(1.0, (g - 150) / 64)
                px[x, y] = lerp((r, g, b), tint, strength)


def splash():
    w, h = 240, 272
    c = Supersampled((w, h), BLACK)
    # A slice of maze: two long walls with a corridor between, pillars above and below.
    for box in ((-10, 118, 250, 130), (-10, 176, 250, 188)):
        figures.wall(c, box, radius=5)
    for x in (8, 68, 128, 188):
        figures.wall(c, (x, 92, x + 44, 104), radius=5)
        figures.wall(c, (x, 202, x + 44, 214), radius=5)
    for x in range(20, 240, 12):
        if x < 150:
            continue
        figures.dot(c, x, 153)
    for x in range(14, 240, 12):
        figures.dot(c, x, 111)
        figures.dot(c, x, 195)
    figures.energizer(c, 226, 153)
    figures.player(c, 132, 153, 13, mouth=70, facing=0)
    colours = (figures.GHOST_RED, figures.GHOST_GREEN, figures.GHOST_MAGENTA, figures.GHOST_BLUE)
    for i, colour in enumerate(colours):
        figures.ghost(c, 4 + i * 25, 141, 21, colour, look=(1, 0), wave=i % 2)
    logo(c, 120, 24, 40)
    img = c.result()
    _shade_logo(img, (0, 20, 240, 80))
    centred_letters(img, "zad azudava presents", (0, 4, 240, 12), (150, 170, 210), (110, 130, 180))
    centred_letters(img, "episode ii", (0, 74, 240, 12), (255, 170, 120), (232, 64, 40))
    centred_letters(img, "tap to start", (0, 230, 240, 14), WHITE_TOP, WHITE_BOTTOM)
    centred_letters(img, "2004 zad azudava", (0, 250, 240, 12), (110, 120, 160), (80, 90, 140))
    return img


def title_banner():
    w, h = 240, 60
    c = Supersampled((w, h), DARK_BLUE)
    for box in ((-10, 2, 250, 8), (-10, 52, 250, 58)):
        figures.wall(c, box, radius=3)
    for x in range(44, 66, 7):
        figures.dot(c, x, 31, 1.4)
    figures.player(c, 25, 32, 13, mouth=64, facing=0, background=DARK_BLUE)
    logo(c, 150, 14, 28)
    img = c.result()
    _shade_logo(img, (60, 8, 240, 52))
    return img


def make(rtype, rid, params):
    if rtype != "BITMAP":
        raise ValueError(f"screens: no {rtype} {rid}")
    picture, bpp = picture_for(rid)
    return to_bmp(picture, bpp, keep=(BLACK, DARK_BLUE))


def picture_for(rid):
    """(PIL image, bits per pixel) of a picture id."""
    if 3000 <= rid <= 3009:
        return digit(rid - 3000), 24
    if rid == 1949:
        return top_panel(), 24
    if rid == 1948:
        return bottom_panel(), 24
    if rid in BANNERS:
        return banner(rid), 24
    if rid == 1103:
        return win_banner(), 24
    if rid == 1947:
        return splash(), 8
    if rid == 1051:
        return title_banner(), 8
    if rid in MAIN_BUTTON_WORDS or rid - PRESSED_OFFSET in MAIN_BUTTON_WORDS:
        pressed = rid not in MAIN_BUTTON_WORDS
        return button(MAIN_BUTTON_WORDS[rid - PRESSED_OFFSET * pressed], (180, 30), "large", pressed), 24
    if rid in SMALL_BUTTON_WORDS or rid - PRESSED_OFFSET in SMALL_BUTTON_WORDS:
        pressed = rid not in SMALL_BUTTON_WORDS
        return button(SMALL_BUTTON_WORDS[rid - PRESSED_OFFSET * pressed], (90, 25), "medium", pressed), 8
    if rid in TITLE_WORDS:
        return title(TITLE_WORDS[rid]), 8 if rid == 1060 else 24
    if rid in tips.PICTURES:
        return tips.picture(rid)
    raise ValueError(f"screens: no picture {rid}")


IDS = ([3000 + n for n in range(10)] + [1949, 1948, 1100, 1101, 1102, 1103, 1947, 1051]
       + sorted(MAIN_BUTTON_WORDS) + [i + PRESSED_OFFSET for i in sorted(MAIN_BUTTON_WORDS)]
       + [1005, 1015, 1006, 1016] + sorted(TITLE_WORDS) + sorted(tips.PICTURES))

if __name__ == "__main__":
    # Writes every picture as PNG at 3x into the folder given, for a quick look.
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for rid in IDS:
        picture, _ = picture_for(rid)
        picture.resize((picture.size[0] * 3, picture.size[1] * 3), Image.NEAREST).save(
            os.path.join(out, f"{rid}.png"))
