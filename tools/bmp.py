"""Writes Windows BMP files (1, 4, 8 or 24 bits per pixel) from rows of RGB tuples.

Shared by the resource compiler and the artwork generators. Rows are given top row first;
BMP stores them bottom-up, each padded to 4 bytes.
"""
import struct

FILE_HEADER_SIZE = 14
INFO_HEADER_SIZE = 40


def encode_bmp(rows, bpp=24, palette=None):
    """rows: list of lists of (r, g, b). For 1/4/8 bpp the palette (list of (r, g, b)) is built
    from the colours met, in order of first appearance, unless given; it must hold every colour."""
    height = len(rows)
    width = len(rows[0]) if height else 0
    if any(len(r) != width for r in rows):
        raise ValueError("rows of unequal width")
    if bpp not in (1, 4, 8, 24):
        raise ValueError(f"unsupported depth {bpp}")
    colours = []
    if bpp != 24:
        if palette is None:
            palette = []
            for row in rows:
                for c in row:
                    if tuple(c) not in palette:
                        palette.append(tuple(c))
        palette = [tuple(c) for c in palette]
        if len(palette) > (1 << bpp):
            raise ValueError(f"{len(palette)} colours do not fit {bpp} bits per pixel")
        colours = palette + [(0, 0, 0)] * ((1 << bpp) - len(palette))
        index = {c: i for i, c in reversed(list(enumerate(palette)))}
    stride = ((width * bpp + 31) // 32) * 4
    pixel_data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bpp == 24:
            for r, g, b in row:
                line += bytes((b, g, r))
        else:
            bits = 0
            nbits = 0
            for c in row:
                try:
                    i = index[tuple(c)]
                except KeyError:
                    raise ValueError(f"colour {c} is not in the palette") from None
                bits = (bits << bpp) | i
                nbits += bpp
                if nbits == 8:
                    line.append(bits)
                    bits = nbits = 0
            if nbits:
                line.append(bits << (8 - nbits))
        line += bytes(stride - len(line))
        pixel_data += line
    palette_data = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + len(palette_data)
    info = struct.pack("<IiiHHIIiiII", INFO_HEADER_SIZE, width, height, 1, bpp, 0, len(pixel_data),
                       2835, 2835, len(colours), 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixel_data), 0, 0, offset)
    return header + info + palette_data + bytes(pixel_data)


def decode_bmp(data):
    """Reads back a BMP written by encode_bmp (or any uncompressed one): (width, height, rows)."""
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    size, width, height, _, bpp, compression = struct.unpack_from("<IiiHHI", data, 14)
    if compression != 0:
        raise ValueError("compressed BMP")
    ncolours = struct.unpack_from("<I", data, 46)[0] or (1 << bpp if bpp <= 8 else 0)
    pal_start = FILE_HEADER_SIZE + size
    palette = [tuple(reversed(data[pal_start + 4 * i:pal_start + 4 * i + 3])) for i in range(ncolours)]
    stride = ((width * bpp + 31) // 32) * 4
    bottom_up = height > 0
    height = abs(height)
    rows = []
    for y in range(height):
        src_row = height - 1 - y if bottom_up else y
        line = data[offset + src_row * stride:offset + (src_row + 1) * stride]
        row = []
        for x in range(width):
            if bpp == 24:
                b, g, r = line[3 * x:3 * x + 3]
                row.append((r, g, b))
            else:
                bit = x * bpp
                value = (line[bit // 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1)
                row.append(palette[value])
        rows.append(row)
    return width, height, rows
