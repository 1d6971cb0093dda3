"""Interface sprites: frames, round buttons with their icons, slot selectors, coins, bars, windows.

Icons are drawn straight in PNG pixels around a centre and a size, never through a scaling
transform, so every outline keeps the palette's one weight. Frames are plain rounded shapes
whose corners fit inside the 9-slice borders noted in the manifest.

Sections: frames and bars, coins, button plates, button icons, slot icons, windows, sprites().
"""
import math

import svg as S  # first: it puts tools/art on the import path
import palette as P
from svg import M, L, Q, C, f

B = P.BRIGHT
N = P.NEUTRAL
U = P.UI
OW = S.OW
SH = 10  # drop-shadow offset under plates and frames, PNG pixels


# ---------------------------------------------------------------- frames and bars

def frame(w, h, r, fill=U["panel"], rim=U["panel_rim"], inner=True):
    """A rounded panel with a soft drop shadow and an inner rim; w, h in PNG pixels."""
    doc = S.Doc(w, h)
    m = OW / 2 + 1
    doc.add(S.rect(m, m + SH, w - 2 * m, h - 2 * m - SH, r, P.SHADE, stroke=False, opacity=0.18))
    doc.add(S.rect(m, m, w - 2 * m, h - 2 * m - SH, r, fill))
    if inner:
        doc.add(S.rect(m + 18, m + 18, w - 2 * m - 36, h - 2 * m - SH - 36, max(4, r - 18), "none",
                       stroke=True, width=OW).replace(P.OUTLINE, rim))
    doc.add(S.highlight(" ".join([M(m + r * 0.6, m + 9), L(w - m - r * 0.6, m + 9)])).replace(
        "<path", '<path stroke="%s" stroke-width="8" stroke-linecap="round"' % P.HIGHLIGHT))
    return doc


def border_for(r, extra=0):
    """9-slice border (PNG px) that holds a corner of radius r plus the outline and shadow."""
    b = int(math.ceil(r + OW + 18 + extra))
    return [b, b + SH, b, b]


def bar(w, h, fill, track=False):
    doc = S.Doc(w, h)
    m = OW / 2 + 1
    r = (h - 2 * m) / 2
    doc.add(S.rect(m, m, w - 2 * m, h - 2 * m, r, fill))
    if track:
        doc.add(S.rect(m + 6, m + h * 0.5, w - 2 * m - 12, h * 0.32, h * 0.16, P.SHADE, stroke=False, opacity=0.06))
    else:
        doc.add(S.rect(m + r * 0.6, m + h * 0.16, w - 2 * m - r * 1.2, h * 0.2, h * 0.1, P.HIGHLIGHT,
                       stroke=False, opacity=0.5))
    return doc


# ---------------------------------------------------------------- coins

def coin_items(cx, cy, r):
    """A coin whose rim (radius r) is centred at cy + 0.08 r; the face sits inside the rim,
    touching it at the top, so no gold shows outside the outline."""
    g = U["gold"]
    fy = cy + r * 0.02
    return [
        S.circle(cx, cy + r * 0.08, r, U["gold_shade"]),
        S.circle(cx, fy, r * 0.92, g, stroke=False),
        S.circle(cx, fy, r * 0.64, "none", width=OW * 0.8).replace(P.OUTLINE, U["gold_shade"]),
        S.path(S.star_d(cx, fy + r * 0.02, r * 0.4, r * 0.19), U["gold_shade"], stroke=False),
        S.circle(cx, cy + r * 0.08, r, "none"),
        S.highlight(S.ellipse_d(cx - r * 0.38, fy - r * 0.44, r * 0.22, r * 0.12)),
    ]


def fitted_coin(size_x, size_y):
    """(cx, cy, r) of the largest coin centred in a size_x by size_y box with a clear margin."""
    r = min(size_x, size_y) / 2 - OW - 3
    return size_x / 2, size_y / 2 - r * 0.08, r


def coin(size):
    doc = S.Doc(size, size)
    doc.add(*coin_items(*fitted_coin(size, size)))
    return doc


def coin_badge(w, h):
    """A pill for the coin count, with the coin overlapping its left end."""
    doc = S.Doc(w, h)
    m = OW / 2 + 1
    pill_h = h * 0.74
    y = (h - pill_h) / 2
    x0 = h * 0.42
    doc.add(S.rect(x0, y + 8, w - x0 - m, pill_h, pill_h / 2, P.SHADE, stroke=False, opacity=0.18))
    doc.add(S.rect(x0, y, w - x0 - m, pill_h, pill_h / 2, N["white"]))
    doc.add(S.rect(x0 + 14, y + 12, w - x0 - m - 28, pill_h * 0.26, pill_h * 0.13, U["panel"], stroke=False))
    doc.add(*coin_items(*fitted_coin(h, h)))
    return doc


# ---------------------------------------------------------------- round button plates

def plate_items(cx, cy, r, color):
    """A round, slightly raised plate: coloured face, darker lip, soft shine."""
    lip = S.lerp_color(color, P.OUTLINE, 0.22)
    return [
        S.circle(cx, cy + SH, r, P.SHADE, stroke=False, opacity=0.2),
        S.circle(cx, cy, r, lip),
        S.circle(cx, cy - r * 0.07, r * 0.93, color, stroke=False),
        S.circle(cx, cy, r, "none"),
        S.highlight(" ".join([M(cx - r * 0.62, cy - r * 0.36), Q(cx - r * 0.5, cy - r * 0.78, cx - r * 0.06, cy - r * 0.8),
                              Q(cx - r * 0.02, cy - r * 0.7, cx - r * 0.12, cy - r * 0.66),
                              Q(cx - r * 0.46, cy - r * 0.6, cx - r * 0.52, cy - r * 0.3), "Z"])),
    ]


