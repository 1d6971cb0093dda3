"""The game-scene backgrounds and the level map, 1600x900 display (3200x1800 PNG).

The character stands in the middle (about x 1150..2050, y 260..1500 in PNG pixels, feet near
y 1500), so every scene keeps that column calm: flat wall, sky or ground, with the scenery's
interest pushed to the sides. The camera at 1280x720 shows x 320..2880, y 180..1620 when
centred; the left part of that is under the item panel.
"""
import math
import random

import svg as S  # first: it puts tools/art on the import path
import palette as P
from svg import M, L, Q, C, f

W, H = 3200, 1800
FEET_Y = 1500
B = P.BRIGHT
N = P.NEUTRAL
SC = P.SCENERY


# ---------------------------------------------------------------- shared scenery pieces

def sky(doc, top=SC["sky_top"], bottom=SC["sky_bottom"], to=1300):
    g = doc.linear([(0, top), (1, bottom)], 0, 0, 0, 1)
    doc.add('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (W, to, g))


def cloud(x, y, w):
    d = S.cloud_d(x, y, w)
    return S.group([
        S.path(d, SC["cloud"]),
        S.highlight(S.ellipse_d(x - w * 0.05, y - w * 0.3, w * 0.16, w * 0.07)),
    ])


def sun(x, y, r, face=True):
    items = []
    for i in range(12):
        a = math.radians(i * 30 + 15)
        x1, y1 = x + math.cos(a) * r * 1.28, y + math.sin(a) * r * 1.28
        x2, y2 = x + math.cos(a) * r * 1.6, y + math.sin(a) * r * 1.6
        items.append(S.stroke_path(M(x1, y1) + " " + L(x2, y2), B["orange"], S.OW * 3.2))
    items.append(S.circle(x, y, r, SC["sun"]))
    items.append(S.highlight(S.ellipse_d(x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.18)))
    if face:
        items += smile_face(x, y + r * 0.05, r * 0.6)
    return S.group(items)


def smile_face(x, y, s, cheek=B["coral"]):
    return [
        S.ellipse(x - s * 0.38, y - s * 0.12, s * 0.08, s * 0.12, P.OUTLINE, stroke=False),
        S.ellipse(x + s * 0.38, y - s * 0.12, s * 0.08, s * 0.12, P.OUTLINE, stroke=False),
        S.stroke_path(M(x - s * 0.25, y + s * 0.18) + " " + Q(x, y + s * 0.45, x + s * 0.25, y + s * 0.18)),
        S.ellipse(x - s * 0.62, y + s * 0.16, s * 0.14, s * 0.09, cheek, stroke=False, opacity=0.6),
        S.ellipse(x + s * 0.62, y + s * 0.16, s * 0.14, s * 0.09, cheek, stroke=False, opacity=0.6),
    ]


def hill(y_base, peaks, fill, stroke=True):
    """A rolling ridge through (x, y) peaks, closed down to the bottom of the canvas."""
    pts = [(-100, y_base)] + peaks + [(W + 100, y_base)]
    d = [M(-100, H + 50), L(*pts[0])]
    for i in range(1, len(pts)):
        x0, y0 = pts[i - 1]
        x1, y1 = pts[i]
        mx = (x0 + x1) / 2
        d.append(C(mx, y0, mx, y1, x1, y1))
    d.append(L(W + 100, H + 50))
    d.append("Z")
    return S.path(" ".join(d), fill, stroke=stroke)


def tree(x, base, s, leaf=SC["leaf"], fruit=None, rng=None):
    """A round lollipop tree, s = canopy radius."""
    items = [S.path(" ".join([M(x - s * 0.16, base), Q(x - s * 0.1, base - s * 0.8, x - s * 0.12, base - s * 1.3),
                              L(x + s * 0.12, base - s * 1.3), Q(x + s * 0.1, base - s * 0.8, x + s * 0.16, base), "Z"]),
                    SC["wood_dark"])]
    cy = base - s * 1.75
    blobs = [(-0.55, 0.15, 0.62), (0.55, 0.15, 0.62), (0, -0.35, 0.72), (0, 0.2, 0.7)]
    d = []
    for bx, by, br in blobs:
        d.append(S.ellipse_d(x + bx * s, cy + by * s, br * s, br * s * 0.92))
    # One outlined silhouette: stroke every blob underneath, then fill on top so inner seams vanish.
    items.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (" ".join(d), P.OUTLINE, f(S.OW * 2)))
    items.append('<path d="%s" fill="%s"/>' % (" ".join(d), leaf))
    items.append(S.highlight(S.ellipse_d(x - s * 0.3, cy - s * 0.6, s * 0.32, s * 0.18)))
    if fruit:
        rng = rng or random.Random(int(x))
        for i in range(5):
            a = rng.uniform(0, math.tau)
            r = rng.uniform(0.2, 0.75) * s
            items.append(S.circle(x + math.cos(a) * r, cy + math.sin(a) * r * 0.7, s * 0.1, fruit))
    return S.group(items)


def bush(x, base, w, fill=SC["leaf"], flowers=None):
    h = w * 0.45
    d = " ".join([M(x - w / 2, base),
                  C(x - w * 0.62, base - h * 0.8, x - w * 0.3, base - h * 1.25, x - w * 0.15, base - h * 0.9),
                  C(x - w * 0.05, base - h * 1.45, x + w * 0.3, base - h * 1.35, x + w * 0.27, base - h * 0.8),
                  C(x + w * 0.5, base - h * 0.95, x + w * 0.62, base - h * 0.3, x + w / 2, base), "Z"])
    items = [S.path(d, fill), S.highlight(S.ellipse_d(x - w * 0.12, base - h * 0.95, w * 0.12, h * 0.12))]
    if flowers:
        for i, (fx, fy) in enumerate([(-0.28, 0.55), (0.05, 0.8), (0.3, 0.45), (-0.05, 0.35)]):
            items.append(flower_head(x + fx * w, base - fy * h, w * 0.055, flowers[i % len(flowers)]))
    return S.group(items)


def flower_head(x, y, r, petal, centre=B["yellow"]):
    items = []
    for i in range(5):
        a = math.radians(i * 72 - 90)
        items.append(S.circle(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.72, petal, width=S.OW * 0.7))
    items.append(S.circle(x, y, r * 0.55, centre, width=S.OW * 0.7))
    return S.group(items)


def flower(x, base, h, petal):
    return S.group([
        S.stroke_path(M(x, base) + " " + Q(x - h * 0.1, base - h * 0.5, x, base - h), SC["leaf_dark"], S.OW * 1.3),
        S.path(" ".join([M(x, base - h * 0.35), Q(x + h * 0.3, base - h * 0.55, x + h * 0.38, base - h * 0.38),
                         Q(x + h * 0.2, base - h * 0.25, x, base - h * 0.35), "Z"]), SC["leaf"], width=S.OW * 0.7),
        flower_head(x, base - h, h * 0.16, petal),
    ])


def grass_tufts(rng, n, x0, x1, y0, y1, avoid=None, color=SC["grass_dark"], water=()):
    """Tufts scattered over a band; none in the x range `avoid` or inside a `water` ellipse."""
    items = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if avoid and avoid[0] < x < avoid[1]:
            continue
        if any(((x - cx) / (rx + 30)) ** 2 + ((y - cy) / (ry + 30)) ** 2 < 1 for cx, cy, rx, ry in water):
            continue
        s = rng.uniform(14, 22)
        items.append(S.stroke_path(" ".join([M(x - s, y - s * 0.9), Q(x - s * 0.6, y, x, y),
                                             Q(x + s * 0.6, y, x + s, y - s * 0.9),
                                             M(x, y), L(x, y - s * 1.2)]), color, S.OW * 0.8))
    return S.group(items)


