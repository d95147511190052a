#!/usr/bin/python3
"""Compiles the program's own SHX fonts from the Hershey stroke fonts.

Writes OUT/simplex.shx and OUT/txt.shx from the Hershey simplex roman
strokes. Their curves are kept round: a run of strokes that turns gently
is drawn as the smooth curve through the Hershey points, in moves of a
fine grid, and only sharp turns stay corners. Txt draws letters without a
curve from strokes simplified into a plainer, faster font. Both fonts hold
every printable character of the Latin code pages 1250, 1252, 1254 and
1257 under its Unicode number: accented letters are the font's own letter
with an accent drawn as strokes of the font above it (a cedilla or an
ogonek below), and the other signs are drawn from the font's strokes too.
The Hershey data comes from Debian's hershey-fonts-data package.
Usage: make_shx_fonts.py OUT [HERSHEY_DIR]
"""
import math
import os
import struct
import sys
import unicodedata

HERSHEY_DIR = "/usr/share/hershey-fonts"
SOURCE = "futural.jhf"
SIGNATURE = b"KOVRA shape font 1.0\r\n\x1a"
# Hershey rows put the baseline at 9 and capitals 21 above it, y downward.
BASELINE = 9
ABOVE = 21
BELOW = 7
FIRST_CODE = 32
LAST_CODE = 126
# The Latin code pages of drawings whose every character the fonts hold.
CODE_PAGES = (1250, 1252, 1254, 1257)
# How far a simplified stroke may stray from the original, in font units.
TXT_TOLERANCE = 1.2
# Curves are drawn on a grid this many times finer than the font unit.
FINE = 32
# A turn sharper than this between two strokes of a run is a corner; so
# is a gentler one between two long strokes (the fork of "Y"), where a
# curve would have been drawn in short strokes.
CORNER_DEGREES = 55.0
LONG_CORNER_DEGREES = 25.0
LONG_STROKE = 6.0
# How far the flattened curve may stray from the smooth one, in font
# units: an O of 200 pixels stays within a fraction of a pixel of it.
SIMPLEX_FLATNESS = 0.01
TXT_FLATNESS = 0.02
# Accents of small letters sit above their x-height, those of capitals
# above the cap height.
SMALL_ACCENT_BASE = 16.5
CAPITAL_ACCENT_BASE = 23.0