def round_button(size, color, icon, *args):
    # Padded by the shadow offset above and below so the plate's centre is the image centre.
    doc = S.Doc(size, size + 2 * SH)
    cx, cy, r = size / 2, size / 2 + SH, size / 2 - OW - 2
    doc.add(*plate_items(cx, cy, r, color))
    doc.add(*icon(doc, cx, cy - r * 0.04, r * 0.62, *args))
    return doc


# ---------------------------------------------------------------- button icons (s = icon half size)

W_ = N["white"]


def icon_home(doc, x, y, s):
    return [
        S.path(S.rounded_polygon([(x - s * 0.72, y - s * 0.05), (x - s * 0.72, y + s * 0.85), (x + s * 0.72, y + s * 0.85),
                                  (x + s * 0.72, y - s * 0.05)], s * 0.12), W_),
        S.path(S.rounded_polygon([(x - s * 1.0, y + s * 0.05), (x, y - s * 0.9), (x + s * 1.0, y + s * 0.05)], s * 0.14), B["red"]),
        S.rect(x - s * 0.22, y + s * 0.3, s * 0.44, s * 0.55, s * 0.18, B["yellow"]),
    ]


def icon_trash(doc, x, y, s):
    items = [
        S.path(S.rounded_polygon([(x - s * 0.68, y - s * 0.45), (x + s * 0.68, y - s * 0.45), (x + s * 0.52, y + s * 0.95),
                                  (x - s * 0.52, y + s * 0.95)], s * 0.14), W_),
        S.rect(x - s * 0.25, y - s * 0.9, s * 0.5, s * 0.3, s * 0.12, W_),
        S.rect(x - s * 0.88, y - s * 0.7, s * 1.76, s * 0.28, s * 0.14, W_),
    ]
    for dx in (-0.26, 0, 0.26):
        items.append(S.stroke_path(M(x + dx * s, y - s * 0.2) + " " + L(x + dx * s * 0.9, y + s * 0.7), width=OW))
    return items


def pencil_shape(x, y, s, body, angle=45):
    """A pencil of length ~2.2s centred at (x, y), tilted `angle` degrees from vertical."""
    w = s * 0.34
    top, bot = -s * 1.1, s * 1.1
    cone = top + s * 0.55
    items = [
        S.path(S.rounded_polygon([(-w, cone), (w, cone), (w, bot - s * 0.28), (-w, bot - s * 0.28)], 4), body),
        S.rect(-w, bot - s * 0.34, 2 * w, s * 0.34, s * 0.12, B["pink"]),
        S.path(S.rounded_polygon([(-w, cone), (0, top), (w, cone)], 5), P.SCENERY["wood"]),
        S.path(S.rounded_polygon([(-w * 0.42, top + s * 0.3), (0, top), (w * 0.42, top + s * 0.3)], 3), body, width=OW * 0.8),
        S.stroke_path(M(0, cone + 8) + " " + L(0, bot - s * 0.36), P.HIGHLIGHT, OW, 0.45),
    ]
    return S.group(items, transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(angle)))


def icon_draw(doc, x, y, s):
    return [pencil_shape(x + s * 0.1, y - s * 0.05, s * 1.05, B["red"], 40),
            S.stroke_path(" ".join([M(x - s * 1.0, y + s * 0.9), Q(x - s * 0.75, y + s * 0.6, x - s * 0.55, y + s * 0.85),
                                    Q(x - s * 0.35, y + s * 1.05, x - s * 0.15, y + s * 0.8)]), W_, OW * 1.2)]


def icon_ok(doc, x, y, s):
    d = " ".join([M(x - s * 0.78, y + s * 0.02), L(x - s * 0.22, y + s * 0.58), L(x + s * 0.82, y - s * 0.55)])
    return [S.stroke_path(d, P.OUTLINE, s * 0.42 + 2 * OW), S.stroke_path(d, W_, s * 0.42)]


def icon_cross(doc, x, y, s):
    d = " ".join([M(x - s * 0.6, y - s * 0.6), L(x + s * 0.6, y + s * 0.6), M(x + s * 0.6, y - s * 0.6), L(x - s * 0.6, y + s * 0.6)])
    return [S.stroke_path(d, P.OUTLINE, s * 0.4 + 2 * OW), S.stroke_path(d, W_, s * 0.4)]


def icon_picture(doc, x, y, s):
    fw, fh = s * 0.95, s * 0.78
    clip = doc.clip('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (
        f(x - fw + s * 0.16), f(y - fh + s * 0.16), f(2 * fw - s * 0.32), f(2 * fh - s * 0.32), f(s * 0.1)))
    return [
        S.rect(x - fw, y - fh, 2 * fw, 2 * fh, s * 0.2, W_),
        S.rect(x - fw + s * 0.16, y - fh + s * 0.16, 2 * fw - s * 0.32, 2 * fh - s * 0.32, s * 0.1, P.SCENERY["sky_top"]),
        S.group([
            S.path(" ".join([M(x - fw, y + fh), L(x - s * 0.35, y - s * 0.1), L(x + s * 0.05, y + s * 0.3), L(x + s * 0.4, y), L(x + fw, y + fh * 0.5),
                             L(x + fw, y + fh), "Z"]), B["green"]),
            S.circle(x + s * 0.45, y - s * 0.35, s * 0.2, B["yellow"]),
        ], clip=clip),
        S.rect(x - fw + s * 0.16, y - fh + s * 0.16, 2 * fw - s * 0.32, 2 * fh - s * 0.32, s * 0.1, "none"),
    ]


def icon_add_coins(doc, x, y, s):
    return coin_items(x - s * 0.15, y + s * 0.1, s * 0.8) + [
        S.circle(x + s * 0.62, y - s * 0.58, s * 0.42, B["green"]),
        S.stroke_path(" ".join([M(x + s * 0.42, y - s * 0.58), L(x + s * 0.82, y - s * 0.58),
                                M(x + s * 0.62, y - s * 0.78), L(x + s * 0.62, y - s * 0.38)]), W_, OW * 1.4),
    ]


