"""Builds the program icon from the player figure: a .ico file with a 16x16 and a 32x32 image of
256 colours. The floor around the figure becomes transparent, and a dark rim keeps the figure
readable on a light desktop.
"""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import sprites  # noqa: E402
from palette import FLOOR, colour  # noqa: E402

FIGURE_ID = 106  # the player facing right, mouth open
SIZES = (16, 32)
PALETTE_SIZE = 256
INFO_HEADER_SIZE = 40


def _enlarged(rows, factor):
    return [[c for c in row for _ in range(factor)] for row in rows for _ in range(factor)]


def _with_rim(rows):
    """Marks the transparent pixels next to the figure with a dark rim; None is transparent."""
    size = len(rows)
    out = [[None if c == FLOOR else c for c in row] for row in rows]
    rim = colour("nomlet_dark")
    for y in range(size):
        for x in range(size):
            if rows[y][x] != FLOOR:
                continue
            near = [rows[y + dy][x + dx] for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                    if 0 <= x + dx < size and 0 <= y + dy < size]
            if any(c != FLOOR for c in near):
                out[y][x] = rim
    return out


def image(size):
    rows = _enlarged(sprites.sprite_rows(FIGURE_ID), size // sprites.SPRITE)
    return _with_rim(rows)


def _dib(pixels):
    """One icon image: info header (height doubled for the mask), palette, colours, mask."""
    size = len(pixels)
    palette = [FLOOR]
    for row in pixels:
        for c in row:
            if c is not None and c not in palette:
                palette.append(c)
    index = {c: i for i, c in enumerate(palette)}
    colour_stride = (size + 3) // 4 * 4
    mask_stride = ((size + 31) // 32) * 4
    colours = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        colours += bytes(index[c] if c is not None else 0 for c in row) + bytes(colour_stride - size)
        bits = 0
        line = bytearray()
        for x, c in enumerate(row):
            bits = bits << 1 | (c is None)
            if x % 8 == 7:
                line.append(bits)
                bits = 0
        mask += line + bytes(mask_stride - len(line))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += bytes(4 * (PALETTE_SIZE - len(palette)))
    header = struct.pack("<IiiHHIIiiII", INFO_HEADER_SIZE, size, 2 * size, 1, 8, 0,
                         len(colours) + len(mask), 0, 0, PALETTE_SIZE, 0)
    return header + table + bytes(colours) + bytes(mask)


def icon_file():
    images = [_dib(image(size)) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, data in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(images)


def make(rtype, rid, params):
    if rtype != "ICON":
        raise ValueError(f"icon makes icons, not {rtype}")
    return icon_file()
