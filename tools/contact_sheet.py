#!/usr/bin/env python3
"""Draws every bitmap of the resource manifest at 3x on the game's dark blue, labelled with its
id, into one PNG, so the whole set can be reviewed at a glance."""
import argparse
import os
import pathlib
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import rescomp  # noqa: E402
from bmp import FILE_HEADER_SIZE, decode_bmp  # noqa: E402

SCALE = 3
DARK_BLUE = (0, 0, 128)
GAP = 16
LABEL_HEIGHT = 18
SHEET_WIDTH = 1500
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def with_file_header(dib):
    """A bitmap resource (info header onwards) as a whole .bmp file again."""
    header_size, _, _, _, bpp = struct.unpack_from("<IiiHH", dib)
    colours = struct.unpack_from("<I", dib, 32)[0] or (1 << bpp if bpp <= 8 else 0)
    offset = FILE_HEADER_SIZE + header_size + 4 * colours
    return struct.pack("<2sIHHI", b"BM", FILE_HEADER_SIZE + len(dib), 0, 0, offset) + dib


def picture(dib):
    width, height, rows = decode_bmp(with_file_header(dib))
    img = Image.new("RGB", (width, height))
    img.putdata([c for row in rows for c in row])
    return img.resize((width * SCALE, height * SCALE), Image.NEAREST)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", default=os.path.join(TOOLS, "..", "resources", "manifest.txt"))
    parser.add_argument("--out", default="build/contact-sheet.png")
    args = parser.parse_args()
    # The resource compiler runs every generator and converter, exactly as the build does.
    compiler = rescomp.Compiler()
    try:
        compiler.compile_manifest(pathlib.Path(args.manifest))
    except rescomp.CompileError as e:
        sys.exit(f"contact-sheet: {e}")
    tiles = [(r.rid, picture(r.data)) for r in compiler.resources.values() if r.rtype == rescomp.RT_BITMAP]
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