def icon_arrow(doc, x, y, s):
    pts = [(x - s * 0.8, y - s * 0.28), (x + s * 0.05, y - s * 0.28), (x + s * 0.05, y - s * 0.75), (x + s * 0.9, y),
           (x + s * 0.05, y + s * 0.75), (x + s * 0.05, y + s * 0.28), (x - s * 0.8, y + s * 0.28)]
    return [S.path(S.rounded_polygon(pts, s * 0.1), W_)]


def icon_undo(doc, x, y, s):
    # A thick arrow curling back to the left: the last change taken back.
    r = s * 0.62
    d = " ".join([M(x - r * 0.15, y - r), Q(x + r * 1.35, y - r, x + r * 1.1, y + r * 0.1),
                  Q(x + r * 0.8, y + r * 1.05, x - r * 0.35, y + r * 0.95)])
    head = [(x - s * 0.95, y - r), (x - s * 0.12, y - r - s * 0.5), (x - s * 0.12, y - r + s * 0.5)]
    return [S.stroke_path(d, P.OUTLINE, s * 0.36 + 2 * OW), S.stroke_path(d, W_, s * 0.36),
            S.path(S.rounded_polygon(head, s * 0.08), W_)]


def icon_dice(doc, x, y, s):
    # A die showing five: a surprise outfit.
    items = [S.rect(x - s * 0.82, y - s * 0.82, s * 1.64, s * 1.64, s * 0.36, W_)]
    for dx, dy in ((-0.4, -0.4), (0.4, -0.4), (0, 0), (-0.4, 0.4), (0.4, 0.4)):
        items.append(S.circle(x + dx * s, y + dy * s, s * 0.15, B["violet"], width=OW * 0.6))
    return items


def icon_hanger(doc, x, y, s):
    # A clothes hanger: one look of the wardrobe.
    hook = " ".join([M(x - s * 0.22, y - s * 0.62), Q(x - s * 0.22, y - s * 0.95, x, y - s * 0.95),
                     Q(x + s * 0.25, y - s * 0.95, x + s * 0.22, y - s * 0.62), L(x, y - s * 0.35)])
    bar = " ".join([M(x, y - s * 0.35), L(x - s * 0.95, y + s * 0.45), L(x + s * 0.95, y + s * 0.45), L(x, y - s * 0.35)])
    return [S.stroke_path(hook, P.OUTLINE, s * 0.16 + 2 * OW), S.stroke_path(hook, W_, s * 0.16),
            S.stroke_path(bar, P.OUTLINE, s * 0.22 + 2 * OW), S.stroke_path(bar, W_, s * 0.22)]


def icon_video(doc, x, y, s):
    return [
        S.stroke_path(M(x - s * 0.3, y - s * 0.62) + " " + L(x - s * 0.55, y - s * 0.95), width=OW),
        S.stroke_path(M(x + s * 0.3, y - s * 0.62) + " " + L(x + s * 0.55, y - s * 0.95), width=OW),
        S.circle(x - s * 0.55, y - s * 0.95, s * 0.09, W_, width=OW * 0.8),
        S.circle(x + s * 0.55, y - s * 0.95, s * 0.09, W_, width=OW * 0.8),
        S.rect(x - s * 1.0, y - s * 0.62, s * 2.0, s * 1.42, s * 0.3, W_),
        S.rect(x - s * 0.8, y - s * 0.45, s * 1.6, s * 1.08, s * 0.2, B["sky"]),
        S.path(S.rounded_polygon([(x - s * 0.22, y - s * 0.25), (x + s * 0.38, y + s * 0.09), (x - s * 0.22, y + s * 0.43)], s * 0.08), W_),
        S.rect(x - s * 0.6, y + s * 0.8, s * 0.26, s * 0.16, s * 0.06, W_, width=OW * 0.8),
        S.rect(x + s * 0.34, y + s * 0.8, s * 0.26, s * 0.16, s * 0.06, W_, width=OW * 0.8),
    ]


def icon_play(doc, x, y, s):
    return [S.path(S.rounded_polygon([(x - s * 0.55, y - s * 0.85), (x + s * 0.95, y), (x - s * 0.55, y + s * 0.85)], s * 0.22), W_)]


def icon_lock(doc, x, y, s):
    return padlock_items(x, y + s * 0.1, s * 0.9)


def icon_camera(doc, x, y, s):
    return [
        S.rect(x - s * 0.42, y - s * 0.78, s * 0.62, s * 0.34, s * 0.1, W_),
        S.rect(x - s * 1.0, y - s * 0.55, s * 2.0, s * 1.35, s * 0.28, W_),
        S.circle(x + s * 0.05, y + s * 0.12, s * 0.5, B["sky"]),
        S.circle(x + s * 0.05, y + s * 0.12, s * 0.24, B["blue"]),
        S.circle(x + s * 0.65, y - s * 0.28, s * 0.11, B["yellow"], width=OW * 0.8),
    ]


def icon_gear(doc, x, y, s):
    teeth = [S.group([S.rect(-s * 0.2, -s * 0.98, s * 0.4, s * 0.5, s * 0.1, W_)],
                     transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(i * 45))) for i in range(8)]
    return teeth + [S.circle(x, y, s * 0.68, W_), S.circle(x, y, s * 0.26, B["violet"])]


def icon_music(doc, x, y, s):
    return [
        S.path(" ".join([M(x - s * 0.38, y + s * 0.62), L(x - s * 0.38, y - s * 0.62), L(x + s * 0.62, y - s * 0.9),
                         L(x + s * 0.62, y + s * 0.4), L(x + s * 0.5, y + s * 0.4), L(x + s * 0.5, y - s * 0.52),
                         L(x - s * 0.26, y - s * 0.3), L(x - s * 0.26, y + s * 0.62), "Z"]), W_),
        S.ellipse(x - s * 0.6, y + s * 0.66, s * 0.34, s * 0.26, W_),
        S.ellipse(x + s * 0.38, y + s * 0.44, s * 0.34, s * 0.26, W_),
    ]