def butterfly(x, y, s, wing, rot=0):
    return S.group([
        S.ellipse(x - s * 0.55, y - s * 0.3, s * 0.55, s * 0.45, wing, width=S.OW * 0.8),
        S.ellipse(x + s * 0.55, y - s * 0.3, s * 0.55, s * 0.45, wing, width=S.OW * 0.8),
        S.ellipse(x - s * 0.4, y + s * 0.35, s * 0.35, s * 0.3, wing, width=S.OW * 0.8),
        S.ellipse(x + s * 0.4, y + s * 0.35, s * 0.35, s * 0.3, wing, width=S.OW * 0.8),
        S.ellipse(x, y, s * 0.13, s * 0.6, P.OUTLINE, stroke=False),
        S.stroke_path(M(x, y - s * 0.5) + " " + Q(x - s * 0.1, y - s * 0.9, x - s * 0.35, y - s * 1.0), width=S.OW * 0.7),
        S.stroke_path(M(x, y - s * 0.5) + " " + Q(x + s * 0.1, y - s * 0.9, x + s * 0.35, y - s * 1.0), width=S.OW * 0.7),
    ], transform="rotate(%s %s %s)" % (f(rot), f(x), f(y)))


def bunting(x0, y0, x1, y1, sag, colors, n):
    """A garland of pennants hanging on a sagging string."""
    items = []
    mx, my = (x0 + x1) / 2, max(y0, y1) + sag
    items.append(S.stroke_path(M(x0, y0) + " " + Q(mx, my + sag * 0.0, x1, y1), width=S.OW * 0.8))
    for i in range(n):
        t = (i + 0.5) / n
        # point on the quadratic curve and its neighbour for the slope
        bx = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mx + t * t * x1
        by = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * my + t * t * y1
        w = 34
        items.append(S.path(S.rounded_polygon([(bx - w, by), (bx + w, by), (bx, by + w * 2.0)], 6),
                            colors[i % len(colors)], width=S.OW * 0.8))
    return S.group(items)


def shadow(x, y, rx, ry, opacity=0.14):
    return S.ellipse(x, y, rx, ry, P.SHADE, stroke=False, opacity=opacity)


# ---------------------------------------------------------------- Character 1

def bedroom():
    doc = S.Doc(W, H)
    wall = SC["wall_pink"]
    doc.add(S.rect(-20, -20, W + 40, 1330, 0, wall, stroke=False))
    # Soft wide stripes on the wallpaper: calm enough to stand in front of.
    for i in range(0, 17):
        x = i * 200
        doc.add(S.rect(x, -20, 100, 1330, 0, N["white"], stroke=False, opacity=0.35))
    # Little hearts along the top of the wall, only at the sides.
    for x in list(range(420, 1100, 170)) + list(range(2150, 2850, 170)):
        doc.add(S.path(S.heart_d(x + 50, 270, 20), B["pink"], stroke=False, opacity=0.55))
    # Floor
    doc.add(S.rect(-20, 1300, W + 40, 520, 0, SC["wood"]))
    for y in (1400, 1520, 1660):
        doc.add(S.stroke_path(M(-20, y) + " " + L(W + 20, y), SC["wood_dark"], S.OW * 0.8, 0.7))
    rng = random.Random(11)
    for row, (ya, yb) in enumerate([(1300, 1400), (1400, 1520), (1520, 1660), (1660, 1800)]):
        x = rng.uniform(0, 300)
        while x < W:
            doc.add(S.stroke_path(M(x, ya + 6) + " " + L(x, yb - 6), SC["wood_dark"], S.OW * 0.8, 0.7))
            x += rng.uniform(380, 560)
    doc.add(S.rect(-20, 1270, W + 40, 46, 14, N["white"]))  # skirting board
    # Round rug under the feet
    doc.add(S.ellipse(1600, 1540, 560, 150, B["violet"]))
    doc.add(S.ellipse(1600, 1540, 480, 116, SC["wall_lilac"], width=S.OW * 0.8))
    doc.add(S.path(S.star_d(1600, 1545, 60, 28), B["pink"], stroke=False, opacity=0.0))
    doc.add(S.ellipse(1600, 1540, 400, 84, B["pink"], stroke=False, opacity=0.5))

    # Window with curtains, left
    wx, wy, ww, wh = 560, 380, 520, 560
    doc.add(S.rect(wx - 20, wy - 20, ww + 40, wh + 40, 60, N["white"]))
    g = doc.linear([(0, SC["sky_top"]), (1, SC["sky_bottom"])])
    doc.add('<rect x="%d" y="%d" width="%d" height="%d" rx="44" fill="%s" stroke="%s" stroke-width="%d"/>'
            % (wx, wy, ww, wh, g, P.OUTLINE, S.OW))
    clip = doc.clip('<rect x="%d" y="%d" width="%d" height="%d" rx="44"/>' % (wx, wy, ww, wh))
    doc.add(S.group([cloud(wx + 180, wy + 200, 230), cloud(wx + 400, wy + 330, 160),
                     sun(wx + 420, wy + 110, 46, face=False),
                     hill(wy + wh - 60, [(wx + 100, wy + wh - 120), (wx + 380, wy + wh - 90)], SC["grass"])], clip=clip))
    doc.add(S.stroke_path(M(wx + ww / 2, wy) + " " + L(wx + ww / 2, wy + wh), N["white"], 24))
    doc.add(S.stroke_path(M(wx, wy + wh / 2) + " " + L(wx + ww, wy + wh / 2), N["white"], 24))
    doc.add(S.rect(wx - 60, wy + wh + 10, ww + 120, 44, 22, N["white"]))  # sill
    # Curtains
    for side in (-1, 1):
        cx = wx + (0 if side < 0 else ww)
        x_out = cx + side * 110
        x_in = cx - side * 60
        d = " ".join([M(x_out, wy - 60), L(x_in, wy - 60),
                      C(x_in - side * 10, wy + 200, x_in + side * 120, wy + 360, x_in + side * 60, wy + 560),
                      Q(x_in + side * 90, wy + 640, x_out + side * 10, wy + 650),
                      Q(x_out - side * 30, wy + 300, x_out, wy - 60), "Z"])
        doc.add(S.path(d, B["pink"]))
        doc.add(S.stroke_path(M(x_in + side * 60, wy + 500) + " " + Q(x_out, wy + 380, x_out + side * 5, wy + 60), B["magenta"], S.OW * 0.8, 0.5))
        doc.add(S.rect(x_in + side * 30 - 40, wy + 440, 80, 30, 15, B["yellow"]))
    doc.add(S.rect(wx - 200, wy - 90, ww + 400, 36, 18, SC["wood_dark"]))
    doc.add(S.circle(wx - 200, wy - 72, 30, B["yellow"]))
    doc.add(S.circle(wx + ww + 200, wy - 72, 30, B["yellow"]))
    # Little chest of drawers with a plant under the window
    dx, dy = 560, 1040
    doc.add(S.rect(dx, dy, 360, 250, 26, B["sky"]))
    for i in range(2):
        doc.add(S.rect(dx + 30, dy + 30 + i * 110, 300, 90, 20, SC["sky_top"]))
        doc.add(S.circle(dx + 180, dy + 75 + i * 110, 14, B["yellow"]))
    doc.add(S.rect(dx + 30, dy + 248, 30, 30, 8, SC["wood_dark"]))
    doc.add(S.rect(dx + 300, dy + 248, 30, 30, 8, SC["wood_dark"]))
    # pot with a flower
    px = dx + 260
    doc.add(S.group([
        S.stroke_path(M(px, dy - 60) + " " + L(px, dy - 150), SC["leaf_dark"], S.OW * 1.4),
        S.ellipse(px - 40, dy - 110, 40, 20, SC["leaf"], width=S.OW * 0.8),
        S.ellipse(px + 40, dy - 100, 40, 20, SC["leaf"], width=S.OW * 0.8),
        flower_head(px, dy - 170, 26, B["coral"]),
        S.path(" ".join([M(px - 60, dy - 70), L(px + 60, dy - 70), L(px + 45, dy), L(px - 45, dy), "Z"]), B["orange"]),
    ]))
    doc.add(S.group([S.rect(dx + 40, dy - 90, 110, 90, 16, B["yellow"]),
                     S.rect(dx + 55, dy - 130, 80, 44, 14, B["lime"]),
                     S.circle(dx + 95, dy - 45, 18, B["red"], width=S.OW * 0.8)]))

    # Wardrobe with a mirror on the right
    ox, oy, ow, oh = 2220, 340, 560, 950
    doc.add(S.rect(ox, oy, ow, oh, 50, N["white"]))
    doc.add(S.path(" ".join([M(ox + 30, oy), Q(ox + ow / 2, oy - 130, ox + ow - 30, oy), "Z"]), N["white"]))
    doc.add(S.path(S.heart_d(ox + ow / 2, oy - 40, 28), B["pink"]))
    doc.add(S.rect(ox + 30, oy + 40, ow / 2 - 45, oh - 80, 34, B["pink"]))
    doc.add(S.rect(ox + ow / 2 + 15, oy + 40, ow / 2 - 45, oh - 80, 34, B["pink"]))
    # oval mirror on the left door
    doc.add(S.ellipse(ox + ow / 4 + 8, oy + 330, 90, 180, SC["wall_lilac"]))
    doc.add(S.highlight(" ".join([M(ox + ow / 4 - 40, oy + 260), L(ox + ow / 4 + 20, oy + 200),
                                  L(ox + ow / 4 + 50, oy + 230), L(ox + ow / 4 - 20, oy + 300), "Z"])))
    # drawer handles and little dress stickers
    doc.add(S.circle(ox + ow / 2 - 35, oy + oh / 2, 16, B["yellow"]))
    doc.add(S.circle(ox + ow / 2 + 35, oy + oh / 2, 16, B["yellow"]))
    doc.add(dress_icon(ox + ow * 0.75 - 8, oy + 300, 80, B["yellow"]))
    doc.add(dress_icon(ox + ow * 0.75 - 8, oy + 560, 70, B["sky"]))
    doc.add(S.rect(ox + 40, oy + oh - 20, 60, 40, 12, SC["wood_dark"]))
    doc.add(S.rect(ox + ow - 100, oy + oh - 20, 60, 40, 12, SC["wood_dark"]))
    # Garland of pennants at the top corners only
    doc.add(bunting(330, 150, 1150, 210, 110, [B["yellow"], B["sky"], B["pink"], B["lime"]], 8))
    doc.add(bunting(2050, 210, 2900, 150, 110, [B["lime"], B["pink"], B["sky"], B["yellow"]], 8))
    # A teddy bear sitting on the floor on the far left, a ball on the right
    doc.add(teddy(430, 1420, 1.0))
    doc.add(ball(2780, 1480, 80))
    return doc


