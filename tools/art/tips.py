"""The troubleshooter's page pictures (36 x 36, on the dialog's white) and its one-colour stand-in."""
from PIL import Image

from canvas import Supersampled

SIZE = (36, 36)
BACKGROUND = (255, 255, 255)
INK = (32, 32, 48)
STEEL, STEEL_LIGHT, STEEL_DARK = (150, 160, 176), (220, 226, 236), (72, 80, 96)
RED, RED_DARK = (220, 40, 32), (120, 16, 16)
BLUE, BLUE_LIGHT = (40, 88, 200), (120, 176, 255)
CREAM, CREAM_DARK = (236, 228, 208), (160, 150, 128)

# The stand-in: a tiny framed picture, drawn as text so it stays one colour.
STAND_IN = [
    "########",
    "#......#",
    "#.#..#.#",
    "#..##..#",
    "#......#",
    "########",
]


def tools():
    c = Supersampled(SIZE, BACKGROUND)
    # Screwdriver from top right to bottom left.
    c.line([(27, 9), (12, 24)], STEEL_DARK, 3.2)
    c.line([(27, 9), (12, 24)], STEEL, 1.8)
    c.line([(12, 24), (5, 31)], RED_DARK, 6.5)
    c.line([(12, 24), (5, 31)], RED, 4.8)
    c.line([(11, 23.5), (6, 28.5)], (255, 140, 120), 1)
    # Spanner from top left to bottom right, crossing it.
    c.line([(9, 9), (27, 27)], STEEL_DARK, 5.5)
    c.line([(9, 9), (27, 27)], STEEL, 3.8)
    c.ellipse((2, 2, 15, 15), fill=STEEL_DARK)
    c.ellipse((3.2, 3.2, 13.8, 13.8), fill=STEEL)
    c.polygon([(1, 5), (5, 1), (10, 6), (6, 10)], fill=BACKGROUND)
    c.ellipse((24, 24, 33, 33), fill=STEEL_DARK)
    c.ellipse((25.2, 25.2, 31.8, 31.8), fill=STEEL)
    c.ellipse((27, 27, 30, 30), fill=STEEL_DARK)
    c.line([(10.5, 12.5), (24, 26)], STEEL_LIGHT, 0.9)
    return c.result()


def joystick():
    c = Supersampled(SIZE, BACKGROUND)
    c.ellipse((3, 22, 33, 34), fill=INK)
    c.rect((3, 24, 33, 29), fill=INK)
    c.ellipse((3, 20, 33, 31), fill=(72, 72, 96))
    c.ellipse((12, 23, 24, 28), fill=INK)
    c.line([(18, 25.5), (20, 9)], INK, 4.2)
    c.line([(18, 25.5), (20, 9)], STEEL, 2.4)
    c.ellipse((13.5, 2, 26.5, 15), fill=RED_DARK)
    c.ellipse((14.5, 3, 25.5, 14), fill=RED)
    c.ellipse((16.5, 4.5, 20.5, 8.5), fill=(255, 170, 160))
    c.ellipse((26, 21.5, 31, 24.5), fill=RED)
    return c.result()


def computer():
    c = Supersampled(SIZE, BACKGROUND)
    c.rect((3, 2, 33, 24), fill=CREAM_DARK, radius=2)
    c.rect((4, 3, 32, 23), fill=CREAM, radius=2)
    c.rect((6.5, 5, 29.5, 20), fill=BLUE)
    c.polygon([(6.5, 5), (18, 5), (6.5, 13)], fill=BLUE_LIGHT)
    c.rect((14, 24, 22, 27), fill=CREAM_DARK)
    c.polygon([(2, 34), (6, 28), (30, 28), (34, 34)], fill=CREAM_DARK)
    c.polygon([(3.2, 33.2), (6.6, 28.8), (29.4, 28.8), (32.8, 33.2)], fill=CREAM)
    for row, y in enumerate((30, 31.8)):
        for k in range(7):
            x = 8 + k * 3 - row * 0.6
            c.rect((x, y, x + 1.8, y + 1), fill=CREAM_DARK)
    return c.result()


def loudspeaker():
    c = Supersampled(SIZE, BACKGROUND)
    c.rect((3, 12, 11, 24), fill=INK, radius=1)
    c.polygon([(10, 12), (19, 4), (19, 32), (10, 24)], fill=INK)
    c.polygon([(11.2, 13.2), (17.8, 7.2), (17.8, 28.8), (11.2, 22.8)], fill=STEEL)
    c.rect((4.2, 13.2, 10, 22.8), fill=STEEL_DARK)
    for k, r in enumerate((5, 9.5, 14)):
        box = (18 - r + 4, 18 - r, 18 + r + 4, 18 + r)
        c.draw.arc(c.s(box), -45, 45, fill=BLUE, width=round(1.8 * 4))
    return c.result()


def fax():
    c = Supersampled(SIZE, BACKGROUND)
    # Paper coming out of the top.
    c.polygon([(11, 1), (29, 1), (29, 14), (11, 14)], fill=(250, 250, 250), outline=STEEL_DARK, width=0.8)
    for y in (4, 6.5, 9):
        c.line([(14, y), (26, y)], STEEL, 0.9)
    # Body.
    c.rect((2, 12, 34, 33), fill=CREAM_DARK, radius=3)
    c.rect((3, 13, 33, 32), fill=CREAM, radius=3)
    c.rect((9, 11.5, 31, 14), fill=INK)
    # Handset on the left.
    c.rect((3.5, 15, 9.5, 31), fill=INK, radius=2.5)
    c.rect((4.7, 16.2, 8.3, 29.8), fill=(64, 64, 84), radius=2)
    # Display and keypad.
    c.rect((13, 17, 30, 21), fill=(112, 160, 96))
    for row in range(3):
        for col in range(4):
            x, y = 13.5 + col * 4.3, 23.5 + row * 2.9
            c.rect((x, y, x + 2.8, y + 1.8), fill=STEEL_DARK)
    return c.result()


def stand_in():
    img = Image.new("RGB", (len(STAND_IN[0]), len(STAND_IN)), BACKGROUND)
    for y, line in enumerate(STAND_IN):
        for x, ch in enumerate(line):
            if ch == "#":
                img.putpixel((x, y), (0, 0, 0))
    return img


PICTURES = {1960: tools, 1951: joystick, 1952: computer, 1953: loudspeaker, 1954: fax, 13022: stand_in}


def picture(rid):
    """(PIL image, bits per pixel)."""
    return PICTURES[rid](), 1 if rid == 13022 else 24