def read_hershey(path):
    """Glyphs in file order: (left, right, strokes of (x, y) points)."""
    glyphs = []
    with open(path, encoding="ascii") as f:
        text = f.read().replace("\r", "")
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        data = line[8:]
        # A long glyph continues on the next lines.
        while len(data) < 2 * count and i < len(lines):
            data += lines[i]
            i += 1
        pairs = [(ord(data[k]) - ord("R"), ord(data[k + 1]) - ord("R")) for k in range(0, 2 * count, 2)]
        left, right = pairs[0]
        strokes, stroke = [], []
        for k in range(2, 2 * count, 2):
            if data[k:k + 2] == " R":
                if stroke:
                    strokes.append(stroke)
                stroke = []
                continue
            x, y = pairs[k // 2]
            stroke.append((x - left, BASELINE - y))
        if stroke:
            strokes.append(stroke)
        glyphs.append((0, right - left, strokes))
    return glyphs


def simplify(points, tolerance):
    """Douglas-Peucker on one stroke; the ends always stay."""
    if len(points) < 3:
        return points
    (x0, y0), (x1, y1) = points[0], points[-1]
    length = math.hypot(x1 - x0, y1 - y0)
    worst, index = -1.0, 0
    for k in range(1, len(points) - 1):
        px, py = points[k]
        if length == 0:
            d = math.hypot(px - x0, py - y0)
        else:
            d = abs((x1 - x0) * (y0 - py) - (x0 - px) * (y1 - y0)) / length
        if d > worst:
            worst, index = d, k
    if worst <= tolerance:
        return [points[0], points[-1]]
    return simplify(points[:index + 1], tolerance)[:-1] + simplify(points[index:], tolerance)


# Smooth curves through the Hershey points.

def turn(a, b, c):
    """The turn at b in degrees, 0 going straight on."""
    d1 = (b[0] - a[0], b[1] - a[1])
    d2 = (c[0] - b[0], c[1] - b[1])
    return abs(math.degrees(math.atan2(d1[0] * d2[1] - d1[1] * d2[0], d1[0] * d2[0] + d1[1] * d2[1])))


def is_corner(a, b, c):
    angle = turn(a, b, c)
    if angle >= CORNER_DEGREES:
        return True
    return angle >= LONG_CORNER_DEGREES and min(math.dist(a, b), math.dist(b, c)) >= LONG_STROKE


def catmull_rom(p0, p1, p2, p3, t):
    """The centripetal Catmull-Rom curve from p1 to p2 at t in [0, 1]: it
    passes through every point and neither loops nor overshoots."""
    def knot(previous, a, b):
        return previous + max(math.hypot(b[0] - a[0], b[1] - a[1]), 1e-9) ** 0.5

    t0 = 0.0
    t1 = knot(t0, p0, p1)
    t2 = knot(t1, p1, p2)
    t3 = knot(t2, p2, p3)
    u = t1 + (t2 - t1) * t

    def mix(a, b, ta, tb):
        return ((tb - u) / (tb - ta) * a[0] + (u - ta) / (tb - ta) * b[0],
                (tb - u) / (tb - ta) * a[1] + (u - ta) / (tb - ta) * b[1])

    a1, a2, a3 = mix(p0, p1, t0, t1), mix(p1, p2, t1, t2), mix(p2, p3, t2, t3)
    return mix(mix(a1, a2, t0, t2), mix(a2, a3, t1, t3), t1, t2)


def is_straight(points):
    (x0, y0), (x1, y1) = points[0], points[-1]
    return all(abs((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)) < 1e-9 for px, py in points)


def smooth_points(points, closed, flatness):
    """The smooth curve through the points, flattened within the flatness."""
    if closed:
        ring = points[:-1]
        ahead = [ring[-1]] + ring + [ring[0], ring[1]]
    else:
        first, last = points[0], points[-1]
        ahead = ([(2 * first[0] - points[1][0], 2 * first[1] - points[1][1])] + points +
                 [(2 * last[0] - points[-2][0], 2 * last[1] - points[-2][1])])
    dense = [points[0]]
    for k in range(1, len(ahead) - 2):
        p0, p1, p2, p3 = ahead[k - 1], ahead[k], ahead[k + 1], ahead[k + 2]
        dense.extend(catmull_rom(p0, p1, p2, p3, s / 64.0) for s in range(1, 64))
        dense.append(p2)
    return simplify(dense, flatness)


def smooth_stroke(stroke, flatness):
    """The stroke with each gently turning run made a smooth curve; sharp
    turns stay corners. Returns the points and whether a curve was made."""
    closed = len(stroke) > 3 and stroke[0] == stroke[-1] and not is_corner(stroke[-2], stroke[0], stroke[1])
    corners = [k for k in range(1, len(stroke) - 1) if is_corner(stroke[k - 1], stroke[k], stroke[k + 1])]
    if closed and not corners:
        return smooth_points(stroke, True, flatness), True
    cuts = [0] + corners + [len(stroke) - 1]
    out, curved = [stroke[0]], False
    for a, b in zip(cuts, cuts[1:]):
        run = stroke[a:b + 1]
        if len(run) < 3 or is_straight(run):
            out.extend(run[1:])
            continue
        out.extend(smooth_points(run, False, flatness)[1:])
        curved = True
    return out, curved


# Shape bytes.

def signed(value):
    if not -127 <= value <= 127:
        raise ValueError("move too long for one shape byte: %d" % value)
    return value & 0xFF


def steps(dx, dy):
    """A move split into moves that each fit one byte per axis."""
    count = max(1, -(-max(abs(dx), abs(dy)) // 127))
    done_x = done_y = 0
    for k in range(1, count + 1):
        x, y = dx * k // count, dy * k // count
        yield x - done_x, y - done_y
        done_x, done_y = x, y


def on_grid(value):
    return value % FINE == 0


class Encoder:
    """Shape bytes: pen-up moves between strokes, code 9 lists along them,
    full circles with code 10, the pen left at the advance. Positions are
    kept on the fine grid; moves between whole units are written in units,
    the others between codes 3 and 4 in parts of a unit."""

    def __init__(self):
        self.out = bytearray([2])
        self.x = self.y = 0
        self.fine = False

    def set_fine(self, fine):
        if fine != self.fine:
            self.out.extend([3 if fine else 4, FINE])
            self.fine = fine

    def move_list(self, moves):
        if moves:
            self.out.append(9)
            for dx, dy in moves:
                self.out.extend([signed(dx), signed(dy)])
            self.out.extend([0, 0])

    def pen_up_to(self, px, py):
        dx, dy = px - self.x, py - self.y
        if (dx, dy) == (0, 0):
            return
        self.set_fine(not (on_grid(dx) and on_grid(dy) and on_grid(self.x) and on_grid(self.y)))
        unit = 1 if self.fine else FINE
        for sx, sy in steps(dx // unit, dy // unit):
            self.out.extend([8, signed(sx), signed(sy)])
        self.x, self.y = px, py

    def stroke(self, points):
        self.pen_up_to(*points[0])
        self.out.append(1)
        moves = []
        for px, py in points[1:]:
            dx, dy = px - self.x, py - self.y
            if (dx, dy) == (0, 0):
                continue
            fine = not (on_grid(dx) and on_grid(dy) and on_grid(self.x) and on_grid(self.y))
            if fine != self.fine:
                self.move_list(moves)
                moves = []
                self.set_fine(fine)
            unit = 1 if self.fine else FINE
            moves.extend(steps(dx // unit, dy // unit))
            self.x, self.y = px, py
        self.move_list(moves)
        self.out.append(2)

    def circle(self, cx, cy, r):
        self.pen_up_to(cx + r, cy)
        self.set_fine(not (on_grid(self.x) and on_grid(self.y) and on_grid(r)))
        radius = r if self.fine else r // FINE
        if not 0 < radius <= 255:
            raise ValueError("circle radius out of range: %d" % radius)
        self.out.extend([1, 10, radius, 0x00, 2])

    def finish(self, advance):
        self.pen_up_to(advance * FINE, 0)
        self.set_fine(False)
        self.out.append(0)
        return bytes(self.out)


def to_grid(value):
    return int(round(value * FINE))


def encode(advance, strokes, circles=()):
    encoder = Encoder()
    for stroke in strokes:
        encoder.stroke([(to_grid(x), to_grid(y)) for x, y in stroke])
    for cx, cy, r in circles:
        encoder.circle(to_grid(cx), to_grid(cy), to_grid(r))
    return encoder.finish(int(round(advance)))


# Drawing new glyphs from the font's own strokes. A glyph here is
# (advance, strokes, circles) in font units.

def moved(strokes, dx=0.0, dy=0.0, sx=1.0, sy=None):
    sy = sx if sy is None else sy
    return [[(x * sx + dx, y * sy + dy) for x, y in s] for s in strokes]


def turned(strokes, degrees, cx, cy):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [[(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in st] for st in strokes]


def ink_x(strokes):
    xs = [x for s in strokes for x, _ in s]
    return min(xs), max(xs)


def ink_y(strokes):
    ys = [y for s in strokes for _, y in s]
    return min(ys), max(ys)


# The dot of "i" is the font's dot: a small diamond of radius 1.
def dot(cx, cy):
    return [(cx, cy + 1), (cx - 1, cy), (cx, cy - 1), (cx + 1, cy), (cx, cy + 1)]


# Accents about x 0 with their foot at y 0, by the Unicode number of the
# combining accent.
GRAVE, ACUTE, CIRCUMFLEX, TILDE, MACRON, BREVE, DOT_ABOVE, DIAERESIS, RING, DOUBLE_ACUTE, CARON, CEDILLA, OGONEK = (
    0x300, 0x301, 0x302, 0x303, 0x304, 0x306, 0x307, 0x308, 0x30A, 0x30B, 0x30C, 0x327, 0x328)
ACCENTS = {
    GRAVE: [[(1.5, 0), (-1.5, 4)]],
    ACUTE: [[(-1.5, 0), (1.5, 4)]],
    CIRCUMFLEX: [[(-3, 0), (0, 3), (3, 0)]],
    MACRON: [[(-3, 0.5), (3, 0.5)]],
    BREVE: [[(-3, 3), (-2.5, 1.5), (-1.5, 0.5), (0, 0), (1.5, 0.5), (2.5, 1.5), (3, 3)]],
    DOT_ABOVE: [dot(0, 1)],
    DIAERESIS: [dot(-2.5, 1), dot(2.5, 1)],
    DOUBLE_ACUTE: [[(-3, 0), (-1, 4)], [(1, 0), (3, 4)]],
    CARON: [[(-3, 3), (0, 0), (3, 3)]],
}
RING_RADIUS = 1.5
# Letters whose caron is a stroke beside their ascender.
TALL_CARON = "dltL"


def tilde():
    """The font's own tilde, made small."""
    strokes = GLYPHS["~"][1][:1]
    low, high = ink_x(strokes)
    bottom, top = ink_y(strokes)
    scale = 7.0 / (high - low)
    return moved(strokes, -(low + high) / 2 * scale, -bottom * scale * 0.6, scale, scale * 0.6)


def cedilla(cx):
    return [[(cx, 0), (cx, -1.5), (cx + 2, -2.5), (cx + 2, -4), (cx, -5), (cx - 2, -4.5)]]


def ogonek(x):
    return [[(x, 0), (x - 2, -1.5), (x - 2.5, -3), (x - 1.5, -4.5), (x + 0.5, -5)]]


def without_dot(strokes):
    """"i" or "j" without the dot above it."""
    return [s for s in strokes if ink_y([s])[0] < SMALL_ACCENT_BASE - 3]


def accented(base, accent):
    """The base letter with the accent above it, centred on its ink (or
    below it, for a cedilla and an ogonek)."""
    advance, strokes, circles = GLYPHS[base]
    capital = base.isupper()
    if base in "ij":
        strokes = without_dot(strokes)
    low, high = ink_x(strokes)
    cx = (low + high) / 2
    # Above an ascender ("l") as far as above a capital.
    foot = max(CAPITAL_ACCENT_BASE if capital else SMALL_ACCENT_BASE, ink_y(strokes)[1] + 2)
    if accent == CEDILLA and base == "g":
        # Below "g" there is no room: its mark is a turned comma above.
        return advance, strokes + moved(GLYPHS["`"][1], cx - 4, foot - 11), circles
    if accent == CEDILLA:
        return advance, strokes + cedilla(cx), circles
    if accent == OGONEK:
        return advance, strokes + ogonek(high - 1), circles
    if accent == CARON and base in TALL_CARON:
        return advance + 3, strokes + moved(GLYPHS["'"][1], high - 2, 0), circles
    if accent == RING:
        # The ring of a capital stands on its top.
        centre = (ink_y(strokes)[1] + RING_RADIUS + 0.5) if capital else foot + RING_RADIUS
        return advance, strokes, circles + [(cx, centre, RING_RADIUS)]
    mark = tilde() if accent == TILDE else ACCENTS[accent]
    return advance, strokes + moved(mark, cx, foot), circles


def composed(char):
    """The glyph of a letter that is an ASCII letter and one accent, or
    None."""
    parts = unicodedata.decomposition(char).split()
    if len(parts) != 2 or parts[0].startswith("<"):
        return None
    base, accent = chr(int(parts[0], 16)), int(parts[1], 16)
    if base not in GLYPHS or not base.isalpha() or (accent not in ACCENTS and accent not in (TILDE, RING, CEDILLA,
                                                                                               OGONEK)):
        return None
    return accented(base, accent)


def scaled(char, scale, dx, dy):
    advance, strokes, circles = GLYPHS[char]
    return moved(strokes, dx, dy, scale)


def small_digits(text, scale, x, y):
    strokes = []
    for char in text:
        strokes += scaled(char, scale, x, y)
        x += GLYPHS[char][0] * scale
    return strokes, x


def fraction(top, bottom):
    upper, _ = small_digits(top, 0.5, 0, 10.5)
    lower, end = small_digits(bottom, 0.5, 11, 0)
    return end + 2, upper + [[(2, 0), (18, 21)]] + lower, []


def quotes(char, count, dy, gap=5):
    advance, strokes, _ = GLYPHS[char]
    out = []
    for k in range(count):
        out += moved(strokes, k * gap, dy)
    return advance + gap * (count - 1), out, []


def spacing(mark_strokes, circles=()):
    return 10, moved(mark_strokes, 5, SMALL_ACCENT_BASE), list(circles)


def chevrons(count, direction):
    tip, back = (0, 4) if direction < 0 else (4, 0)
    one = [[(3 + back, 11), (3 + tip, 7), (3 + back, 3)]]
    strokes = []
    for k in range(count):
        strokes += moved(one, 5 * k)
    return 8 + 5 * count, strokes, []


def hanging(char):
    """"!" or "?" turned over and hung from the x-height."""
    advance, strokes, _ = GLYPHS[char]
    low, high = ink_x(strokes)
    return advance, moved(turned(strokes, 180, (low + high) / 2, 10.5), 0, -7), []


def with_strokes(char, extra, dx=0.0):
    advance, strokes, circles = GLYPHS[char]
    return advance, moved(strokes, dx) + extra, circles


def per_mille():
    """"%" with a second ring beside its lower one."""
    advance, strokes, _ = GLYPHS["%"]
    lower = min(strokes[1:], key=lambda s: ink_y([s])[0])
    return advance + 9, strokes + moved([lower], 9), []


def joined(first, second, overlap, squeeze=1.0):
    """Two letters drawn as one, the second over the first's right side."""
    a_advance, a, _ = GLYPHS[first]
    b_advance, b, _ = GLYPHS[second]
    a = moved(a, 0, 0, squeeze, 1.0)
    shift = ink_x(a)[1] - ink_x(b)[0] - overlap
    return shift + b_advance, a + moved(b, shift), []


def latin_glyphs():
    """The characters of the Latin code pages beyond ASCII that are no
    letter with an accent, by their Unicode number."""
    g = {}
    dash_y = GLYPHS["-"][1][0][0][1]
    g.update({
        0xA1: hanging("!"),
        0xA2: with_strokes("c", [[(9, 17), (9, -3)]]),
        0xA3: (20, [[(16, 18), (15, 20), (13, 21), (11, 21), (9, 20), (8, 18), (8, 4), (7, 2), (5, 0)],
                    [(4, 0), (17, 0)], [(4, 11), (13, 11)]], []),
        0xA4: (20, [[(4, 4), (6, 6)], [(16, 4), (14, 6)], [(4, 16), (6, 14)], [(16, 16), (14, 14)]], [(10, 10, 5)]),
        0xA5: with_strokes("Y", [[(4, 8), (14, 8)], [(4, 4), (14, 4)]]),
        0xA6: (8, [[(4, 25), (4, 12)], [(4, 6), (4, -7)]], []),
        0xA7: (20, scaled("S", 0.6, 4, 8) + scaled("S", 0.6, 4, -3), []),
        0xA8: spacing(ACCENTS[DIAERESIS]),
        0xA9: (27, moved(GLYPHS["C"][1], 7.5, 5.25, 0.5), [(13, 10, 10)]),
        0xAA: (14, scaled("a", 0.6, 1, 10) + [[(3, 8), (11, 8)]], []),
        0xAB: chevrons(2, -1),
        0xAC: (26, [[(4, 11), (22, 11), (22, 6)]], []),
        0xAD: GLYPHS["-"],
        0xAE: (27, moved(GLYPHS["R"][1], 7.5, 5.25, 0.5), [(13, 10, 10)]),
        0xAF: spacing(ACCENTS[MACRON]),
        0xB2: (13, scaled("2", 0.55, 1, 10), []),
        0xB3: (13, scaled("3", 0.55, 1, 10), []),
        0xB4: spacing(ACCENTS[ACUTE]),
        0xB5: with_strokes("u", [[(4, 4), (4, -7)]]),
        0xB6: (20, [[(9, 0), (9, 21)], [(14, 0), (14, 21)], [(17, 21), (8, 21), (5, 20), (4, 19), (3, 17), (3, 15),
                                                             (4, 13), (5, 12), (8, 11), (9, 11)]], []),
        0xB7: (8, moved(GLYPHS["."][1], 0, 5), []),
        0xB8: (10, cedilla(5), []),
        0xB9: (13, scaled("1", 0.55, 1, 10), []),
        0xBA: (14, scaled("o", 0.6, 0.5, 10) + [[(3, 8), (11, 8)]], []),
        0xBB: chevrons(2, 1),
        0xBC: fraction("1", "4"),
        0xBD: fraction("1", "2"),
        0xBE: fraction("3", "4"),
        0xBF: hanging("?"),
        0xC6: (23, [[(12, 21), (2, 0)], [(5, 7), (12, 7)], [(12, 21), (12, 0)], [(12, 21), (21, 21)],
                    [(12, 11), (19, 11)], [(12, 0), (21, 0)]], []),
        0xD0: with_strokes("D", [[(1, 11), (9, 11)]]),
        0xD7: (26, turned(GLYPHS["+"][1], 45, 13, 9), []),
        # The text code of the diameter sign gives this letter too: a sign
        # drawn small would turn Danish and Norwegian capitals into it.
        0xD8: with_strokes("O", [[(2, -1), (20, 22)]]),
        0xDE: (21, [[(4, 21), (4, 0)], [(p[0], p[1] - 4) for p in GLYPHS["P"][1][1]]], []),
        0xDF: (19, [[(4, 0), (4, 15), (5, 18), (6, 19.5), (8, 20.5), (10, 21), (12, 20.5), (14, 19), (15, 17),
                     (14.5, 15), (13, 13.5), (10, 13)],
                    [(10, 13), (13, 12.5), (15.5, 11), (16.5, 8.5), (16.5, 5), (15.5, 2.5), (13.5, 0.5), (11, 0),
                     (8, 0)]], []),
        0xE6: joined("a", "e", 0),
        0xF0: with_strokes("o", [[(10, 21), (13, 18), (15.5, 14), (16, 11), (16, 8)], [(7, 17), (14, 21)]]),
        0xF7: (26, GLYPHS["-"][1] + [dot(13, 15), dot(13, 3)], []),
        0xF8: with_strokes("o", [[(2, -1), (17, 15)]]),
        0xFE: (19, [[(4, 21), (4, -7)]] + GLYPHS["p"][1][1:], []),
        0x152: joined("O", "E", 0, 0.8),
        0x153: joined("o", "e", 0),
        0x192: (14, [[(12, 21), (10, 21), (8, 20), (7, 17), (7, -3), (6, -6), (4, -7), (2, -7)],
                     [(4, 14), (11, 14)]], []),
        0x110: with_strokes("D", [[(1, 11), (9, 11)]]),
        0x111: with_strokes("d", [[(12, 18), (18, 18)]]),
        0x131: (GLYPHS["i"][0], without_dot(GLYPHS["i"][1]), []),
        0x141: with_strokes("L", [[(1, 8), (8, 13)]]),
        0x142: with_strokes("l", [[(1, 9), (7, 13)]]),
        0x2C6: spacing(ACCENTS[CIRCUMFLEX]),
        0x2C7: spacing(ACCENTS[CARON]),
        0x2D8: spacing(ACCENTS[BREVE]),
        0x2D9: spacing(ACCENTS[DOT_ABOVE]),
        0x2DB: (10, ogonek(6), []),
        0x2DD: spacing(ACCENTS[DOUBLE_ACUTE]),
        0x2DC: spacing(tilde()),
        0x2013: (24, [[(2, dash_y), (22, dash_y)]], []),
        0x2014: (32, [[(1, dash_y), (31, dash_y)]], []),
        0x2018: GLYPHS["`"],
        0x2019: GLYPHS["'"],
        0x201A: GLYPHS[","],
        0x201C: quotes("`", 2, 0),
        0x201D: quotes("'", 2, 0),
        0x201E: quotes(",", 2, 0),
        0x2020: (16, [[(8, 21), (8, -5)], [(3, 15), (13, 15)]], []),
        0x2021: (16, [[(8, 21), (8, -5)], [(3, 15), (13, 15)], [(3, 3), (13, 3)]], []),
        0x2022: (12, [], [(6, 9, 1), (6, 9, 2), (6, 9, 3)]),
        0x2026: quotes(".", 3, 0, 8),
        0x2030: per_mille(),
        0x2039: chevrons(1, -1),
        0x203A: chevrons(1, 1),
        0x20AC: with_strokes("C", [[(1, 12.5), (12, 12.5)], [(1, 8.5), (11, 8.5)]], 1),
        0x2122: (26, scaled("T", 0.45, 1, 11.5) + scaled("M", 0.45, 9, 11.5), []),
    })
    return g


# The Hershey glyphs of ASCII, by character.
GLYPHS = {}
def code_page_characters():
    """The printable characters of the Latin code pages beyond ASCII but
    the no-break space, which text draws as a space."""
    chars = set()
    for code_page in CODE_PAGES:
        chars |= set(bytes(range(0x80, 0x100)).decode("cp%d" % code_page, errors="ignore"))
    return sorted(c for c in chars if c.isprintable() and c != "\xa0")


def add_extra_glyphs(glyphs):
    """Degree and plus-minus, which the Hershey simplex lacks."""
    glyphs[176] = (12, [], [(6, 17, 3)])
    glyphs[177] = (20, [[(10, 7), (10, 19)], [(4, 13), (16, 13)], [(4, 3), (16, 3)]], [])


def build_font(name, glyphs, tolerance, flatness):
    shapes = {}
    for code, (advance, strokes, circles) in sorted(glyphs.items()):
        smoothed = [smooth_stroke(s, flatness) for s in strokes]
        if any(curved for _, curved in smoothed):
            strokes = [points for points, _ in smoothed]
        elif tolerance:
            strokes = [simplify(s, tolerance) for s in strokes]
        shapes[code] = encode(advance, strokes, circles)

    info = name.encode("ascii") + b"\0" + bytes([ABOVE, BELOW, 0, 0])
    entries = [(0, info)] + [(code, b"\0" + shapes[code]) for code in sorted(shapes)]
    out = bytearray(SIGNATURE.ljust(28, b"\0"))
    out += struct.pack("<h", len(entries))
    for number, data in entries:
        out += struct.pack("<HH", number, len(data))
    for _, data in entries:
        out += data
    return bytes(out)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    source = os.path.join(sys.argv[2] if len(sys.argv) > 2 else HERSHEY_DIR, SOURCE)
    for index, (_, advance, strokes) in enumerate(read_hershey(source)):
        if FIRST_CODE + index <= LAST_CODE:
            GLYPHS[chr(FIRST_CODE + index)] = (advance, strokes, [])
    glyphs = {ord(char): glyph for char, glyph in GLYPHS.items()}
    add_extra_glyphs(glyphs)
    glyphs.update(latin_glyphs())
    for char in code_page_characters():
        glyph = glyphs.get(ord(char)) or composed(char)
        if glyph is None:
            sys.exit("no glyph for U+%04X" % ord(char))
        glyphs[ord(char)] = glyph
    os.makedirs(out_dir, exist_ok=True)
    for file_name, title, tolerance, flatness in (
            ("simplex.shx", "Simplex, from the Hershey simplex roman", 0, SIMPLEX_FLATNESS),
            ("txt.shx", "Txt, from the Hershey simplex roman", TXT_TOLERANCE, TXT_FLATNESS)):
        with open(os.path.join(out_dir, file_name), "wb") as f:
            f.write(build_font(title, glyphs, tolerance, flatness))


if __name__ == "__main__":
    main()