def dress_icon(x, y, s, fill):
    d = " ".join([M(x - s * 0.3, y - s), L(x + s * 0.3, y - s), L(x + s * 0.35, y - s * 0.2),
                  Q(x + s * 0.9, y + s * 0.7, x + s * 0.9, y + s * 0.9), Q(x, y + s * 1.1, x - s * 0.9, y + s * 0.9),
                  Q(x - s * 0.9, y + s * 0.7, x - s * 0.35, y - s * 0.2), "Z"])
    return S.group([S.stroke_path(M(x - s * 0.3, y - s * 1.3) + " " + Q(x, y - s * 1.6, x + s * 0.3, y - s * 1.3), width=S.OW * 0.8),
                    S.path(d, fill, width=S.OW * 0.8),
                    S.stroke_path(M(x - s * 0.35, y - s * 0.2) + " " + L(x + s * 0.35, y - s * 0.2), width=S.OW * 0.8)])


def teddy(x, base, k):
    br = B["brown"]
    light = SC["wood"]
    s = 100 * k
    return S.group([
        shadow(x, base + 5, s * 1.3, s * 0.22),
        S.ellipse(x - s * 0.75, base - s * 0.25, s * 0.38, s * 0.28, br),
        S.ellipse(x + s * 0.75, base - s * 0.25, s * 0.38, s * 0.28, br),
        S.ellipse(x, base - s * 0.75, s * 0.8, s * 0.75, br),
        S.ellipse(x, base - s * 0.7, s * 0.45, s * 0.45, light, stroke=False),
        S.circle(x - s * 0.62, base - s * 2.15, s * 0.28, br),
        S.circle(x + s * 0.62, base - s * 2.15, s * 0.28, br),
        S.circle(x - s * 0.62, base - s * 2.15, s * 0.13, light, stroke=False),
        S.circle(x + s * 0.62, base - s * 2.15, s * 0.13, light, stroke=False),
        S.circle(x, base - s * 1.7, s * 0.7, br),
        S.ellipse(x, base - s * 1.5, s * 0.3, s * 0.22, light, width=S.OW * 0.8),
        S.ellipse(x, base - s * 1.58, s * 0.1, s * 0.07, P.OUTLINE, stroke=False),
        S.circle(x - s * 0.28, base - s * 1.85, s * 0.07, P.OUTLINE, stroke=False),
        S.circle(x + s * 0.28, base - s * 1.85, s * 0.07, P.OUTLINE, stroke=False),
        S.path(" ".join([M(x - s * 0.35, base - s * 1.12), L(x, base - s * 0.98), L(x + s * 0.35, base - s * 1.12),
                         L(x + s * 0.35, base - s * 0.85), L(x, base - s * 0.98), L(x - s * 0.35, base - s * 0.85), "Z"]),
               B["red"], width=S.OW * 0.8),
    ])


def ball(x, base, r):
    cy = base - r
    return S.group([
        shadow(x, base + 4, r * 1.0, r * 0.2),
        S.circle(x, cy, r, B["yellow"]),
        S.path(" ".join([M(x - r, cy), Q(x, cy - r * 0.5, x + r, cy), Q(x, cy + r * 0.5, x - r, cy), "Z"]), B["red"], width=S.OW * 0.8),
        S.path(" ".join([M(x, cy - r), Q(x - r * 0.45, cy, x, cy + r), Q(x + r * 0.45, cy, x, cy - r), "Z"]), B["sky"], width=S.OW * 0.8),
        S.circle(x, cy, r, "none"),
        S.highlight(S.ellipse_d(x - r * 0.4, cy - r * 0.5, r * 0.22, r * 0.13)),
    ])


def picket_fence(y_top, y_bot, x0, x1, gap_from=None, gap_to=None):
    items = []
    x = x0
    while x < x1:
        if gap_from is not None and gap_from < x < gap_to:
            x += 90
            continue
        items.append(S.path(S.rounded_polygon([(x - 28, y_bot), (x - 28, y_top + 30), (x, y_top), (x + 28, y_top + 30), (x + 28, y_bot)], 10), N["white"]))
        x += 90
    rails = []
    for y in (y_top + 70, y_bot - 50):
        if gap_from is None:
            rails.append(S.rect(x0 - 50, y, x1 - x0 + 100, 26, 13, N["white"]))
        else:
            rails.append(S.rect(x0 - 50, y, gap_from - x0 + 80, 26, 13, N["white"]))
            rails.append(S.rect(gap_to - 30, y, x1 - gap_to + 80, 26, 13, N["white"]))
    return S.group(rails + items)