def icon_speaker(doc, x, y, s):
    body = [(x - s * 0.95, y - s * 0.32), (x - s * 0.45, y - s * 0.32), (x + s * 0.15, y - s * 0.85),
            (x + s * 0.15, y + s * 0.85), (x - s * 0.45, y + s * 0.32), (x - s * 0.95, y + s * 0.32)]
    return [
        S.path(S.rounded_polygon(body, s * 0.1), W_),
        S.stroke_path(" ".join([M(x + s * 0.42, y - s * 0.35), Q(x + s * 0.62, y, x + s * 0.42, y + s * 0.35)]), W_, OW * 1.6),
        S.stroke_path(" ".join([M(x + s * 0.62, y - s * 0.68), Q(x + s * 1.0, y, x + s * 0.62, y + s * 0.68)]), W_, OW * 1.6),
    ]


def off_mark(size):
    """A red ring with a slash, laid over a switch's icon while its sound is off."""
    doc = S.Doc(size, size)
    c, r = size / 2, size / 2 - OW * 4
    d = M(c - r * 0.7, c - r * 0.7) + " " + L(c + r * 0.7, c + r * 0.7)
    ring = '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>'
    doc.add(ring % (f(c), f(c), f(r), P.OUTLINE, f(r * 0.2 + 2 * OW)),
            S.stroke_path(d, P.OUTLINE, r * 0.2 + 2 * OW),
            ring % (f(c), f(c), f(r), B["red"], f(r * 0.2)),
            S.stroke_path(d, B["red"], r * 0.2))
    return doc


def hold_fill(size):
    """The light that rises over the settings button while it is held."""
    doc = S.Doc(size, size + 2 * SH)
    doc.add(S.circle(size / 2, size / 2 + SH, size / 2 - OW - 2, N["white"], stroke=False, opacity=0.55))
    return doc


def photo_frame(w, h):
    """A snapshot's white border with a soft shadow: a gallery thumbnail sits in its window."""
    doc = S.Doc(w, h + SH)
    doc.add(S.rect(OW + 4, OW + 4 + SH, w - 2 * OW - 8, h - 2 * OW - 8, 18, U["shadow"], stroke=False, opacity=0.25))
    doc.add(S.rect(OW + 2, OW + 2, w - 2 * OW - 4, h - 2 * OW - 4, 18, N["white"]))
    return doc


# ---------------------------------------------------------------- slot icons (coloured, on a light plate)

def icon_hair(doc, x, y, s):
    """A golden hairdo with a ponytail and a bow on a blank stand head: reads as "hair" for
    either character, so it shows neither one's face or skin."""
    g, gs = P.HAIR["golden"], P.HAIR["golden_shade"]
    hx, hy, hr = x - s * 0.15, y + s * 0.2, s * 0.7
    tail = " ".join([M(hx + hr * 0.7, hy - hr * 0.7), C(hx + hr * 1.9, hy - hr * 1.0, hx + hr * 1.9, hy + hr * 0.6, hx + hr * 1.35, hy + hr * 1.05),
                     C(hx + hr * 1.5, hy + hr * 0.3, hx + hr * 1.2, hy - hr * 0.1, hx + hr * 0.85, hy - hr * 0.2), "Z"])
    cap = " ".join([M(hx - hr * 1.1, hy + hr * 0.35), C(hx - hr * 1.3, hy - hr * 1.75, hx + hr * 1.3, hy - hr * 1.75, hx + hr * 1.1, hy + hr * 0.35),
                    Q(hx + hr * 0.85, hy - hr * 0.1, hx + hr * 0.2, hy - hr * 0.15), Q(hx - hr * 0.3, hy - hr * 0.05, hx - hr * 0.55, hy - hr * 0.35),
                    Q(hx - hr * 0.85, hy - hr * 0.0, hx - hr * 1.1, hy + hr * 0.35), "Z"])
    bx, by = hx + hr * 0.92, hy - hr * 0.82
    return [
        S.path(tail, g),
        S.circle(hx, hy, hr, N["mist"]),
        S.path(cap, g),
        S.stroke_path(M(hx - hr * 0.45, hy - hr * 0.75) + " " + Q(hx, hy - hr * 0.98, hx + hr * 0.45, hy - hr * 0.75), gs, OW),
        S.path(S.rounded_polygon([(bx, by), (bx + s * 0.3, by - s * 0.2), (bx + s * 0.3, by + s * 0.2)], 6), B["pink"], width=OW * 0.8),
        S.path(S.rounded_polygon([(bx, by), (bx - s * 0.3, by - s * 0.2), (bx - s * 0.3, by + s * 0.2)], 6), B["pink"], width=OW * 0.8),
        S.circle(bx, by, s * 0.1, B["magenta"], width=OW * 0.8),
        S.highlight(S.ellipse_d(hx - hr * 0.5, hy - hr * 0.55, hr * 0.18, hr * 0.1)),
    ]


def icon_pants(doc, x, y, s):
    d = S.rounded_polygon([(x - s * 0.7, y - s * 0.85), (x + s * 0.7, y - s * 0.85), (x + s * 0.85, y + s * 0.95), (x + s * 0.12, y + s * 0.95),
                           (x, y - s * 0.1), (x - s * 0.12, y + s * 0.95), (x - s * 0.85, y + s * 0.95)], s * 0.1)
    return [S.path(d, B["blue"]),
            S.rect(x - s * 0.72, y - s * 0.88, s * 1.44, s * 0.3, s * 0.08, B["sky"]),
            S.stroke_path(M(x, y - s * 0.58) + " " + L(x, y - s * 0.2), width=OW * 0.8),
            S.highlight(" ".join([M(x - s * 0.55, y - s * 0.45), L(x - s * 0.42, y - s * 0.45), L(x - s * 0.55, y + s * 0.7), L(x - s * 0.68, y + s * 0.7), "Z"]))]


