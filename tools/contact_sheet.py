#!/usr/bin/env python3
"""Draws every picture of the resource manifest at 3x on the game's dark blue, labelled with its
id, into one PNG, so the whole set can be reviewed at a glance."""
import argparse
import importlib
import os
import sys

from PIL import Image, ImageDraw, ImageFont

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
from bmp import decode_bmp  # noqa: E402

SCALE = 3
DARK_BLUE = (0, 0, 128)
GAP = 16
LABEL_HEIGHT = 18
SHEET_WIDTH = 1800
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def manifest_lines(path):
    """(type, id, source, params) of every line, following include lines."""
    base = os.path.dirname(path)
    with open(path) as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "include":
                yield from manifest_lines(os.path.join(base, words[1]))
                continue
            if len(words) < 3:
                continue
            params = dict(w.split("=", 1) for w in words[3:] if "=" in w)
            yield words[0], int(words[1]), words[2], params, base


def bitmap_bytes(rid, source, params, base):
    """The .bmp file of one entry, or None when this tool cannot make it."""
    if source.startswith("@art/"):
        module = importlib.import_module(source[len("@art/"):])
        return module.make("BITMAP", rid, params)
    if source.lower().endswith(".bmp"):
        with open(os.path.join(base, source), "rb") as f:
            return f.read()
    return None


def picture(data):
    width, height, rows = decode_bmp(data)
    img = Image.new("RGB", (width, height))
    img.putdata([c for row in rows for c in row])
    return img.resize((width * SCALE, height * SCALE), Image.NEAREST)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", default=os.path.join(TOOLS, "..", "resources", "manifest.txt"))
    parser.add_argument("--out", default="build/contact-sheet.png")
    args = parser.parse_args()
    sys.path.insert(0, os.path.join(TOOLS, "art"))

    tiles = []
    for rtype, rid, source, params, base in manifest_lines(args.manifest):
        if rtype != "BITMAP":
            continue
        try:
            data = bitmap_bytes(rid, source, params, base)
        except (ImportError, ValueError, OSError) as err:
            print(f"contact-sheet: {rid}: {err}", file=sys.stderr)
            continue
        if data is not None:
            tiles.append((rid, picture(data)))
    tiles.sort(key=lambda t: t[0])

    # Shelf packing: left to right, a new row when the next picture does not fit.
    placed, x, y, shelf = [], GAP, GAP, 0
    for rid, img in tiles:
        w, h = img.size
        if x + w + GAP > SHEET_WIDTH and x > GAP:
            x, y, shelf = GAP, y + shelf + LABEL_HEIGHT + GAP, 0
        placed.append((rid, img, x, y))
        x += max(w, 48) + GAP
        shelf = max(shelf, h)
    sheet = Image.new("RGB", (SHEET_WIDTH, y + shelf + LABEL_HEIGHT + GAP), DARK_BLUE)
    draw = ImageDraw.Draw(sheet)
    label = ImageFont.truetype(LABEL_FONT, 13)
    for rid, img, x, y in placed:
        sheet.paste(img, (x, y))
        draw.text((x, y + img.size[1] + 3), str(rid), font=label, fill=(255, 255, 255))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    sheet.save(args.out)
    print(f"contact-sheet: {len(placed)} pictures -> {args.out}")


if __name__ == "__main__":
    main()