def garden():
    doc = S.Doc(W, H)
    sky(doc)
    doc.add(sun(2620, 330, 120))
    doc.add(cloud(700, 360, 420), cloud(1650, 230, 300), cloud(2150, 420, 240))
    doc.add(hill(1080, [(400, 930), (1200, 1010), (2100, 900), (2900, 980)], SC["hill_far"]))
    doc.add(tree(420, 1130, 230, fruit=B["red"]))
    doc.add(tree(2880, 1110, 170, leaf=SC["leaf"]))
    doc.add(picket_fence(950, 1160, 320, 3000))
    doc.add(hill(1150, [(600, 1120), (1600, 1140), (2600, 1110)], SC["grass"]))
    # A sand path winding to the front, widening where the character stands
    d = " ".join([M(1500, 1135), Q(1420, 1300, 1280, 1420), Q(1120, 1600, 1000, 1850), L(2200, 1850),
                  Q(2050, 1600, 1900, 1420), Q(1760, 1300, 1700, 1135), "Z"])
    doc.add(S.path(d, SC["sand"]))
    doc.add(S.ellipse(1600, 1520, 420, 110, SC["sand"], stroke=False))
    doc.add(S.path(d, "none"))
    for (x, y, r) in [(1380, 1650, 28), (1830, 1700, 22), (1500, 1300, 16), (1720, 1260, 14)]:
        doc.add(S.ellipse(x, y, r * 1.5, r, SC["sand_dark"], stroke=False))
    # Flower beds at the sides
    doc.add(bush(760, 1270, 380, flowers=[B["pink"], B["yellow"], B["red"]]))
    doc.add(bush(2480, 1260, 420, flowers=[B["violet"], B["yellow"], B["pink"]]))
    rng = random.Random(21)
    cols = [B["red"], B["yellow"], B["pink"], B["violet"], B["sky"], B["orange"]]
    for i, (x, base) in enumerate([(420, 1560), (540, 1450), (680, 1650), (860, 1520), (980, 1380), (2250, 1420),
                                   (2380, 1600), (2560, 1470), (2700, 1640), (2830, 1420)]):
        doc.add(flower(x, base, rng.uniform(110, 150), cols[i % len(cols)]))
    doc.add(grass_tufts(rng, 40, 340, 2880, 1250, 1780, avoid=(1050, 2150)))
    doc.add(birdhouse(2750, 940))
    doc.add(butterfly(980, 700, 44, B["pink"], -15))
    doc.add(butterfly(2300, 760, 38, B["sky"], 12))
    doc.add(watering_can(2020, 1700))
    return doc


def birdhouse(x, top):
    return S.group([
        S.rect(x - 14, top + 150, 28, 230, 10, SC["wood_dark"]),
        S.rect(x - 80, top + 40, 160, 150, 24, B["sky"]),
        S.path(S.rounded_polygon([(x - 115, top + 60), (x, top - 40), (x + 115, top + 60)], 16), B["red"]),
        S.circle(x, top + 110, 30, P.OUTLINE, stroke=False),
        S.rect(x - 30, top + 150, 60, 12, 6, SC["wood_dark"], width=S.OW * 0.7),
    ])


def watering_can(x, base):
    return S.group([
        shadow(x, base + 6, 110, 18),
        S.path(" ".join([M(x + 70, base - 80), L(x + 170, base - 160), L(x + 190, base - 140), L(x + 85, base - 45), "Z"]), B["sky"]),
        S.ellipse(x + 185, base - 155, 22, 30, B["sky"], extra='transform="rotate(45 %s %s)"' % (f(x + 185), f(base - 155))),
        S.rect(x - 90, base - 150, 180, 150, 36, B["sky"]),
        S.stroke_path(M(x - 50, base - 150) + " " + Q(x, base - 240, x + 50, base - 150), width=S.OW * 2.4),
        S.stroke_path(M(x - 50, base - 150) + " " + Q(x, base - 240, x + 50, base - 150), B["sky"], S.OW * 0.9),
        S.highlight(S.ellipse_d(x - 40, base - 110, 26, 14)),
        S.path(S.heart_d(x + 10, base - 75, 24), B["pink"], width=S.OW * 0.7),
    ])


def beach():
    doc = S.Doc(W, H)
    sky(doc, to=1000)
    doc.add(sun(2650, 300, 115))
    doc.add(cloud(800, 300, 380), cloud(1800, 200, 260))
    # Sea
    doc.add(S.rect(-20, 900, W + 40, 500, 0, SC["sea_far"], stroke=False))
    doc.add(S.stroke_path(M(-20, 900) + " " + L(W + 20, 900)))
    doc.add(S.path(" ".join([M(-20, 1010)] + [Q(x + 100, 985, x + 200, 1010) for x in range(-20, W + 200, 200)] + [L(W + 20, 1400), L(-20, 1400), "Z"]), SC["sea"]))
    rng = random.Random(31)
    for _ in range(14):
        x, y = rng.uniform(200, 3000), rng.uniform(1030, 1150)
        if 1150 < x < 2050:
            continue
        doc.add(S.stroke_path(M(x, y) + " " + Q(x + 30, y - 18, x + 60, y) + " " + Q(x + 90, y - 18, x + 120, y), N["white"], S.OW * 0.9, 0.8))
    doc.add(sailboat(1000, 960, 0.9))
    doc.add(sailboat(2250, 930, 0.55))
    # Sand with a foamy edge
    edge = [M(-20, 1230)]
    for i, x in enumerate(range(-20, W + 200, 240)):
        edge.append(Q(x + 120, 1190 + (i % 2) * 20, x + 240, 1230))
    doc.add(S.path(" ".join(edge + [L(W + 20, 1300), L(-20, 1300), "Z"]), SC["foam"]))
    sand = [M(-20, 1260)]
    for i, x in enumerate(range(-20, W + 200, 320)):
        sand.append(Q(x + 160, 1230 + (i % 2) * 20, x + 320, 1260))
    doc.add(S.path(" ".join(sand + [L(W + 20, H + 20), L(-20, H + 20), "Z"]), SC["sand"]))
    for _ in range(30):
        x, y = rng.uniform(350, 2850), rng.uniform(1330, 1760)
        if 1150 < x < 2050:
            continue
        doc.add(S.circle(x, y, rng.uniform(5, 9), SC["sand_dark"], stroke=False))
    doc.add(palm(620, 1420, 1.0))
    for it in umbrella(2500, 1500):
        if isinstance(it, tuple):
            doc.add(S.group(it[2], clip=doc.clip(it[1])))
        else:
            doc.add(it)
    doc.add(towel(2420, 1560))
    doc.add(sandcastle(1000, 1600))
    doc.add(starfish(2120, 1680, 50, B["coral"], 10))
    doc.add(shell(1290, 1720, 40, B["pink"]))
    doc.add(shell(2820, 1420, 34, N["cream"]))
    doc.add(ball(2820, 1720, 70))
    return doc


def sailboat(x, water, k):
    s = 100 * k
    return S.group([
        S.path(" ".join([M(x - s * 1.2, water - s * 0.35), L(x + s * 1.2, water - s * 0.35), Q(x + s * 0.9, water + s * 0.15, x + s * 0.6, water + s * 0.15),
                         L(x - s * 0.6, water + s * 0.15), Q(x - s * 0.9, water + s * 0.15, x - s * 1.2, water - s * 0.35), "Z"]), B["red"], width=S.OW * max(0.6, k)),
        S.stroke_path(M(x, water - s * 0.35) + " " + L(x, water - s * 2.1), width=S.OW * max(0.6, k)),
        S.path(S.rounded_polygon([(x + s * 0.12, water - s * 2.0), (x + s * 0.12, water - s * 0.55), (x + s * 1.0, water - s * 0.55)], 8 * k), N["white"], width=S.OW * max(0.6, k)),
        S.path(S.rounded_polygon([(x - s * 0.12, water - s * 1.7), (x - s * 0.12, water - s * 0.55), (x - s * 0.8, water - s * 0.55)], 8 * k), B["yellow"], width=S.OW * max(0.6, k)),
        S.path(S.rounded_polygon([(x, water - s * 2.1), (x + s * 0.35, water - s * 2.0), (x, water - s * 1.9)], 4), B["sky"], width=S.OW * 0.6),
    ])


def palm(x, base, k):
    s = 100 * k
    items = [shadow(x + s * 0.5, base + 6, s * 2.2, s * 0.3)]
    # curved trunk of stacked segments
    segs = 8
    pts = [(x + s * 0.3 * math.sin(i / segs * 1.2) * 3, base - i * s * 0.95) for i in range(segs + 1)]
    for i in range(segs):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        w0 = s * (0.42 - i * 0.02)
        items.append(S.path(S.rounded_polygon([(x0 - w0, y0), (x0 + w0, y0), (x1 + w0 * 0.85, y1 - 10), (x1 - w0 * 0.85, y1 - 10)], 14), SC["wood"] if i % 2 else SC["wood_dark"]))
    tx, ty = pts[-1]
    for ang, ln in [(-160, 3.0), (-125, 2.6), (-60, 2.7), (-20, 3.0), (20, 2.4), (160, 2.4), (200, 2.2)]:
        a = math.radians(ang)
        ex, ey = tx + math.cos(a) * s * ln, ty + math.sin(a) * s * ln * 0.7 + s * 0.9
        mx, my = tx + math.cos(a) * s * ln * 0.5, ty + math.sin(a) * s * ln * 0.5 - s * 0.6
        nx, ny = -math.sin(a) * s * 0.42, math.cos(a) * s * 0.42
        items.append(S.path(" ".join([M(tx, ty), Q(mx + nx, my + ny, ex, ey), Q(mx - nx, my - ny, tx, ty), "Z"]), SC["leaf"]))
    for dx in (-0.3, 0.25, 0):
        items.append(S.circle(tx + dx * s, ty + s * 0.3 + abs(dx) * s * 0.3, s * 0.26, B["brown"]))
    return S.group(items)