def icon_shirt(doc, x, y, s):
    d = S.rounded_polygon([(x - s * 0.35, y - s * 0.85), (x - s * 1.0, y - s * 0.45), (x - s * 0.72, y + s * 0.05), (x - s * 0.52, y - s * 0.08),
                           (x - s * 0.52, y + s * 0.9), (x + s * 0.52, y + s * 0.9), (x + s * 0.52, y - s * 0.08), (x + s * 0.72, y + s * 0.05),
                           (x + s * 1.0, y - s * 0.45), (x + s * 0.35, y - s * 0.85)], s * 0.12)
    return [S.path(d, B["red"]),
            S.path(" ".join([M(x - s * 0.35, y - s * 0.85), Q(x, y - s * 0.45, x + s * 0.35, y - s * 0.85)]), "none", width=OW),
            S.path(S.star_d(x, y + s * 0.28, s * 0.3, s * 0.14), B["yellow"], width=OW * 0.8)]


def icon_shoe(doc, x, y, s):
    d = " ".join([M(x - s * 0.85, y - s * 0.55), L(x - s * 0.3, y - s * 0.55), Q(x - s * 0.25, y - s * 0.1, x + s * 0.25, y - s * 0.05),
                  C(x + s * 0.85, y + s * 0.0, x + s * 1.0, y + s * 0.3, x + s * 0.95, y + s * 0.6), L(x - s * 0.85, y + s * 0.6), "Z"])
    return [S.path(d, B["pink"]),
            S.rect(x - s * 0.95, y + s * 0.45, s * 1.98, s * 0.3, s * 0.15, N["white"]),
            S.stroke_path(M(x - s * 0.28, y - s * 0.3) + " " + L(x - s * 0.05, y - s * 0.02), width=OW * 0.8),
            S.circle(x - s * 0.62, y - s * 0.1, s * 0.12, B["yellow"], width=OW * 0.8),
            S.highlight(S.ellipse_d(x + s * 0.35, y + s * 0.12, s * 0.2, s * 0.08))]


def icon_glasses(doc, x, y, s):
    return [S.stroke_path(M(x - s * 0.9, y - s * 0.1) + " " + L(x - s * 1.0, y - s * 0.45), width=OW * 1.2),
            S.stroke_path(M(x + s * 0.9, y - s * 0.1) + " " + L(x + s * 1.0, y - s * 0.45), width=OW * 1.2),
            S.stroke_path(M(x - s * 0.15, y - s * 0.05) + " " + Q(x, y - s * 0.22, x + s * 0.15, y - s * 0.05), width=OW * 1.4),
            S.path(S.heart_d(x - s * 0.52, y + s * 0.02, s * 0.44), B["violet"]),
            S.path(S.heart_d(x + s * 0.52, y + s * 0.02, s * 0.44), B["violet"]),
            S.highlight(S.ellipse_d(x - s * 0.65, y - s * 0.1, s * 0.12, s * 0.08)),
            S.highlight(S.ellipse_d(x + s * 0.39, y - s * 0.1, s * 0.12, s * 0.08))]


def icon_dress(doc, x, y, s):
    d = " ".join([M(x - s * 0.3, y - s * 0.95), L(x + s * 0.3, y - s * 0.95), L(x + s * 0.34, y - s * 0.25),
                  Q(x + s * 0.95, y + s * 0.6, x + s * 0.95, y + s * 0.85), Q(x, y + s * 1.08, x - s * 0.95, y + s * 0.85),
                  Q(x - s * 0.95, y + s * 0.6, x - s * 0.34, y - s * 0.25), "Z"])
    return [S.path(d, B["magenta"]),
            S.rect(x - s * 0.4, y - s * 0.34, s * 0.8, s * 0.2, s * 0.1, B["yellow"], width=OW * 0.8),
            S.circle(x - s * 0.35, y + s * 0.45, s * 0.08, N["white"], stroke=False),
            S.circle(x + s * 0.3, y + s * 0.6, s * 0.08, N["white"], stroke=False),
            S.circle(x, y + s * 0.2, s * 0.08, N["white"], stroke=False),
            S.highlight(" ".join([M(x - s * 0.18, y - s * 0.85), L(x - s * 0.06, y - s * 0.85), L(x - s * 0.1, y - s * 0.45), L(x - s * 0.2, y - s * 0.45), "Z"]))]


def icon_hat(doc, x, y, s):
    return [S.ellipse(x, y + s * 0.45, s * 1.05, s * 0.32, B["orange"]),
            S.path(" ".join([M(x - s * 0.55, y + s * 0.42), C(x - s * 0.6, y - s * 0.75, x + s * 0.6, y - s * 0.75, x + s * 0.55, y + s * 0.42),
                             Q(x, y + s * 0.58, x - s * 0.55, y + s * 0.42), "Z"]), B["orange"]),
            S.path(" ".join([M(x - s * 0.56, y + s * 0.15), Q(x, y + s * 0.32, x + s * 0.56, y + s * 0.15), L(x + s * 0.55, y + s * 0.42),
                             Q(x, y + s * 0.58, x - s * 0.55, y + s * 0.42), "Z"]), B["red"], width=OW * 0.8),
            S.circle(x + s * 0.38, y + s * 0.12, s * 0.18, B["yellow"], width=OW * 0.8),
            S.highlight(S.ellipse_d(x - s * 0.22, y - s * 0.28, s * 0.16, s * 0.1))]


