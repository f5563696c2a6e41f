#!/usr/bin/env python3
"""Speed of the player along a row, from timed window captures (xwd files) of a straight run.

Usage: player_speed.py SCALE TIME:FILE.xwd ...
Finds the player's fill colour in each capture, takes the right edge of the figure (the back of the
figure when it runs left, which the mouth does not change), and fits pixels per second of the emulated
screen through the captures in which it moved.
"""
import struct
import sys

PLAYER_FILL = (255, 214, 0)


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"{path}: {bits_per_pixel} bits per pixel, expected 32")
    start = header_size + ncolors * 12
    return width, height, bytes_per_line, byte_order, data[start:]


def player_right_edge(path):
    width, height, stride, byte_order, pixels = read_xwd(path)
    r, g, b = PLAYER_FILL
    key = bytes((b, g, r)) if byte_order == 0 else bytes((r, g, b))
    offset = 0 if byte_order == 0 else 1
    right = None
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        x = row.rfind(key)
        while x >= 0 and (x - offset) % 4 != 0:
            x = row.rfind(key, 0, x + 2)
        if x >= 0:
            px = (x - offset) // 4
            right = px if right is None else max(right, px)
    return right


def main():
    scale = int(sys.argv[1])
    samples = []
    for arg in sys.argv[2:]:
        t, path = arg.split(":", 1)
        edge = player_right_edge(path)
        if edge is not None:
            samples.append((float(t), edge / scale))
    # The first stretch of captures in which the figure moved from one to the next: the straight run
    # until the first wall. The capture before the first move may have caught the start: left out.
    run = []
    for i in range(1, len(samples)):
        if samples[i][1] != samples[i - 1][1]:
            run.append(samples[i])
        elif run:
            break
    if len(run) < 2:
        raise SystemExit("the player did not run in the captures")
    n = len(run)
    mt = sum(t for t, _ in run) / n
    mx = sum(x for _, x in run) / n
    slope = sum((t - mt) * (x - mx) for t, x in run) / sum((t - mt) ** 2 for t, _ in run)
    for t, x in samples:
        print(f"  t={t - samples[0][0]:6.3f}s  right edge x={x:6.1f}")
    print(f"player speed: {abs(slope):.1f} px/s over {run[-1][0] - run[0][0]:.2f}s of running")


if __name__ == "__main__":
    main()