def umbrella(x, base):
    """A striped beach umbrella: a dome with a scalloped hem on an outlined pole."""
    top = base - 700
    r, h = 330, 190
    items = [shadow(x - 40, base + 10, 300, 40)]
    items.append(S.stroke_path(M(x, base) + " " + L(x - 24, top), P.OUTLINE, 26 + 2 * S.OW))
    items.append(S.stroke_path(M(x, base) + " " + L(x - 24, top), SC["wood"], 26))
    cx = x - 24
    hem = [M(cx - r, top)]
    n = 5
    for i in range(n):
        x0 = cx - r + i * 2 * r / n
        hem.append(Q(x0 + r / n, top + 50, x0 + 2 * r / n, top))
    dome = " ".join([M(cx - r, top), C(cx - r, top - h * 1.3, cx + r, top - h * 1.3, cx + r, top)]
                    + [Q(cx + r - (i + 0.5) * 2 * r / n, top + 50, cx + r - (i + 1) * 2 * r / n, top) for i in range(n)] + ["Z"])
    cid_shape = '<path d="%s"/>' % dome
    items.append(S.path(dome, N["white"]))
    stripes = []
    for i in range(n):
        if i % 2 == 0:
            x0 = cx - r + i * 2 * r / n
            stripes.append(S.path(" ".join([M(cx, top - h * 1.1), L(x0 - 10, top + 60), L(x0 + 2 * r / n + 10, top + 60), "Z"]), B["red"], stroke=False))
    items.append(("CLIP", cid_shape, stripes))
    items.append(S.path(dome, "none"))
    items.append(S.highlight(S.ellipse_d(cx - r * 0.45, top - h * 0.6, 50, 22)))
    items.append(S.circle(cx, top - h * 0.98, 20, B["yellow"]))
    return items


def towel(x, y):
    return S.group([
        S.path(S.rounded_polygon([(x - 260, y), (x + 180, y - 40), (x + 260, y + 120), (x - 180, y + 160)], 20), B["sky"]),
        S.stroke_path(M(x - 230, y + 40) + " " + L(x + 200, y), N["white"], 20),
        S.stroke_path(M(x - 200, y + 110) + " " + L(x + 230, y + 75), N["white"], 20),
    ])


def sandcastle(x, base):
    sd, sdd = SC["sand_dark"], SC["wood"]
    return S.group([
        shadow(x, base + 6, 220, 30),
        S.rect(x - 190, base - 170, 380, 170, 18, sd),
        S.rect(x - 230, base - 300, 120, 300, 16, sd),
        S.rect(x + 110, base - 300, 120, 300, 16, sd),
        S.rect(x - 80, base - 330, 160, 200, 16, sd),
        S.path(" ".join([M(x - 40, base), L(x - 40, base - 70), Q(x, base - 120, x + 40, base - 70), L(x + 40, base), "Z"]), sdd),
        S.stroke_path(M(x, base - 330) + " " + L(x, base - 470), width=S.OW * 0.9),
        S.path(S.rounded_polygon([(x, base - 470), (x + 90, base - 440), (x, base - 410)], 8), B["pink"], width=S.OW * 0.9),
        S.rect(x - 210, base - 330, 80, 40, 10, sd), S.rect(x + 130, base - 330, 80, 40, 10, sd),
        S.circle(x - 170, base - 220, 14, sdd, stroke=False), S.circle(x + 170, base - 220, 14, sdd, stroke=False),
    ])


def starfish(x, y, r, fill, rot):
    return S.group([S.path(S.star_d(x, y, r, r * 0.45, 5, -90 + rot, r * 0.2), fill),
                    S.circle(x, y - r * 0.1, 4, N["white"], stroke=False),
                    S.circle(x - r * 0.3, y + r * 0.1, 4, N["white"], stroke=False),
                    S.circle(x + r * 0.3, y + r * 0.1, 4, N["white"], stroke=False)])


def shell(x, y, r, fill):
    d = " ".join([M(x - r, y), Q(x - r, y - r * 1.2, x, y - r * 1.1), Q(x + r, y - r * 1.2, x + r, y), Q(x, y + r * 0.4, x - r, y), "Z"])
    items = [S.path(d, fill)]
    for dx in (-0.5, 0, 0.5):
        items.append(S.stroke_path(M(x + dx * r * 0.4, y + r * 0.05) + " " + L(x + dx * r * 1.2, y - r * 0.9), width=S.OW * 0.6))
    return S.group(items)


# ---------------------------------------------------------------- Character 2

def park():
    doc = S.Doc(W, H)
    sky(doc)
    doc.add(sun(560, 300, 100))
    doc.add(cloud(1300, 260, 340), cloud(2500, 330, 420))
    doc.add(hill(1100, [(300, 960), (1300, 1040), (2300, 940), (3000, 1000)], SC["hill_far"]))
    doc.add(tree(2050 + 700, 1120, 150, leaf=SC["leaf_dark"]))
    doc.add(tree(900, 1100, 130, leaf=SC["leaf_dark"]))
    doc.add(hill(1160, [(800, 1120), (1900, 1150), (2700, 1120)], SC["grass"]))
    # A path crossing behind the character
    d = " ".join([M(-20, 1300), Q(800, 1230, 1600, 1290), Q(2400, 1350, W + 20, 1260), L(W + 20, 1360),
                  Q(2400, 1450, 1600, 1390), Q(800, 1330, -20, 1400), "Z"])
    doc.add(S.path(d, SC["sand"]))
    # Pond on the left with a duck, in front of the path so the path never crosses the water
    pond_xy = (700, 1560, 330, 95)
    doc.add(S.ellipse(*pond_xy, SC["water"]))
    doc.add(S.highlight(S.ellipse_d(600, 1530, 110, 18)))
    doc.add(duck(760, 1550))
    doc.add(S.ellipse(1600, 1510, 400, 90, SC["grass_dark"], stroke=False, opacity=0.5))
    doc.add(tree(420, 1240, 210, fruit=B["pink"]))
    doc.add(bench(2420, 1280))
    doc.add(balloons(2230, 1090))
    doc.add(lamp_post(2880, 1300))
    rng = random.Random(41)
    doc.add(grass_tufts(rng, 45, 340, 2880, 1420, 1780, avoid=(1100, 2100), water=[pond_xy]))
    for i, (x, base) in enumerate([(220, 1620), (330, 1770), (1050, 1770), (2200, 1620), (2520, 1700), (2760, 1560)]):
        doc.add(flower(x, base, 120, [B["yellow"], B["pink"], B["sky"], B["red"], B["violet"], B["orange"]][i]))
    doc.add(kite(1000, 480))
    return doc


def duck(x, y):
    return S.group([
        S.path(" ".join([M(x - 80, y - 20), Q(x - 90, y + 40, x, y + 40), Q(x + 80, y + 40, x + 70, y - 20), Q(x, y - 10, x - 80, y - 20), "Z"]), B["yellow"]),
        S.path(" ".join([M(x - 90, y - 30), L(x - 60, y - 5), L(x - 100, y - 5), "Z"]), B["yellow"], width=S.OW * 0.8),
        S.circle(x + 50, y - 60, 42, B["yellow"]),
        S.path(S.rounded_polygon([(x + 85, y - 65), (x + 130, y - 55), (x + 85, y - 42)], 6), B["orange"], width=S.OW * 0.8),
        S.circle(x + 60, y - 70, 7, P.OUTLINE, stroke=False),
    ])