def icon_necklace(doc, x, y, s):
    items = [S.path(" ".join([M(x - s * 0.85, y - s * 0.8), Q(x - s * 0.8, y + s * 0.35, x, y + s * 0.4),
                              Q(x + s * 0.8, y + s * 0.35, x + s * 0.85, y - s * 0.8)]), "none", width=OW)]
    for i in range(9):
        t = i / 8
        # beads along the same curve, leaving the middle for the pendant
        if 0.38 < t < 0.62:
            continue
        if t < 0.5:
            u = t * 2
            bx = (1 - u) ** 2 * (x - s * 0.85) + 2 * (1 - u) * u * (x - s * 0.8) + u * u * x
            by = (1 - u) ** 2 * (y - s * 0.8) + 2 * (1 - u) * u * (y + s * 0.35) + u * u * (y + s * 0.4)
        else:
            u = (t - 0.5) * 2
            bx = (1 - u) ** 2 * x + 2 * (1 - u) * u * (x + s * 0.8) + u * u * (x + s * 0.85)
            by = (1 - u) ** 2 * (y + s * 0.4) + 2 * (1 - u) * u * (y + s * 0.35) + u * u * (y - s * 0.8)
        items.append(S.circle(bx, by, s * 0.13, N["white"], width=OW * 0.8))
    items.append(S.path(S.heart_d(x, y + s * 0.62, s * 0.34), B["red"]))
    items.append(S.highlight(S.ellipse_d(x - s * 0.12, y + s * 0.5, s * 0.08, s * 0.05)))
    return items


SLOTS = [
    ("Slot_Hair", icon_hair, "hair tuft"),
    ("Slot_Pants", icon_pants, "trousers"),
    ("Slot_Body", icon_shirt, "t-shirt"),
    ("Slot_Foot", icon_shoe, "shoe"),
    ("Slot_Face", icon_glasses, "glasses"),
    ("Slot_BodyDress", icon_dress, "dress"),
    ("Slot_Head", icon_hat, "hat"),
    ("Slot_Neck", icon_necklace, "necklace"),
]


def slot_button(size, icon, selected=False):
    doc = S.Doc(size, size + 2 * SH)
    cx, cy, r = size / 2, size / 2 + SH, size / 2 - OW - 2
    doc.add(*plate_items(cx, cy, r, B["yellow"] if selected else N["cream"]))
    doc.add(S.circle(cx, cy - r * 0.04, r * 0.8, N["white"], stroke=False, opacity=0.7))
    doc.add(*icon(doc, cx, cy - r * 0.04, r * 0.64))
    return doc


# ---------------------------------------------------------------- padlock

def padlock_items(x, y, s):
    """A padlock of height ~2.1s around (x, y)."""
    g, gs = U["gold"], U["gold_shade"]
    shackle = " ".join([M(x - s * 0.52, y - s * 0.1), L(x - s * 0.52, y - s * 0.5), C(x - s * 0.52, y - s * 1.18, x + s * 0.52, y - s * 1.18, x + s * 0.52, y - s * 0.5),
                        L(x + s * 0.52, y - s * 0.1)])
    return [
        S.stroke_path(shackle, P.OUTLINE, s * 0.26 + 2 * OW),
        S.stroke_path(shackle, N["grey"], s * 0.26),
        S.rect(x - s * 0.85, y - s * 0.25, s * 1.7, s * 1.3, s * 0.3, g),
        S.rect(x - s * 0.85, y + s * 0.62, s * 1.7, s * 0.43, s * 0.2, gs, stroke=False, opacity=0.5),
        S.rect(x - s * 0.85, y - s * 0.25, s * 1.7, s * 1.3, s * 0.3, "none"),
        S.circle(x, y + s * 0.2, s * 0.16, P.OUTLINE, stroke=False),
        S.path(S.rounded_polygon([(x - s * 0.06, y + s * 0.24), (x + s * 0.06, y + s * 0.24), (x + s * 0.1, y + s * 0.62), (x - s * 0.1, y + s * 0.62)], 3),
               P.OUTLINE, stroke=False),
        S.highlight(S.ellipse_d(x - s * 0.45, y - s * 0.02, s * 0.2, s * 0.1)),
    ]


def padlock(w, h):
    doc = S.Doc(w, h)
    # The lock reaches 1.14 s + OW above y (shackle) and 1.05 s + OW / 2 below (body): centred,
    # with a clear margin so no outline meets the image edge.
    s = min((h - 2 * OW - 16) / 2.19, (w - 2 * OW - 16) / 1.7)
    doc.add(*padlock_items(w / 2, h / 2 + s * 0.045 + OW / 4, s))
    return doc


# ---------------------------------------------------------------- windows

def ribbon_items(cx, y, w, h, color):
    """A banner ribbon with folded tails, centred at cx, top at y."""
    dark = S.lerp_color(color, P.OUTLINE, 0.25)
    tail = h * 0.9
    items = []
    for side in (-1, 1):
        x0 = cx + side * (w / 2 - tail * 0.3)
        x1 = cx + side * (w / 2 + tail * 0.8)
        items.append(S.path(S.rounded_polygon([(x0, y + h * 0.3), (x1, y + h * 0.3), (x1 - side * tail * 0.35, y + h * 0.8),
                                               (x1, y + h * 1.3), (x0, y + h * 1.3)], 8), dark))
    items.append(S.path(" ".join([M(cx - w / 2, y), Q(cx, y - h * 0.35, cx + w / 2, y), L(cx + w / 2, y + h),
                                  Q(cx, y + h * 0.65, cx - w / 2, y + h), "Z"]), color))
    items.append(S.highlight(" ".join([M(cx - w / 2 + 20, y + 14), Q(cx, y - h * 0.2, cx + w / 2 - 20, y + 14), L(cx + w / 2 - 20, y + 28),
                                       Q(cx, y - h * 0.05, cx - w / 2 + 20, y + 28), "Z"])))
    return items


def to_display(w, h, x, y):
    """PNG pixel (y down) to display pixels from the image centre (y up)."""
    return [round((x - w / 2) / 2, 1), round((h / 2 - y) / 2, 1)]


