#!/usr/bin/env python3
"""Draws the actor and maze artwork into PNG sheets for review (needs python3-pil).

    tools/art/preview.py OUT_DIR

Writes sheet.png (every picture of resources/art/sprites.manifest, enlarged, with its id) and
maze-<base>.png (level 1 laid out with each tile set the way the game draws it: walls 12x12 in
their cell, every other cell and the actors 16x16 two pixels up and left, column by column).
"""
import importlib
import sys
from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import bmp  # noqa: E402

MANIFEST = HERE.parent.parent / "resources" / "art" / "sprites.manifest"
SCALE = 4
SHEET_BG = (0, 0, 128)
SET_BASES = (150, 170, 190, 210)
LEVEL_1 = """\
XXXXXXXXXXXXXXXXXXXX
X........XX........X
XoXX.XXX.XX.XXX.XXoX
X..................X
X.XX.X.XXXXXX.X.XX.X
X....X...XX...X....X
XXXX.XXX.XX.XXX.XXXX
XXXX.X________X.XXXX
____.__XX==XX__.____
XXXX.X_X__G_X_X.XXXX
XXXX.X_XXXXXX_X.XXXX
X....____B_____....X
X.XX.XX_XXXX_XX.XX.X
Xo.X......P.....X.oX
XX.X.X.XXXXXX.X.X.XX
X....X...XX...X....X
X.XXXXXX.XX.XXXXXX.X
X..................X
XXXXXXXXXXXXXXXXXXXX"""


def load_entries():
    entries = []
    for line in MANIFEST.read_text().splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        params = dict(w.split("=", 1) for w in words[3:])
        entries.append((words[0], int(words[1]), words[2][1:], params))
    return entries


def generate(rtype, rid, module, params=None):
    return importlib.import_module(module.split("/")[-1]).make(rtype, rid, params or {})


def picture(data):
    width, height, rows = bmp.decode_bmp(data)
    img = Image.new("RGB", (width, height))
    img.putdata([c for row in rows for c in row])
    return img


def sheet(entries, out):
    pics = [(rid, picture(generate(t, rid, m, p))) for t, rid, m, p in entries if t == "BITMAP"]
    columns = 19
    cell = 16 * SCALE + 12
    rows = (len(pics) + columns - 1) // columns
    img = Image.new("RGB", (columns * cell + 8, rows * (cell + 12) + 8), SHEET_BG)
    draw = ImageDraw.Draw(img)
    for i, (rid, pic) in enumerate(pics):
        x = 8 + (i % columns) * cell
        y = 8 + (i // columns) * (cell + 12)
        img.paste(pic.resize((pic.width * SCALE, pic.height * SCALE), Image.NEAREST), (x, y))
        draw.text((x, y + 16 * SCALE + 2), str(rid), fill=(255, 255, 255))
    img.save(out / "sheet.png")


def wall_like(grid, x, y):
    return 0 <= y < len(grid) and 0 <= x < len(grid[0]) and grid[y][x] in "X="


def maze(base, modules, out):
    grid = LEVEL_1.splitlines()
    masks = (3, 12, 15, 0, 13, 14, 7, 11, 1, 2, 4, 8, 5, 6, 9, 10)
    img = Image.new("RGB", (240, 228), (0, 0, 0))
    tiles = {}

    def tile(rid):
        if rid not in tiles:
            tiles[rid] = picture(generate("BITMAP", rid, modules[rid]))
        return tiles[rid]

    for x in range(20):
        for y in range(19):
            c = grid[y][x]
            if c == "X":
                mask = (wall_like(grid, x - 1, y) | wall_like(grid, x + 1, y) << 1
                        | wall_like(grid, x, y - 1) << 2 | wall_like(grid, x, y + 1) << 3)
                img.paste(tile(base + masks.index(mask)), (x * 12, y * 12))
                continue
            rid = {".": 130, "o": base + 18}.get(c, 140)
            if c == "=":
                rid = base + (17 if wall_like(grid, x, y - 1) and wall_like(grid, x, y + 1) else 16)
            img.paste(tile(rid), (x * 12 - 2, y * 12 - 2))
    bonus = 450 + 2 * SET_BASES.index(base)
    for rid, (x, y) in ((105, (120, 156)), (400, (108, 84)), (402, (48, 60)), (404, (185, 36)),
                        (406, (120, 108)), (410, (12, 132)), (412, (216, 180)), (420, (144, 204)),
                        (bonus, (114, 132)), (481, (72, 12)), (483, (156, 12))):
        img.paste(tile(rid), (x - 2, y - 2))
    img.resize((240 * 3, 228 * 3), Image.NEAREST).save(out / f"maze-{base}.png")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    entries = load_entries()
    sheet(entries, out)
    modules = {rid: module for _, rid, module, _ in entries}
    for base in SET_BASES:
        maze(base, modules, out)


if __name__ == "__main__":
    main()