def bench(x, base):
    w = 500
    return S.group([
        shadow(x, base + 10, 280, 30),
        S.rect(x - w / 2 + 40, base - 120, 26, 130, 10, SC["wood_dark"]),
        S.rect(x + w / 2 - 66, base - 120, 26, 130, 10, SC["wood_dark"]),
        S.rect(x - w / 2, base - 330, w, 60, 24, B["green"]),
        S.rect(x - w / 2, base - 250, w, 60, 24, B["green"]),
        S.rect(x - w / 2 - 20, base - 160, w + 40, 56, 24, B["green"]),
        S.highlight(S.ellipse_d(x - 150, base - 315, 60, 10)),
    ])


def balloons(x, y):
    items = []
    for i, (dx, dy, c) in enumerate([(-110, -60, B["red"]), (0, -140, B["yellow"]), (110, -50, B["sky"])]):
        bx, by = x + dx, y + dy
        items.append(S.stroke_path(M(bx, by + 80) + " " + Q(bx + 20, by + 170, x + 60, y + 200), width=S.OW * 0.7))
        items.append(S.path(" ".join([M(bx, by + 80), C(bx - 90, by + 40, bx - 80, by - 90, bx, by - 90),
                                       C(bx + 80, by - 90, bx + 90, by + 40, bx, by + 80), "Z"]), c))
        items.append(S.path(S.rounded_polygon([(bx, by + 76), (bx + 12, by + 96), (bx - 12, by + 96)], 4), c, width=S.OW * 0.7))
        items.append(S.highlight(S.ellipse_d(bx - 30, by - 40, 14, 24)))
    return S.group(items)


def lamp_post(x, base):
    return S.group([
        S.rect(x - 16, base - 620, 32, 620, 14, B["blue"]),
        S.rect(x - 50, base - 30, 100, 40, 16, B["blue"]),
        S.path(S.rounded_polygon([(x - 60, base - 620), (x + 60, base - 620), (x + 40, base - 740), (x - 40, base - 740)], 14), SC["window_glow"]),
        S.path(S.rounded_polygon([(x - 80, base - 740), (x + 80, base - 740), (x, base - 800)], 14), B["blue"]),
    ])


def kite(x, y):
    return S.group([
        S.stroke_path(M(x, y + 150) + " " + C(x - 40, y + 300, x + 60, y + 400, x - 20, y + 560), width=S.OW * 0.7),
        S.path(S.rounded_polygon([(x, y - 130), (x + 100, y), (x, y + 150), (x - 100, y)], 14), B["violet"]),
        S.path(S.rounded_polygon([(x, y - 130), (x + 100, y), (x, y), ], 6), B["pink"], width=S.OW * 0.8),
        S.path(S.rounded_polygon([(x, y + 150), (x - 100, y), (x, y)], 6), B["pink"], width=S.OW * 0.8),
        S.path(S.rounded_polygon([(x - 10, y + 300), (x + 30, y + 280), (x + 20, y + 320)], 4), B["yellow"], width=S.OW * 0.7),
        S.path(S.rounded_polygon([(x + 10, y + 420), (x + 50, y + 410), (x + 35, y + 450)], 4), B["sky"], width=S.OW * 0.7),
    ])


def castle_hall():
    doc = S.Doc(W, H)
    doc.add(S.rect(-20, -20, W + 40, 1340, 0, SC["stone"], stroke=False))
    # Big soft stone blocks, only faint lines
    for row in range(7):
        y = row * 190
        off = 0 if row % 2 else 160
        doc.add(S.stroke_path(M(-20, y) + " " + L(W + 20, y), SC["stone_dark"], S.OW * 0.9))
        for x in range(-160 + off, W + 200, 320):
            if 1150 < x < 2050 and 250 < y < 1300:
                continue
            doc.add(S.stroke_path(M(x, y) + " " + L(x, y + 190), SC["stone_dark"], S.OW * 0.9))
    # Two tall arched windows to the sides, each showing a sky
    for wx in (760, 2440):
        ww, top, bot = 320, 330, 1000
        d = " ".join([M(wx - ww / 2, bot), L(wx - ww / 2, top + ww / 2), "A%s %s 0 0 1 %s %s" % (f(ww / 2), f(ww / 2), f(wx + ww / 2), f(top + ww / 2)), L(wx + ww / 2, bot), "Z"])
        doc.add(S.path(d.replace("M", "M", 1), N["white"], width=S.OW * 1, extra='transform="translate(0 0)"'))
        g = doc.linear([(0, SC["sky_top"]), (1, SC["sky_bottom"])])
        inner = " ".join([M(wx - ww / 2 + 30, bot - 30), L(wx - ww / 2 + 30, top + ww / 2), "A%s %s 0 0 1 %s %s" % (f(ww / 2 - 30), f(ww / 2 - 30), f(wx + ww / 2 - 30), f(top + ww / 2)), L(wx + ww / 2 - 30, bot - 30), "Z"])
        doc.add('<path d="%s" fill="%s" stroke="%s" stroke-width="%d"/>' % (inner, g, P.OUTLINE, S.OW))
        clip = doc.clip('<path d="%s"/>' % inner)
        doc.add(S.group([cloud(wx - 20, top + 320, 200), S.path(S.star_d(wx + 60, top + 150, 26, 12), B["yellow"], width=S.OW * 0.8)], clip=clip))
        doc.add(S.stroke_path(M(wx, top + 30) + " " + L(wx, bot - 30), N["white"], 18))
        doc.add(S.stroke_path(M(wx - ww / 2 + 30, top + 420) + " " + L(wx + ww / 2 - 30, top + 420), N["white"], 18))
        doc.add(S.rect(wx - ww / 2 - 40, bot - 10, ww + 80, 50, 20, SC["stone_dark"]))
    # Banners hanging between windows and the middle, kept outside the character's column
    for bx, col in ((1120, B["pink"]), (2080, B["sky"])):
        doc.add(banner(bx, 120, col))
    # Pillars at the far sides
    for px in (380, 2820):
        doc.add(S.rect(px - 110, 80, 220, 1240, 30, SC["stone_dark"]))
        doc.add(S.rect(px - 140, 60, 280, 70, 24, SC["stone"]))
        doc.add(S.rect(px - 140, 1240, 280, 80, 24, SC["stone"]))
        doc.add(S.highlight(" ".join([M(px - 70, 160), L(px - 40, 160), L(px - 40, 1220), L(px - 70, 1220), "Z"])))
        doc.add(torch(px, 600))
    # Chequered floor and a carpet running up to the wall
    doc.add(S.rect(-20, 1300, W + 40, 520, 0, SC["floor_light"]))
    for i, y in enumerate((1300, 1420, 1570, 1750)):
        doc.add(S.stroke_path(M(-20, y) + " " + L(W + 20, y), SC["wood"], S.OW * 0.9))
    for x in range(-1600, 4800, 400):
        doc.add(S.stroke_path(M(1600 + (x - 1600) * 0.55, 1300) + " " + L(1600 + (x - 1600) * 1.3, 1820), SC["wood"], S.OW * 0.9))
    doc.add(S.rect(-20, 1280, W + 40, 40, 14, SC["stone_dark"]))
    doc.add(S.path(" ".join([M(1330, 1310), L(1870, 1310), L(2150, 1830), L(1050, 1830), "Z"]), SC["carpet"]))
    doc.add(S.path(" ".join([M(1380, 1310), L(1820, 1310), L(2080, 1830), L(1120, 1830), "Z"]), "none", width=S.OW * 0.0 + 0.01))
    doc.add(S.stroke_path(M(1380, 1310) + " " + L(1120, 1830), B["yellow"], 14))
    doc.add(S.stroke_path(M(1820, 1310) + " " + L(2080, 1830), B["yellow"], 14))
    # Garlands with little hearts along the top
    doc.add(bunting(200, 40, 1200, 40, 170, [B["pink"], B["yellow"], B["violet"]], 9))
    doc.add(bunting(2000, 40, 3000, 40, 170, [B["violet"], B["yellow"], B["pink"]], 9))
    doc.add(crown_cushion(2440, 1530))
    doc.add(plant_pot(760, 1500))
    return doc