def window_level_complete(w, h):
    doc = S.Doc(w, h)
    top = 230  # room above the frame for the star and ribbon
    m = OW / 2 + 1
    doc.add(*frame_items(m, top, w - 2 * m, h - top - m, 70))
    cx, sy = w / 2, 170
    for i in range(10):
        a = math.radians(-90 + (i - 4.5) * 18)
        doc.add(S.path(S.rounded_polygon([(cx, sy), (cx + math.cos(a - 0.06) * 165, sy + math.sin(a - 0.06) * 165),
                                          (cx + math.cos(a + 0.06) * 165, sy + math.sin(a + 0.06) * 165)], 6), U["gold"], stroke=False, opacity=0.5))
    doc.add(*ribbon_items(cx, top + 50, w * 0.72, 120, B["pink"]))
    doc.add(S.path(S.star_d(cx, sy, 130, 66), U["gold"]))
    doc.add(S.path(S.star_d(cx, sy + 10, 80, 40), U["gold_shade"], stroke=False, opacity=0.35))
    doc.add(S.highlight(S.ellipse_d(cx - 40, sy - 55, 26, 14)))
    for sx, sy2, r, c in [(cx - 250, 120, 36, B["sky"]), (cx + 250, 120, 36, B["lime"]), (cx - 340, 215, 24, B["yellow"]), (cx + 340, 215, 24, B["pink"])]:
        doc.add(S.path(S.star_d(sx, sy2, r, r * 0.5), c, width=OW * 0.8))
    # Soft wells for the level number and the coin count; the next button sits below them
    level_y, coins_y, next_y = top + 265, top + 430, top + 700
    doc.add(S.rect(cx - 200, level_y - 65, 400, 130, 65, N["white"], stroke=False, opacity=0.8))
    # The coin well holds "1234 Collected!" beside the coin.
    doc.add(S.rect(cx - 300, coins_y - 65, 600, 130, 65, N["white"], stroke=False, opacity=0.8))
    doc.add(*coin_items(cx - 215, coins_y, 50))
    slots = {"levelNumber": to_display(w, h, cx, level_y), "coinCount": to_display(w, h, cx + 60, coins_y),
             "nextButton": to_display(w, h, cx, next_y)}
    return doc, slots


def frame_items(x, y, w, h, r, fill=U["panel"], rim=U["panel_rim"]):
    return [
        S.rect(x, y + SH, w, h - SH, r, P.SHADE, stroke=False, opacity=0.18),
        S.rect(x, y, w, h - SH, r, fill),
        S.rect(x + 18, y + 18, w - 36, h - SH - 36, r - 18, "none").replace(P.OUTLINE, rim),
    ]


def window_video(w, h):
    doc = S.Doc(w, h)
    top = 190
    m = OW / 2 + 1
    doc.add(*frame_items(m, top, w - 2 * m, h - top - m, 70))
    cx = w / 2
    # A friendly TV set with a big play triangle, sitting on the frame's top edge
    tw, th = 330, 250
    ty = 64  # the antenna knobs stay clear of the image's top edge
    doc.add(S.stroke_path(M(cx - 40, ty + 10) + " " + L(cx - 110, ty - 24), width=OW))
    doc.add(S.stroke_path(M(cx + 40, ty + 10) + " " + L(cx + 110, ty - 24), width=OW))
    doc.add(S.circle(cx - 110, ty - 24, 16, B["red"]))
    doc.add(S.circle(cx + 110, ty - 24, 16, B["yellow"]))
    doc.add(S.rect(cx - tw / 2, ty, tw, th, 60, B["violet"]))
    doc.add(S.rect(cx - tw / 2 + 30, ty + 28, tw - 60, th - 80, 40, P.SCENERY["sky_top"]))
    doc.add(S.path(S.rounded_polygon([(cx - 40, ty + 60), (cx + 60, ty + 113), (cx - 40, ty + 166)], 14), N["white"]))
    doc.add(S.highlight(S.ellipse_d(cx - 90, ty + 60, 28, 14)))
    for dx in (-80, 80):
        doc.add(S.rect(cx + dx - 26, ty + th - 6, 52, 30, 12, B["violet"]))
    doc.add(S.circle(cx - tw / 2 + 50, ty + th - 28, 10, B["yellow"], width=OW * 0.8))
    doc.add(S.circle(cx - tw / 2 + 85, ty + th - 28, 10, B["pink"], width=OW * 0.8))
    doc.add(*[S.path(S.star_d(sx, sy, r, r * 0.5), c, width=OW * 0.8) for sx, sy, r, c in
              [(cx - 260, 120, 34, B["yellow"]), (cx + 260, 110, 30, B["pink"]), (cx - 340, 200, 22, B["sky"])]])
    offer_y, watch_y = top + 280, top + 600
    doc.add(S.rect(cx - 280, offer_y - 100, 560, 200, 70, N["white"], stroke=False, opacity=0.8))
    slots = {"offerText": to_display(w, h, cx, offer_y), "watchButton": to_display(w, h, cx, watch_y),
             "closeButton": to_display(w, h, w - 90, top + 60)}
    return doc, slots


def loading_panel(w, h):
    doc = S.Doc(w, h)
    m = OW / 2 + 1
    top = 200
    doc.add(*frame_items(m, top, w - 2 * m, h - top - m, 70))
    cx = w / 2
    # three balloons tied to the frame's top edge
    for dx, dy, c in [(-120, 0, B["red"]), (0, -14, B["yellow"]), (120, 0, B["sky"])]:
        bx, by = cx + dx, 106 + dy
        doc.add(S.stroke_path(M(bx, by + 72) + " " + Q(bx + 14, by + 100, cx + dx * 0.5, top), width=OW * 0.8))
        doc.add(S.path(" ".join([M(bx, by + 72), C(bx - 80, by + 40, bx - 72, by - 80, bx, by - 80), C(bx + 72, by - 80, bx + 80, by + 40, bx, by + 72), "Z"]), c))
        doc.add(S.path(S.rounded_polygon([(bx, by + 68), (bx + 12, by + 88), (bx - 12, by + 88)], 4), c, width=OW * 0.7))
        doc.add(S.highlight(S.ellipse_d(bx - 26, by - 34, 12, 20)))
    text_y, bar_y = top + 120, top + 265
    doc.add(S.rect(cx - 300, text_y - 55, 600, 110, 55, N["white"], stroke=False, opacity=0.8))
    slots = {"text": to_display(w, h, cx, text_y), "bar": to_display(w, h, cx, bar_y)}
    return doc, slots


