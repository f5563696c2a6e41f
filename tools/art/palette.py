"""Named colours shared by the maze tiles, the actors and the icon.

FLOOR is the maze floor behind every tile and actor, the key colour of the bonus pictures and the
background the spare-life icon expects in the bottom panel. No picture may use it inside a figure.
"""

FLOOR = (0, 0, 0)

COLOURS = {
    "floor": FLOOR,
    "white": (255, 255, 255),
    "offwhite": (236, 236, 244),
    "grey": (150, 150, 170),
    "darkgrey": (70, 70, 90),
    "outline": (34, 20, 24),
    # the player
    "nomlet": (255, 214, 0),
    "nomlet_light": (255, 246, 150),
    "nomlet_shade": (222, 150, 0),
    "nomlet_dark": (150, 86, 0),
    "nomlet_eye": (40, 24, 8),
    "nomlet_mouth": (170, 30, 40),
    # the ghosts: body, shade and highlight per colour
    "red": (238, 36, 36),
    "red_shade": (160, 12, 24),
    "red_light": (255, 140, 130),
    "green": (40, 200, 70),
    "green_shade": (12, 120, 40),
    "green_light": (150, 250, 160),
    "magenta": (236, 60, 220),
    "magenta_shade": (150, 20, 140),
    "magenta_light": (255, 160, 245),
    "blue": (50, 110, 255),
    "blue_shade": (24, 50, 170),
    "blue_light": (150, 190, 255),
    "cyan": (40, 220, 240),
    "cyan_shade": (10, 130, 170),
    "cyan_light": (190, 250, 255),
    "frightface": (255, 210, 220),
    "pale": (235, 235, 255),
    "pale_shade": (170, 170, 210),
    "pale_light": (255, 255, 255),
    "eye_white": (250, 250, 255),
    "pupil": (20, 30, 110),
    # fruit and treats
    "cherry": (230, 20, 40),
    "cherry_dark": (140, 8, 24),
    "stem": (120, 80, 30),
    "leaf": (60, 190, 60),
    "leaf_dark": (24, 120, 40),
    "highlight": (255, 230, 230),
    "straw": (240, 40, 60),
    "straw_dark": (160, 16, 40),
    "seed": (255, 236, 120),
    "orange": (255, 150, 20),
    "orange_dark": (200, 90, 10),
    "orange_light": (255, 210, 120),
    "apple": (220, 30, 30),
    "apple_dark": (130, 10, 20),
    "grape": (150, 60, 200),
    "grape_dark": (90, 30, 130),
    "grape_light": (210, 160, 250),
    "pear": (190, 220, 60),
    "pear_dark": (120, 150, 30),
    "cone": (220, 160, 80),
    "cone_dark": (150, 100, 40),
    "cream": (255, 200, 220),
    "cream_dark": (220, 120, 160),
    "mint": (140, 240, 200),
    "cake": (250, 220, 160),
    "cake_dark": (190, 140, 80),
    "icing": (255, 120, 180),
    "candle": (120, 200, 255),
    "flame": (255, 220, 60),
    "bell": (255, 200, 40),
    "bell_dark": (190, 120, 10),
    "key": (120, 210, 255),
    "key_dark": (40, 110, 190),
    # the maze
    "dot": (255, 196, 170),
}


def colour(name):
    return COLOURS[name]
