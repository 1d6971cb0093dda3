"""Effect sprites: the tap burst, the drop puff of stars and firework particles."""
import math
import random

import svg as S  # first: it puts tools/art on the import path
import palette as P
from svg import M, L, f

B = P.BRIGHT
N = P.NEUTRAL
U = P.UI
OW = S.OW

PARTICLE_COLOURS = ["red", "orange", "yellow", "green", "sky", "violet", "pink"]


def sparkle_d(x, y, r):
    """A four-pointed twinkle with soft concave sides."""
    k = r * 0.3
    return " ".join([M(x, y - r), "Q%s %s %s %s" % (f(x + k), f(y - k), f(x + r), f(y)),
                     "Q%s %s %s %s" % (f(x + k), f(y + k), f(x), f(y + r)),
                     "Q%s %s %s %s" % (f(x - k), f(y + k), f(x - r), f(y)),
                     "Q%s %s %s %s" % (f(x - k), f(y - k), f(x), f(y - r)), "Z"])


def tap_burst():
    size = 400
    doc = S.Doc(size, size)
    c = size / 2
    doc.add(S.circle(c, c, 120, "none", width=OW * 0 + 30 + 2 * OW).replace(P.OUTLINE, P.OUTLINE, 1))
    doc.add(S.circle(c, c, 120, "none", width=30).replace(P.OUTLINE, U["gold"]))
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x0, y0 = c + math.cos(a) * 152, c + math.sin(a) * 152
        x1, y1 = c + math.cos(a) * 180, c + math.sin(a) * 180
        doc.add(S.stroke_path(M(x0, y0) + " " + L(x1, y1), P.OUTLINE, 22 + 2 * OW))
        doc.add(S.stroke_path(M(x0, y0) + " " + L(x1, y1), N["white"], 22))
    for i in range(4):
        a = math.radians(i * 90)
        doc.add(S.path(sparkle_d(c + math.cos(a) * 166, c + math.sin(a) * 166, 26), N["white"], width=OW * 0.8))
    return doc


def sparkle(size=160, color=N["white"]):
    doc = S.Doc(size, size)
    c = size / 2
    doc.add(S.path(sparkle_d(c, c, c - OW - 2), color))
    doc.add(S.circle(c - c * 0.12, c - c * 0.12, c * 0.1, P.HIGHLIGHT, stroke=False, opacity=0.8))
    return doc


def drop_puff():
    size = 480
    doc = S.Doc(size, size)
    c = size / 2
    # a soft white puff with stars flying out of it
    for dx, dy, r in [(-70, 20, 80), (60, 30, 84), (0, -40, 92), (0, 50, 76)]:
        doc.add(S.circle(c + dx, c + dy, r, N["white"], stroke=False, opacity=0.85))
    rng = random.Random(71)
    cols = [B[k] for k in PARTICLE_COLOURS]
    for i in range(7):
        a = math.radians(-90 + i * 360 / 7 + rng.uniform(-12, 12))
        d = rng.uniform(150, 185)
        r = rng.uniform(34, 46)
        doc.add(S.path(S.star_d(c + math.cos(a) * d, c + math.sin(a) * d, r, r * 0.5, 5, rng.uniform(-110, -70)), cols[i % len(cols)]))
    for i in range(5):
        a = math.radians(i * 72 + 36)
        doc.add(S.path(sparkle_d(c + math.cos(a) * 95, c + math.sin(a) * 95, 18), U["gold"], width=OW * 0.7))
    return doc


def sparkle_burst():
    """The correct-drop burst: a soft light with golden twinkles and small stars around it."""
    size = 420
    doc = S.Doc(size, size)
    c = size / 2
    for r, o in [(120, 0.18), (90, 0.28), (60, 0.45)]:
        doc.add(S.circle(c, c, r, N["white"], stroke=False, opacity=o))
    for i in range(8):
        a = math.radians(i * 45)
        d = 150 if i % 2 == 0 else 118
        doc.add(S.path(sparkle_d(c + math.cos(a) * d, c + math.sin(a) * d, 34 if i % 2 == 0 else 24),
                       U["gold"], width=OW * 0.7))
    cols = [B[k] for k in ("pink", "sky", "yellow", "violet")]
    for i in range(4):
        a = math.radians(i * 90 + 45 + 22.5)
        doc.add(S.path(S.star_d(c + math.cos(a) * 160, c + math.sin(a) * 160, 22, 11), cols[i]))
    doc.add(S.path(sparkle_d(c, c, 46), N["white"], width=OW * 0.7))
    return doc


def slot_glow():
    """A soft golden halo laid over a slot to show where an item belongs; no outline."""
    size = 300
    doc = S.Doc(size, size)
    c = size / 2
    for i in range(9):
        r = c - 6 - i * 14
        doc.add(S.circle(c, c, r, U["gold"], stroke=False, opacity=0.1 + 0.04 * i))
    doc.add(S.circle(c, c, 26, N["white"], stroke=False, opacity=0.5))
    return doc


def star_particle(color, size=120):
    doc = S.Doc(size, size)
    c = size / 2
    doc.add(S.path(S.star_d(c, c + 3, c - OW - 4, (c - OW - 4) * 0.5), color))
    doc.add(S.highlight(S.ellipse_d(c - c * 0.2, c - c * 0.22, c * 0.14, c * 0.08)))
    return doc


def confetti(color, w=96, h=56):
    doc = S.Doc(w, h)
    m = OW / 2 + 2
    doc.add(S.rect(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) * 0.3, color))
    doc.add(S.rect(m + 8, m + 6, w - 2 * m - 16, 6, 3, P.HIGHLIGHT, stroke=False, opacity=0.5))
    return doc


def heart_particle(color, size=110):
    doc = S.Doc(size, size)
    c = size / 2
    doc.add(S.path(S.heart_d(c, c + 2, c * 0.78), color))
    doc.add(S.highlight(S.ellipse_d(c - c * 0.38, c - c * 0.3, c * 0.14, c * 0.08)))
    return doc


def sprites():
    e = "Effects/"
    out = [
        {"path": e + "Tap_Burst.png", "doc": tap_burst(), "purpose": "tap effect: a golden ring with rays; scale up and fade"},
        {"path": e + "Sparkle.png", "doc": sparkle(), "purpose": "white twinkle particle for taps and picks"},
        {"path": e + "Sparkle_Gold.png", "doc": sparkle(color=U["gold"]), "purpose": "golden twinkle particle (coins)"},
        {"path": e + "Drop_Puff.png", "doc": drop_puff(), "purpose": "drop effect: a white puff with stars flying out"},
        {"path": e + "Sparkle_Burst.png", "doc": sparkle_burst(), "purpose": "correct drop: light and golden twinkles on the slot"},
        {"path": e + "Slot_Glow.png", "doc": slot_glow(), "purpose": "a miss: the item's own slot glows briefly"},
    ]
    for k in PARTICLE_COLOURS:
        name = k.capitalize()
        out.append({"path": e + "Star_%s.png" % name, "doc": star_particle(B[k]), "purpose": "star particle (%s) for drops and fireworks" % k})
        out.append({"path": e + "Confetti_%s.png" % name, "doc": confetti(B[k]), "purpose": "confetti strip (%s) for fireworks" % k})
    for k in ("red", "pink", "violet"):
        out.append({"path": e + "Heart_%s.png" % k.capitalize(), "doc": heart_particle(B[k]), "purpose": "heart particle (%s) for fireworks" % k})
    return out