# ---------------------------------------------------------------- sprites()

def _e(path, doc, purpose, **kw):
    d = {"path": "UI/" + path + ".png", "doc": doc, "purpose": purpose}
    d.update(kw)
    return d


def sprites():
    out = []
    # Frames (9-slice)
    r = 56
    out.append(_e("Panel_Side", frame(440, 1400, r), "side panel frame behind an item strip; 9-slice",
                  border=border_for(r)))
    out.append(_e("Panel_Top", frame(1600, 240, r), "top bar frame (coins, timer, buttons); 9-slice",
                  border=border_for(r)))
    out.append(_e("Window_Frame", frame(1200, 900, 70), "generic rounded window frame; 9-slice",
                  border=border_for(70)))
    out.append(_e("ProgressBar_Frame", bar(1040, 88, U["bar_track"], track=True), "level progress bar track; 9-slice sideways",
                  border=[44, 0, 44, 0]))
    out.append(_e("ProgressBar_Fill", bar(1000, 64, U["bar_fill"]), "level progress bar fill, left to right, drawn over the track inset by 12 display px; "
                  "9-slice sideways or use fill amount", border=[32, 0, 32, 0]))
    out.append(_e("LoadingBar_Fill", bar(1000, 64, B["pink"]), "loading bar fill (on ProgressBar_Frame)",
                  border=[32, 0, 32, 0]))
    # Coins
    out.append(_e("Coin", coin(128), "coin icon"))
    out.append(_e("Coin_Badge", coin_badge(440, 150), "coin count pill with the coin at its left; text centred at display x +20",
                  slots={"text": [20, 0]}))
    out.append(_e("Coin_Badge_Small", coin_badge(260, 96), "price badge on locked items; text at display x +12",
                  slots={"text": [12, 0]}))
    out.append(_e("Padlock", padlock(160, 200), "padlock over locked items and levels"))
    # Round buttons
    big, mid = 240, 200
    buttons = [
        ("Button_Menu", B["sky"], icon_home, "menu: back to the level map (house)"),
        ("Button_Trash", B["coral"], icon_trash, "take off all clothes (bin)"),
        ("Button_Draw", B["orange"], icon_draw, "drawing mode (pencil)"),
        ("Button_OK", B["green"], icon_ok, "accept colours (tick)"),
        ("Button_Cancel", B["red"], icon_cross, "cancel colours (cross)"),
        ("Button_Backgrounds", B["violet"], icon_picture, "open the backgrounds panel (picture)"),
        ("Button_AddCoins", B["teal"], icon_add_coins, "get more coins (coin with plus)"),
        ("Button_Next", B["green"], icon_arrow, "next level (arrow)"),
        ("Button_Video", B["magenta"], icon_video, "watch a video for coins (play on a TV)"),
        ("Button_Undo", B["yellow"], icon_undo, "take back the last change (curling arrow)"),
        ("Button_Surprise", B["pink"], icon_dice, "dress in a surprise outfit (die)"),
        ("Button_Look", B["sky"], icon_hanger, "a look of the wardrobe (hanger)"),
        ("Button_Look_On", B["green"], icon_hanger, "the chosen look of the wardrobe (hanger)"),
        ("Button_Photo", B["pink"], icon_camera, "take a photo of the character (camera)"),
        ("Button_Music", B["violet"], icon_music, "music on or off (note)"),
        ("Button_Effects", B["orange"], icon_speaker, "sound effects on or off (speaker)"),
    ]
    for name, col, icon, purpose in buttons:
        out.append(_e(name, round_button(big, col, icon), purpose + "; round button"))
    out.append(_e("Button_Play", round_button(360, B["green"], icon_play), "big play button (map and windows)"))
    out.append(_e("Button_Close", round_button(150, B["red"], icon_cross), "small close button for window corners"))
    out.append(_e("Button_Settings", round_button(150, N["grey"], icon_gear), "sound settings (gear), opens when held"))
    out.append(_e("Hold_Fill", hold_fill(150), "light over Button_Settings while it is held; fill from the bottom"))
    out.append(_e("Off_Mark", off_mark(200), "red ring and slash over a switch whose sound is off"))
    out.append(_e("Photo_Frame", photo_frame(360, 216), "white border of a photo thumbnail; 9-slice", border=[30, 30, 30, 40]))
    out.append(_e("Button_Locked", round_button(mid, N["grey"], icon_lock), "a locked level / feature button"))
    for name, icon, what in SLOTS:
        out.append(_e(name, slot_button(mid, icon), "clothing panel selector: " + what))
        out.append(_e(name + "_On", slot_button(mid, icon, selected=True), "clothing panel selector, chosen: " + what))
    # Windows
    doc, slots = window_level_complete(1200, 1200)
    out.append(_e("Window_LevelComplete", doc, "level-complete window: star and ribbon on top, wells for the level "
                  "number and the coin count, Button_Next below", slots=slots))
    doc, slots = window_video(1200, 1040)
    out.append(_e("Window_Video", doc, "rewarded-video offer window with a TV on top, a well for the offer text, "
                  "Button_Video below, Button_Close at the corner", slots=slots))
    doc, slots = loading_panel(1200, 600)
    out.append(_e("Loading_Panel", doc, "loading panel: balloons on top, a well for the text, ProgressBar_Frame "
                  "with LoadingBar_Fill below", slots=slots))
    return out