def banner(x, top, col):
    w, h = 200, 520
    d = " ".join([M(x - w / 2, top), L(x + w / 2, top), L(x + w / 2, top + h), L(x, top + h - 80), L(x - w / 2, top + h), "Z"])
    return S.group([
        S.rect(x - w / 2 - 40, top - 24, w + 80, 36, 18, SC["wood_dark"]),
        S.path(d, col),
        S.stroke_path(M(x - w / 2 + 26, top + 10) + " " + L(x - w / 2 + 26, top + h - 30), B["yellow"], 12),
        S.stroke_path(M(x + w / 2 - 26, top + 10) + " " + L(x + w / 2 - 26, top + h - 30), B["yellow"], 12),
        S.path(S.star_d(x, top + 220, 56, 26), B["yellow"]),
    ])


def torch(x, y):
    return S.group([
        S.path(S.rounded_polygon([(x - 50, y), (x + 50, y), (x + 20, y + 120), (x - 20, y + 120)], 12), SC["wood_dark"]),
        S.path(" ".join([M(x, y - 130), C(x + 70, y - 60, x + 60, y, x, y), C(x - 60, y, x - 70, y - 60, x, y - 130), "Z"]), B["orange"]),
        S.path(" ".join([M(x, y - 80), C(x + 35, y - 40, x + 30, y - 10, x, y - 10), C(x - 30, y - 10, x - 35, y - 40, x, y - 80), "Z"]), B["yellow"], stroke=False),
    ])


def crown_cushion(x, base):
    return S.group([
        shadow(x, base + 8, 220, 30),
        S.path(S.rounded_polygon([(x - 200, base - 20), (x - 160, base - 130), (x + 160, base - 130), (x + 200, base - 20), (x, base + 10)], 40), B["violet"]),
        S.circle(x - 190, base - 40, 18, B["yellow"]), S.circle(x + 190, base - 40, 18, B["yellow"]),
        S.path(S.rounded_polygon([(x - 110, base - 120), (x - 130, base - 280), (x - 55, base - 200), (x, base - 300), (x + 55, base - 200), (x + 130, base - 280), (x + 110, base - 120)], 12), B["yellow"]),
        S.circle(x, base - 180, 20, B["red"], width=S.OW * 0.8),
        S.circle(x - 130, base - 290, 14, B["pink"], width=S.OW * 0.8), S.circle(x + 130, base - 290, 14, B["pink"], width=S.OW * 0.8),
        S.circle(x, base - 310, 14, B["sky"], width=S.OW * 0.8),
    ])


def plant_pot(x, base):
    return S.group([
        shadow(x, base + 8, 170, 26),
        S.ellipse(x, base - 320, 180, 170, SC["leaf"]),
        S.highlight(S.ellipse_d(x - 60, base - 400, 50, 26)),
        flower_head(x - 70, base - 330, 26, B["pink"]), flower_head(x + 60, base - 380, 24, B["yellow"]), flower_head(x + 40, base - 260, 22, B["red"]),
        S.path(S.rounded_polygon([(x - 130, base - 180), (x + 130, base - 180), (x + 95, base), (x - 95, base)], 20), B["sky"]),
        S.rect(x - 150, base - 200, 300, 50, 22, B["blue"]),
    ])


def night():
    doc = S.Doc(W, H)
    sky(doc, SC["night_top"], SC["night_bottom"], to=H)
    rng = random.Random(51)
    for _ in range(70):
        x, y = rng.uniform(0, W), rng.uniform(30, 1050)
        r = rng.uniform(10, 26)
        if 1150 < x < 2050 and y > 220 and r > 14:
            continue
        doc.add(S.path(S.star_d(x, y, r, r * 0.5, 5, -90 + rng.uniform(-20, 20)), SC["moon"] if r < 16 else B["yellow"], width=S.OW * (0.6 if r < 16 else 0.8)))
    for _ in range(60):
        x, y = rng.uniform(0, W), rng.uniform(30, 1100)
        doc.add(S.circle(x, y, rng.uniform(3, 6), N["white"], stroke=False, opacity=0.8))
    doc.add(moon(760, 420, 190))
    doc.add(cloud(2350, 330, 360).replace(SC["cloud"], SC["night_bottom"]))
    doc.add(hill(1160, [(500, 1000), (1500, 1090), (2500, 980), (3100, 1040)], SC["night_hill_far"]))
    doc.add(house(2620, 1150))
    doc.add(hill(1240, [(700, 1210), (1600, 1230), (2400, 1200)], SC["night_hill"]))
    # Moonlight lifts the middle, where the character stands, so dark hair and jeans read.
    # Many faint discs add up to a soft glow with no visible rim.
    for r in range(820, 340, -40):
        doc.add(S.ellipse(1600, 1000, r, r * 1.05, SC["night_glow"], stroke=False, opacity=0.045))
    # A softly moonlit patch where the character stands
    doc.add(S.ellipse(1600, 1510, 520, 120, SC["night_hill_far"], stroke=False, opacity=0.8))
    doc.add(tent(650, 1500))
    doc.add(tree(420, 1300, 170, leaf=SC["leaf_dark"]))
    for (x, y) in [(1040, 1200), (2200, 1350), (2400, 1120), (900, 900), (2050, 980), (1130, 1560), (2750, 1600)]:
        doc.add(firefly(x, y))
    for i, (x, base) in enumerate([(470, 1650), (960, 1720), (2300, 1700), (2800, 1480)]):
        doc.add(flower(x, base, 110, [B["violet"], B["pink"], B["sky"], B["yellow"]][i]))
    doc.add(grass_tufts(rng, 30, 340, 2880, 1400, 1780, avoid=(1100, 2100), color=SC["night_hill_far"]))
    return doc


def moon(x, y, r):
    """A smiling crescent: the part of one circle outside another, offset up-right."""
    cx2, cy2, r2 = x + r * 0.5, y - r * 0.28, r * 0.82
    dx, dy = cx2 - x, cy2 - y
    d = math.hypot(dx, dy)
    a = (r * r - r2 * r2 + d * d) / (2 * d)
    hh = math.sqrt(r * r - a * a)
    mx, my = x + a * dx / d, y + a * dy / d
    p1 = (mx + hh * dy / d, my - hh * dx / d)
    p2 = (mx - hh * dy / d, my + hh * dx / d)
    crescent = " ".join([M(*p1), "A%s %s 0 1 0 %s %s" % (f(r), f(r), f(p2[0]), f(p2[1])),
                         "A%s %s 0 0 1 %s %s" % (f(r2), f(r2), f(p1[0]), f(p1[1])), "Z"])
    if crescent.count("A") != 2:
        raise ValueError("moon")
    return S.group([
        S.circle(x, y, r * 1.5, SC["moon"], stroke=False, opacity=0.08),
        S.circle(x, y, r * 1.22, SC["moon"], stroke=False, opacity=0.1),
        S.path(crescent, SC["moon"]),
        S.ellipse(x - r * 0.52, y - r * 0.12, r * 0.06, r * 0.09, P.OUTLINE, stroke=False),
        S.stroke_path(M(x - r * 0.66, y + r * 0.28) + " " + Q(x - r * 0.5, y + r * 0.42, x - r * 0.3, y + r * 0.34)),
        S.ellipse(x - r * 0.7, y + r * 0.08, r * 0.08, r * 0.055, B["coral"], stroke=False, opacity=0.6),
    ])


def house(x, base):
    return S.group([
        S.rect(x - 170, base - 260, 340, 270, 20, B["pink"]),
        S.path(S.rounded_polygon([(x - 220, base - 240), (x, base - 440), (x + 220, base - 240)], 24), B["violet"]),
        S.rect(x + 80, base - 420, 60, 120, 10, B["red"]),
        S.rect(x - 120, base - 200, 100, 100, 18, SC["window_glow"]),
        S.stroke_path(M(x - 70, base - 200) + " " + L(x - 70, base - 100), width=S.OW * 0.8),
        S.rect(x + 30, base - 150, 90, 160, 40, SC["wood_dark"]),
        S.circle(x + 100, base - 70, 8, B["yellow"], stroke=False),
    ])


