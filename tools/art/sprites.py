"""Draws the actors: the player, the ghosts, the bonus items and the points pop-ups.

The pixel art lives in resources/art/sprites/*.art as text with named colours:

    colour C NAME [shade=NAME] [light=NAME] [edge=yes]   a character and its palette colour;
                                               an edge colour shades its neighbours as floor does
    picture NAME WxH [key=value ...]           then H rows of W characters
    glyph C                                    a digit of the pop-up font, rows until a blank line

Each figure is drawn once; the directions, frames and colours are derived here. A 16x16 actor keeps
a 2-pixel ring of floor, because it is drawn two pixels up and left of its cell and covers the
neighbours' edges; the 14x14 pictures are the top-left of such a 16x16 picture.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(Path(__file__).resolve().parent))

import bmp  # noqa: E402
from palette import FLOOR, colour  # noqa: E402

ART_DIR = Path(__file__).resolve().parent.parent.parent / "resources" / "art" / "sprites"
SPRITE = 16
SMALL = 14
RING = 2

PLAYER_FRAMES = {  # id -> (direction, walk frame)
    103: ("left", 1), 104: ("left", 0), 105: ("right", 1), 106: ("right", 0),
    107: ("down", 1), 108: ("down", 0), 109: ("up", 1), 110: ("up", 0),
}
LIFE_ID = 111
DEATH_FIRST, DEATH_LAST = 115, 122
GHOST_COLOURS = ("red", "green", "magenta", "blue")
GHOST_FIRST = 400
SCARED_ID, SCARED_BLINK_ID = 410, 412
EYES_FIRST = 420
BONUS_FIRST, BONUS_KINDS = 450, 15
POINTS_FIRST = 480
POINTS = ("200", "400", "800", "1600")
# Kinds no level uses share the pictures of those that do.
BONUS_STAND_INS = {7: 0, 8: 1, 9: 2, 10: 3, 11: 4, 12: 5, 13: 6}


class Art:
    """One .art file: its colours, pictures and glyphs."""

    def __init__(self, path):
        self.colours = {}
        self.pictures = {}
        self.glyphs = {}
        lines = path.read_text().splitlines()
        i = 0
        while i < len(lines):
            words = lines[i].split()
            i += 1
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "colour":
                self.colours[words[1]] = (words[2], dict(w.split("=") for w in words[3:]))
            elif words[0] == "picture":
                width, height = (int(n) for n in words[2].split("x"))
                rows = lines[i:i + height]
                i += height
                if any(len(r) != width for r in rows):
                    raise ValueError(f"{path.name}: picture {words[1]} is not {width}x{height}")
                self.pictures[words[1]] = (rows, dict(w.split("=") for w in words[3:]))
            elif words[0] == "glyph":
                rows = []
                while i < len(lines) and lines[i].strip():
                    rows.append(lines[i])
                    i += 1
                self.glyphs[words[1]] = rows
            else:
                raise ValueError(f"{path.name}: cannot read {lines[i - 1]!r}")

    def paint(self, rows, recolour=None):
        """Characters to RGB; shaded colours are lit or shaded by the floor around them."""
        recolour = recolour or {}
        height, width = len(rows), len(rows[0])

        def open_at(x, y):
            if not (0 <= x < width and 0 <= y < height) or rows[y][x] == ".":
                return True
            return "edge" in self.colours[rows[y][x]][1]

        out = []
        for y, row in enumerate(rows):
            line = []
            for x, ch in enumerate(row):
                name, shading = self.colours[ch]
                name = recolour.get(name, name)
                lit = open_at(x, y - 1) or open_at(x - 1, y)
                dark = open_at(x, y + 1) or open_at(x + 1, y)
                if open_at(x, y):
                    pass
                elif dark and not lit and "shade" in shading:
                    name = recolour.get(shading["shade"], shading["shade"])
                elif lit and not dark and "light" in shading:
                    name = recolour.get(shading["light"], shading["light"])
                line.append(colour(name))
            out.append(line)
        return out


_art = {}


def art(name):
    if name not in _art:
        _art[name] = Art(ART_DIR / f"{name}.art")
    return _art[name]


def mirror(rows):
    return [row[::-1] for row in rows]


def flip(rows):
    return rows[::-1]


def turn(rows):
    """A quarter turn clockwise."""
    return ["".join(row[x] for row in reversed(rows)) for x in range(len(rows[0]))]


def framed(rows, size=SPRITE):
    """A figure centred on a floor square of the given size."""
    out = [[FLOOR] * size for _ in range(size)]
    top = (size - len(rows)) // 2
    left = (size - len(rows[0])) // 2
    for y, row in enumerate(rows):
        out[top + y][left:left + len(row)] = row
    return out


def top_left(rows, size):
    return [row[:size] for row in rows[:size]]


# ---- the player ----

def _facing(figure, direction):
    if direction == "left":
        return figure
    if direction == "right":
        return mirror(figure)
    up = turn(figure)
    return up if direction == "up" else flip(up)


def player_rows(rid):
    player = art("player")
    if rid == LIFE_ID:
        return framed(player.paint(mirror(player.pictures["life"][0])))
    if DEATH_FIRST <= rid <= DEATH_LAST:
        # A clockwise spin from facing up, one eighth of a turn a frame.
        step = rid - DEATH_FIRST
        figure = player.pictures["diagonal" if step % 2 else "open"][0]
        for _ in range((step // 2 + 1) % 4):
            figure = turn(figure)
        return framed(player.paint(figure))
    direction, frame = PLAYER_FRAMES[rid]
    figure = player.pictures["open" if frame == 0 else "shut"][0]
    return framed(player.paint(_facing(figure, direction)))


# ---- the ghosts ----

def _ghost_recolour(body):
    return {"red": body, "red_shade": f"{body}_shade", "red_light": f"{body}_light"}


def ghost_rows(rid):
    ghosts = art("ghosts")
    if GHOST_FIRST <= rid < GHOST_FIRST + 2 * len(GHOST_COLOURS):
        body = GHOST_COLOURS[(rid - GHOST_FIRST) // 2]
        figure = ghosts.pictures[f"ghost{(rid - GHOST_FIRST) % 2}"][0]
        return framed(ghosts.paint(figure, _ghost_recolour(body)))
    if SCARED_ID <= rid <= SCARED_BLINK_ID:
        figure = ghosts.pictures["scared0" if rid == SCARED_ID else "scared1"][0]
        recolour = _ghost_recolour("cyan")
        if rid == SCARED_BLINK_ID:
            recolour = dict(_ghost_recolour("pale"), frightface="red")
        return framed(ghosts.paint(figure, recolour))
    if rid in (EYES_FIRST, EYES_FIRST + 1):
        figure = ghosts.pictures[f"eyes{rid - EYES_FIRST}"][0]
        return top_left(framed(ghosts.paint(figure)), SMALL)
    raise ValueError(f"no ghost picture {rid}")


# ---- bonus items ----

def _bonus_picture(kind):
    bonus = art("bonus")
    kind = BONUS_STAND_INS.get(kind, kind)
    for rows, info in bonus.pictures.values():
        if int(info["kind"]) == kind:
            return bonus, rows, info
    raise ValueError(f"no bonus picture for kind {kind}")


def _sparkle(rows, x, y):
    """A small four-pointed glint centred on (x, y)."""
    rows[y][x] = colour("white")
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        if 0 <= x + dx < len(rows[0]) and 0 <= y + dy < len(rows):
            rows[y + dy][x + dx] = colour("highlight")


def bonus_rows(rid):
    kind, frame = divmod(rid - BONUS_FIRST, 2)
    bonus, figure, info = _bonus_picture(kind)
    rows = framed(bonus.paint(figure))
    if frame == 0:
        return rows
    gx, gy = (int(n) for n in info["glint"].split(","))
    _sparkle(rows, RING + gx, RING + gy)
    return top_left(rows, SMALL)


# ---- points ----

def points_rows(rid):
    glyphs = art("points").glyphs
    text = POINTS[rid - POINTS_FIRST]
    width = sum(len(glyphs[ch][0]) for ch in text) + len(text) - 1
    height = len(glyphs[text[0]])
    figure = [""] * height
    for i, ch in enumerate(text):
        for y in range(height):
            figure[y] += ("." if i else "") + glyphs[ch][y]
    assert len(figure[0]) == width
    return framed(art("points").paint(figure))


def sprite_rows(rid):
    if rid in PLAYER_FRAMES or rid == LIFE_ID or DEATH_FIRST <= rid <= DEATH_LAST:
        return player_rows(rid)
    if BONUS_FIRST <= rid < BONUS_FIRST + 2 * BONUS_KINDS:
        return bonus_rows(rid)
    if POINTS_FIRST <= rid < POINTS_FIRST + len(POINTS):
        return points_rows(rid)
    return ghost_rows(rid)


def make(rtype, rid, params):
    if rtype != "BITMAP":
        raise ValueError(f"sprites make bitmaps, not {rtype}")
    return bmp.encode_bmp(sprite_rows(rid))
