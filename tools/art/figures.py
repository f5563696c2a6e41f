"""The characters and the maze as smooth shapes, for the large title pictures."""
import math

PLAYER_BODY = (255, 214, 0)
PLAYER_LIGHT = (255, 246, 140)
PLAYER_EDGE = (176, 104, 0)
EYE_WHITE = (255, 255, 255)
LEAF = (64, 200, 48)
LEAF_DARK = (16, 96, 16)
PUPIL = (24, 24, 96)
WALL_EDGE = (40, 96, 255)
WALL_FILL = (8, 24, 112)
WALL_LIGHT = (150, 200, 255)
DOT = (255, 200, 150)
ENERGIZER = (255, 240, 200)

GHOST_RED = (232, 32, 32)
GHOST_GREEN = (32, 200, 64)
GHOST_MAGENTA = (232, 48, 216)
GHOST_BLUE = (48, 112, 255)


def _mix(c, other, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(c, other))


def player(canvas, cx, cy, r, mouth=40, facing=0, background=(0, 0, 0)):
    """Nomlet: a round yellow muncher with a big eye. facing in degrees (0 right, 180 left)."""
    box = (cx - r, cy - r, cx + r, cy + r)
    _sprout(canvas, cx - r * 0.1, cy - r * 0.9, r)
    canvas.ellipse(box, fill=PLAYER_EDGE)
    inner = r * 0.92
    canvas.ellipse((cx - inner, cy - inner, cx + inner, cy + inner), fill=PLAYER_BODY)
    hl = r * 0.55
    hx, hy = cx - r * 0.28, cy - r * 0.34
    canvas.ellipse((hx - hl, hy - hl * 0.7, hx + hl, hy + hl * 0.7),
                   fill=_mix(PLAYER_BODY, PLAYER_LIGHT, 0.7))
    if mouth:
        canvas.pieslice((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), facing - mouth / 2,
                        facing + mouth / 2, fill=background)
    # The eye sits above the mouth, towards where it looks.
    ex = cx + math.cos(math.radians(facing)) * r * 0.22
    ey = cy - r * 0.45
    er = r * 0.2
    canvas.ellipse((ex - er, ey - er * 1.2, ex + er, ey + er * 1.2), fill=EYE_WHITE, outline=PLAYER_EDGE,
                   width=max(0.5, r * 0.04))
    pr = er * 0.55
    px = ex + math.cos(math.radians(facing)) * er * 0.35
    canvas.ellipse((px - pr, ey - pr * 1.1, px + pr, ey + pr * 1.1), fill=PUPIL)
    gl = pr * 0.35
    canvas.ellipse((px - pr * 0.5 - gl, ey - pr * 0.6 - gl, px - pr * 0.5 + gl, ey - pr * 0.6 + gl),
                   fill=EYE_WHITE)


def _sprout(canvas, x, y, r):
    """Nomlet's trademark: a little leaf growing from the top of its head."""
    stem_top = (x + r * 0.08, y - r * 0.32)
    canvas.line([(x, y + r * 0.1), stem_top], LEAF_DARK, max(1.0, r * 0.1))
    sx, sy = stem_top
    tip = (sx + r * 0.62, sy - r * 0.22)
    mid = ((sx + tip[0]) / 2, (sy + tip[1]) / 2)
    bulge = (r * 0.1, r * 0.2)
    leaf = [stem_top, (mid[0] - bulge[0], mid[1] - bulge[1] * 1.6), tip,
            (mid[0] + bulge[0], mid[1] + bulge[1])]
    canvas.polygon(leaf, fill=LEAF, outline=LEAF_DARK, width=max(0.6, r * 0.06))
    canvas.line([stem_top, tip], LEAF_DARK, max(0.4, r * 0.03))


def ghost(canvas, x, y, w, colour, look=(1, 0), wave=0):
    """A ghost standing in the box (x, y, w, w * 1.1): dome, wavy hem and eyes looking `look`."""
    h = w * 1.1
    r = w / 2
    dark = _mix(colour, (0, 0, 0), 0.45)
    light = _mix(colour, (255, 255, 255), 0.45)
    feet = 4
    hem_top = y + h * 0.78
    points = [(x, y + r)]
    for i in range(feet * 2 + 1):
        fx = x + w * i / (feet * 2)
        down = (i + wave) % 2 == 0
        points.append((fx, y + h if down else hem_top))
    points.append((x + w, y + r))
    rim = w * 0.05
    canvas.ellipse((x - rim, y - rim, x + w + rim, y + w + rim), fill=dark)
    canvas.polygon(points, fill=dark, outline=dark, width=rim * 2)
    canvas.ellipse((x, y, x + w, y + w), fill=colour)
    canvas.polygon(points, fill=colour)
    canvas.ellipse((x + w * 0.18, y + w * 0.1, x + w * 0.5, y + w * 0.32), fill=light)
    lx, ly = look
    for ex in (x + w * 0.3, x + w * 0.7):
        ey = y + w * 0.45
        canvas.ellipse((ex - w * 0.15, ey - w * 0.19, ex + w * 0.15, ey + w * 0.19), fill=EYE_WHITE)
        px, py = ex + lx * w * 0.07, ey + ly * w * 0.08
        canvas.ellipse((px - w * 0.08, py - w * 0.09, px + w * 0.08, py + w * 0.09), fill=PUPIL)


def wall(canvas, box, radius=4):
    """A block of maze wall: dark core, bright rim and a thin inner highlight."""
    x0, y0, x1, y1 = box
    canvas.rect(box, fill=WALL_FILL, outline=WALL_EDGE, width=2, radius=radius)
    if y1 - y0 > 8 and x1 - x0 > 8:
        canvas.rect((x0 + 3, y0 + 3, x1 - 3, y1 - 3), outline=WALL_LIGHT, width=0.6,
                    radius=max(1, radius - 3))


def dot(canvas, cx, cy, r=1.6):
    canvas.ellipse((cx - r, cy - r, cx + r, cy + r), fill=DOT)


def energizer(canvas, cx, cy, r=4.2):
    canvas.ellipse((cx - r - 1.5, cy - r - 1.5, cx + r + 1.5, cy + r + 1.5), fill=(96, 72, 48))
    canvas.ellipse((cx - r, cy - r, cx + r, cy + r), fill=ENERGIZER)