def tent(x, base):
    return S.group([
        shadow(x, base + 8, 280, 30),
        S.path(S.rounded_polygon([(x - 260, base), (x, base - 400), (x + 260, base)], 22), B["orange"]),
        S.path(S.rounded_polygon([(x - 90, base), (x, base - 250), (x + 90, base)], 12), SC["window_glow"]),
        S.stroke_path(M(x, base - 400) + " " + L(x, base - 470), width=S.OW),
        S.path(S.rounded_polygon([(x, base - 470), (x + 80, base - 445), (x, base - 420)], 6), B["pink"], width=S.OW * 0.8),
    ])


def firefly(x, y):
    return S.group([S.circle(x, y, 26, SC["window_glow"], stroke=False, opacity=0.3),
                    S.circle(x, y, 10, SC["window_glow"], stroke=False)])


# ---------------------------------------------------------------- Level map

MAP_SPOTS = [(1020, 1380), (2180, 1380)]


def level_map():
    doc = S.Doc(W, H)
    sky(doc, to=700)
    doc.add(cloud(600, 260, 360), cloud(1500, 180, 260), cloud(2500, 250, 380))
    doc.add(sun(3000, 150, 90))
    doc.add(hill(700, [(300, 520), (1000, 600), (1800, 480), (2700, 560)], SC["hill_far"]))
    doc.add(hill(800, [(300, 740), (900, 700), (2300, 700), (2900, 740)], SC["grass"]))
    doc.add(S.rect(-20, 790, W + 40, 1100, 0, SC["grass"], stroke=False))
    doc.add(castle(1620, 640))
    # The winding path from the front through the two stops up to the castle
    path_d = " ".join([M(200, 1900), C(500, 1600, 700, 1420, 1020, 1400), C(1400, 1380, 1200, 1020, 1600, 960),
                       C(2000, 900, 1800, 1380, 2180, 1400), C(2500, 1410, 2700, 1600, 3000, 1900)])
    # Both outlines first, then both fills, so the branch to the castle joins without a seam.
    stub_d = " ".join([M(1600, 960), C(1620, 860, 1600, 720, 1620, 640)])
    doc.add(S.stroke_path(path_d, P.OUTLINE, 150 + 2 * S.OW))
    doc.add(S.stroke_path(stub_d, P.OUTLINE, 90 + 2 * S.OW))
    doc.add(S.stroke_path(path_d, SC["sand"], 150))
    doc.add(S.stroke_path(stub_d, SC["sand"], 90))
    # dashes along the path
    doc.add('<path d="%s" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round" stroke-dasharray="8 70" opacity="0.9"/>' % (path_d, SC["sand_dark"]))
    # The two stops: round clearings where a character and its play button stand
    for (x, y), col in zip(MAP_SPOTS, (B["pink"], B["sky"])):
        doc.add(S.ellipse(x, y + 10, 330, 100, P.SHADE, stroke=False, opacity=0.14))
        doc.add(S.ellipse(x, y, 320, 92, col))
        doc.add(S.ellipse(x, y - 6, 260, 66, N["white"], stroke=False, opacity=0.45))
    rng = random.Random(61)
    # Trees, bushes and flowers around, away from the two stops
    for (x, base, s, fr) in [(380, 1000, 140, B["red"]), (2900, 980, 150, None), (560, 760, 90, None),
                             (2650, 760, 100, B["orange"]), (1250, 760, 80, None), (2050, 800, 80, B["pink"])]:
        doc.add(tree(x, base, s, fruit=fr, rng=rng))
    doc.add(bush(2700, 1220, 300, flowers=[B["yellow"], B["pink"]]))
    doc.add(bush(480, 1250, 300, flowers=[B["violet"], B["yellow"]]))
    doc.add(bush(1600, 1250, 260, flowers=[B["red"], B["yellow"]]))
    doc.add(pond(1600, 1620))
    for x, base, c in [(350, 1500, B["pink"]), (560, 1700, B["yellow"]), (1350, 1750, B["violet"]), (1870, 1760, B["red"]),
                       (2650, 1720, B["sky"]), (2880, 1480, B["orange"]), (1000, 1100, B["yellow"]), (2250, 1100, B["violet"])]:
        doc.add(flower(x, base, 110, c))
    doc.add(grass_tufts(rng, 50, 100, 3100, 900, 1780))
    doc.add(butterfly(1400, 1150, 36, B["yellow"], -10))
    doc.add(butterfly(2450, 1000, 32, B["pink"], 15))
    doc.add(house_small(850, 820, B["yellow"], B["red"]))
    doc.add(house_small(2400, 820, B["sky"], B["violet"]))
    return doc


def castle(x, base):
    st = SC["stone"]
    items = []
    for tx in (-260, 260):
        items.append(S.rect(x + tx - 80, base - 380, 160, 380, 20, st))
        items.append(S.path(S.rounded_polygon([(x + tx - 105, base - 370), (x + tx, base - 540), (x + tx + 105, base - 370)], 16), B["pink"]))
        items.append(S.rect(x + tx - 26, base - 290, 52, 80, 26, SC["sky"] if "sky" in SC else SC["sky_top"]))
    items.append(S.rect(x - 200, base - 300, 400, 300, 20, st))
    items.append(S.rect(x - 100, base - 480, 200, 220, 20, st))
    items.append(S.path(S.rounded_polygon([(x - 130, base - 470), (x, base - 680), (x + 130, base - 470)], 18), B["violet"]))
    items.append(S.stroke_path(M(x, base - 680) + " " + L(x, base - 760)))
    items.append(S.path(S.rounded_polygon([(x, base - 760), (x + 90, base - 735), (x, base - 710)], 8), B["yellow"]))
    items.append(S.path(" ".join([M(x - 70, base), L(x - 70, base - 110), Q(x, base - 200, x + 70, base - 110), L(x + 70, base), "Z"]), SC["wood_dark"]))
    items.append(S.path(S.heart_d(x, base - 380, 36), B["pink"]))
    for tx in (-170, -110, -50, 50, 110, 170):
        items.append(S.rect(x + tx - 24, base - 330, 48, 40, 10, st))
    return S.group(items)


def house_small(x, base, wall, roof):
    return S.group([
        S.rect(x - 90, base - 140, 180, 140, 16, wall),
        S.path(S.rounded_polygon([(x - 125, base - 130), (x, base - 250), (x + 125, base - 130)], 16), roof),
        S.rect(x - 25, base - 80, 50, 80, 22, SC["wood_dark"], width=S.OW * 0.8),
        S.rect(x + 35, base - 115, 36, 36, 8, SC["window_glow"], width=S.OW * 0.8),
    ])


def pond(x, y):
    return S.group([S.ellipse(x, y, 240, 70, SC["water"]), S.highlight(S.ellipse_d(x - 60, y - 20, 90, 14)),
                    S.ellipse(x + 120, y + 10, 44, 18, SC["leaf"], width=S.OW * 0.8)])


def sprites():
    bg = "Backgrounds/"
    out = [
        (bg + "Map.png", level_map(), "Level map: a path through a meadow to a castle; character stops at "
         "display (-290, -240) and (+290, -240) from the centre"),
        (bg + "Game_Character1_1.png", bedroom(), "Character1 scene: bedroom / dressing room"),
        (bg + "Game_Character1_2.png", garden(), "Character1 scene: flower garden"),
        (bg + "Game_Character1_3.png", beach(), "Character1 scene: sunny beach"),
        (bg + "Game_Character2_1.png", park(), "Character2 scene: park with a pond"),
        (bg + "Game_Character2_2.png", castle_hall(), "Character2 scene: castle hall"),
        (bg + "Game_Character2_3.png", night(), "Character2 scene: starry night"),
    ]
    res = []
    for p, doc, purpose in out:
        e = {"path": p, "doc": doc, "purpose": purpose}
        if p.endswith("Map.png"):
            e["slots"] = {"characterStops": [[(x - W / 2) / 2, (H / 2 - y) / 2] for x, y in MAP_SPOTS]}
        else:
            e["notes"] = "character stands at the centre, feet at display y %d from the centre" % ((H / 2 - FEET_Y) / 2)
        res.append(e)
    return res
