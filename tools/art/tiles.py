"""Draws the maze tiles: four sets of sixteen wall pieces, two gates and an energizer, plus the
shared dot, floor and plain square.

A wall piece is a band through the middle of its 12x12 cell with an arm to every side whose
neighbour is wall-like. Sides without an arm keep two pixels of floor, because the 16x16 open-cell
tiles and the actors paint their 2-pixel ring over the neighbouring cells. Each set's look comes
from its style below: band width, corner radius and how the band's depth is coloured.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(Path(__file__).resolve().parent))

import bmp  # noqa: E402
from palette import FLOOR, colour  # noqa: E402

CELL = 12
TILE = 16
RING = 2
SUPERSAMPLE = 4
SET_BASES = (150, 170, 190, 210)
DOT_ID = 130
FLOOR_ID = 140
SQUARE_ID = 149
SQUARE_SIZE = 10
GATE_H, GATE_V, ENERGIZER = 16, 17, 18

LEFT, RIGHT, UP, DOWN = 1, 2, 4, 8
# Piece offset -> neighbour mask, as the maze names its pieces.
PIECE_MASKS = (3, 12, 15, 0, 13, 14, 7, 11, 1, 2, 4, 8, 5, 6, 9, 10)

# depth: colours from the band's edge inwards (the last repeats); bevel: edge colours facing
# up/left and down/right, replacing depth 1 there.
STYLES = (
    {  # neon tubes: a bright outline around a dark glassy core
        "width": 8, "radius": 3.5,
        "depth": [(40, 120, 255), (10, 24, 80), (6, 12, 44)],
        "bevel": None, "core": None,
        "gate": (255, 170, 210), "gate_edge": (170, 80, 130),
        "energizer": (255, 220, 200), "energizer_glow": (200, 120, 110),
    },
    {  # candy ribbons: rounded, glossy pink
        "width": 6, "radius": 3.0,
        "depth": [(216, 56, 140), (236, 96, 170)],
        "bevel": ((255, 186, 222), (132, 20, 84)), "core": None,
        "gate": (170, 240, 255), "gate_edge": (70, 160, 200),
        "energizer": (255, 240, 160), "energizer_glow": (230, 150, 60),
    },
    {  # garden pipes: thin green tubes with a lit centre
        "width": 4, "radius": 2.0,
        "depth": [(18, 112, 48), (110, 226, 110)],
        "bevel": ((70, 190, 80), (10, 70, 30)), "core": None,
        "gate": (255, 230, 90), "gate_edge": (190, 140, 20),
        "energizer": (200, 255, 200), "energizer_glow": (60, 170, 80),
    },
    {  # sandstone blocks: square, chunky and bevelled
        "width": 8, "radius": 1.0,
        "depth": [(206, 128, 44), (222, 150, 60), (214, 138, 50)],
        "bevel": ((255, 214, 130), (128, 64, 14)), "core": (186, 110, 36),
        "gate": (120, 230, 255), "gate_edge": (40, 130, 190),
        "energizer": (255, 250, 210), "energizer_glow": (220, 170, 70),
    },
)


def _in_rounded_box(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def _band_shape(mask, style):
    """Which pixels of the 12x12 cell the wall band covers."""
    width, radius = style["width"], style["radius"]
    lo = (CELL - width) / 2
    hi = lo + width
    mid = CELL / 2
    arms = []
    if mask & LEFT:
        arms.append((0, lo, mid, hi))
    if mask & RIGHT:
        arms.append((mid, lo, CELL, hi))
    if mask & UP:
        arms.append((lo, 0, hi, mid))
    if mask & DOWN:
        arms.append((lo, mid, hi, CELL))
    inside = [[False] * CELL for _ in range(CELL)]
    half = SUPERSAMPLE * SUPERSAMPLE / 2
    for y in range(CELL):
        for x in range(CELL):
            hits = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    px = x + (sx + 0.5) / SUPERSAMPLE
                    py = y + (sy + 0.5) / SUPERSAMPLE
                    if _in_rounded_box(px, py, lo, lo, hi, hi, radius) or any(
                            a[0] <= px <= a[2] and a[1] <= py <= a[3] for a in arms):
                        hits += 1
            inside[y][x] = hits >= half
    return inside


def _wall_rows(mask, style):
    inside = _band_shape(mask, style)

    def solid(x, y):
        # Beyond a joined side the band goes on in the neighbour, so it has no edge there.
        if x < 0 and mask & LEFT or x >= CELL and mask & RIGHT:
            x = min(max(x, 0), CELL - 1)
        if y < 0 and mask & UP or y >= CELL and mask & DOWN:
            y = min(max(y, 0), CELL - 1)
        return 0 <= x < CELL and 0 <= y < CELL and inside[y][x]

    depth = [[0] * CELL for _ in range(CELL)]
    frontier = []
    for y in range(CELL):
        for x in range(CELL):
            if inside[y][x] and not all(solid(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                depth[y][x] = 1
                frontier.append((x, y))
    level = 1
    while frontier:
        level += 1
        nxt = []
        for x, y in frontier:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < CELL and 0 <= ny < CELL and inside[ny][nx] and depth[ny][nx] == 0:
                    depth[ny][nx] = level
                    nxt.append((nx, ny))
        frontier = nxt

    rows = [[FLOOR] * CELL for _ in range(CELL)]
    shades = style["depth"]
    for y in range(CELL):
        for x in range(CELL):
            d = depth[y][x]
            if not d:
                continue
            c = shades[min(d, len(shades)) - 1]
            if d == 1 and style["bevel"]:
                lit = not solid(x, y - 1) or not solid(x - 1, y)
                dark = not solid(x, y + 1) or not solid(x + 1, y)
                if lit and not dark:
                    c = style["bevel"][0]
                elif dark and not lit:
                    c = style["bevel"][1]
            rows[y][x] = c
    _draw_core(rows, mask, style, depth)
    return rows


def _draw_core(rows, mask, style, depth):
    """A thin line along the middle of the band, for the sets that have one."""
    core = style["core"]
    if not core:
        return
    a, b = CELL // 2 - 1, CELL // 2
    spans = [(a, b)]
    for side, span in ((LEFT, (0, a)), (RIGHT, (b, CELL - 1)), (UP, (0, a)), (DOWN, (b, CELL - 1))):
        if mask & side:
            for t in range(span[0], span[1] + 1):
                for u in (a, b):
                    x, y = (t, u) if side in (LEFT, RIGHT) else (u, t)
                    if depth[y][x] >= 3:
                        rows[y][x] = core
    for x in spans[0]:
        for y in spans[0]:
            if depth[y][x] >= 3:
                rows[y][x] = core


def _open_tile():
    return [[FLOOR] * TILE for _ in range(TILE)]


def _gate_rows(style, vertical):
    rows = _open_tile()
    piece = _wall_rows(UP | DOWN if vertical else LEFT | RIGHT, style)
    # The ring on the two joined sides continues the neighbours' band.
    for t in range(CELL):
        for r in range(RING):
            if vertical:
                rows[r][RING + t] = piece[CELL - RING + r][t]
                rows[TILE - RING + r][RING + t] = piece[r][t]
            else:
                rows[RING + t][r] = piece[t][CELL - RING + r]
                rows[RING + t][TILE - RING + r] = piece[t][r]
    lo = RING + CELL // 2 - 1
    for t in range(RING, TILE - RING):
        for k, c in ((lo - 1, style["gate_edge"]), (lo, style["gate"]), (lo + 1, style["gate"]),
                     (lo + 2, style["gate_edge"])):
            if vertical:
                rows[t][k] = c
            else:
                rows[k][t] = c
    return rows


def _disc(rows, centre, radius, fill):
    for y in range(TILE):
        for x in range(TILE):
            if (x + 0.5 - centre) ** 2 + (y + 0.5 - centre) ** 2 <= radius * radius:
                rows[y][x] = fill


def _energizer_rows(style):
    rows = _open_tile()
    _disc(rows, TILE / 2, 4.3, style["energizer_glow"])
    _disc(rows, TILE / 2, 3.4, style["energizer"])
    rows[6][6] = colour("white")
    rows[6][7] = colour("white")
    rows[7][6] = colour("white")
    return rows


def _dot_rows():
    rows = _open_tile()
    for y in (7, 8):
        for x in (7, 8):
            rows[y][x] = colour("dot")
    return rows


def tile_rows(rid):
    """The picture of one tile id as rows of RGB."""
    if rid == DOT_ID:
        return _dot_rows()
    if rid == FLOOR_ID:
        return _open_tile()
    if rid == SQUARE_ID:
        return [[STYLES[0]["depth"][0]] * SQUARE_SIZE for _ in range(SQUARE_SIZE)]
    for index, base in enumerate(SET_BASES):
        offset = rid - base
        style = STYLES[index]
        if 0 <= offset < len(PIECE_MASKS):
            return _wall_rows(PIECE_MASKS[offset], style)
        if offset in (GATE_H, GATE_V):
            return _gate_rows(style, offset == GATE_V)
        if offset == ENERGIZER:
            return _energizer_rows(style)
    raise ValueError(f"no tile {rid}")


def make(rtype, rid, params):
    if rtype != "BITMAP":
        raise ValueError(f"tiles make bitmaps, not {rtype}")
    return bmp.encode_bmp(tile_rows(rid))
