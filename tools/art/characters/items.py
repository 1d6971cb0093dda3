"""Clothing and decoration items, drawn on the body model in base-PNG pixels.

Every design is a function (doc, body, colours) -> list of SVG elements. `colours` has the roles
main, second and detail; the colourable ("Editable") version of an item is the same drawing
with main and second turned pure white and detail a pale mist, so a pencil tint colours it.

Sections: shared pieces, Body, Pants, BodyDress, Foot, Face, Head, Neck, Hair, the catalogue.
"""
import math

import svgkit as S
import palette as P
from svgkit import M, L, Q, C, f
from body import darker, lighter, foot_d, cap_d, curls_d, bob_back_d, side_lock_d, temple_x

OUT = P.OUTLINE
B = P.BRIGHT
N = P.NEUTRAL
H = P.HAIR
CL = P.CLOTH
WHITE = "#FFFFFF"


def col(main, second=None, detail=None):
    return {"main": main, "second": second or lighter(main, 0.5),
            "detail": detail or N["white"]}


def editable(c):
    return {"main": WHITE, "second": WHITE, "detail": N["mist"]}


# ---------------------------------------------------------------- shared pieces

def trim(d, color=None, width=None):
    return S.stroke_path(d, color or OUT, width or S.OW)


def neckline(doc, b, items, hw, depth, top=None):
    """Cuts a neckline out of a top's shapes and outlines the cut."""
    cut = b.neck_cut_d(hw, depth, top)
    mid = doc.mask([S.rect_d(*doc.view)], [cut])
    y = b.shoulder_y - 6 * b.k if top is None else top
    edge = (M(b.cx - hw, y) + " " + Q(b.cx - hw * 0.9, y + depth, b.cx, y + depth) + " "
            + Q(b.cx + hw * 0.9, y + depth, b.cx + hw, y))
    return [S.group(items, mask=mid), trim(edge)]


def sleeves(b, t, ease=6.0, flare=4.0, cuff=10.0):
    return [b.arm_tube_d(side, 0.0, t, grow=ease, flare=flare, cuff_round=cuff)
            for side in (-1, 1)]


def cuff_lines(b, t, ease, flare, color=OUT):
    out = []
    for side in (-1, 1):
        x, y, r = b.arm_at(side, t)
        dx, dy = b.arm_dir(side)
        nx, ny = -dy, dx
        rr = r + ease + flare - 2
        back = 16 * b.k
        out.append(trim(M(x - dx * back + nx * rr, y - dy * back + ny * rr) + " "
                        + L(x - dx * back - nx * rr, y - dy * back - ny * rr), color, 5))
    return out


def torso_top(b, hem, ease=8.0, flare=6.0):
    return b.torso_d(b.shoulder_y - 8 * b.k, hem, grow=ease, neck=(b.neck_hw + 14 * b.k, 0),
                     flare=flare)


def patterned(doc, shapes, fill, pattern):
    """Shapes filled as one, a pattern laid inside, and only the union's outer outline."""
    out = [S.path(d, fill, stroke=False) for d in shapes]
    out.append(clip_to(doc, shapes, pattern))
    mid = doc.mask([S.rect_d(*doc.view)], shapes)
    out.append(S.group([S.path(d, "none", width=S.OW * 2) for d in shapes], mask=mid))
    return out


def clip_to(doc, shapes, items):
    cid = doc.clip("".join('<path d="%s"/>' % d for d in shapes))
    return S.group(items, clip=cid)


def behind_arms(doc, b, items):
    """Items that hang behind the arms (a cape, a tail): the base's arms and hands, outline
    included, stay visible in front of them."""
    grow = S.OW / 2 + 1
    cut = []
    for side in (-1, 1):
        cut.append(b.arm_d(side, 0.0, 1.0, grow=grow))
        hx, hy = b.hand(side)
        r = b.hand_r
        cut.append(S.ellipse_d(hx, hy, r * 0.92 + grow, r + grow))
        cut.append(S.ellipse_d(hx - side * r * 0.78, hy - r * 0.25, r * 0.36 + grow, r * 0.46 + grow))
    return S.group(items, mask=doc.mask([S.rect_d(*doc.view)], cut))


def stripes(b, y0, y1, step, width, color):
    out = []
    y = y0
    while y < y1:
        out.append(S.rect(b.cx - 400, y, 800, width, 0, color, stroke=False))
        y += step
    return out


def dots(x0, y0, x1, y1, step, r, color):
    out = []
    row = 0
    y = y0
    while y < y1:
        x = x0 + (step / 2 if row % 2 else 0)
        while x < x1:
            out.append(S.circle(x, y, r, color, stroke=False))
            x += step
        y += step * 0.8
        row += 1
    return out


def button(x, y, r, color):
    return [S.circle(x, y, r, color, width=4),
            S.circle(x - r * 0.3, y - r * 0.3, r * 0.25, OUT, stroke=False, opacity=0.5)]


def shine(x, y, rx, ry):
    return S.highlight(S.ellipse_d(x, y, rx, ry))


def hips_piece_d(b, ease, bottom_extra=30.0):
    cx, k = b.cx, b.k
    top = b.waist_y - 14 * k
    w0 = b.torso_hw(top) + ease
    w1 = b.torso_hw(b.hip_y) + ease + 2
    return S.rounded_polygon([(cx - w0, top), (cx + w0, top), (cx + w1, b.hip_y + 10 * k),
                              (cx + w1 - 10 * k, b.hip_y + bottom_extra * k),
                              (cx - w1 + 10 * k, b.hip_y + bottom_extra * k),
                              (cx - w1, b.hip_y + 10 * k)], [8, 8, 20, 20, 20, 20])


def waistband(b, ease, color):
    cx, k = b.cx, b.k
    top = b.waist_y - 14 * k
    w = b.torso_hw(top) + ease + 1
    return [S.rect(cx - w, top, 2 * w, 26 * k, 10, color)]


def skirt_d(b, top, bottom, top_hw, bottom_hw, wave=0, waves=6):
    cx, k = b.cx, b.k
    d = [M(cx - top_hw, top), L(cx + top_hw, top),
         Q(cx + bottom_hw * 0.9, (top + bottom) / 2, cx + bottom_hw, bottom - 14 * k)]
    if wave:
        for i in range(waves):
            x0 = cx + bottom_hw - 2 * bottom_hw * i / waves
            x1 = cx + bottom_hw - 2 * bottom_hw * (i + 1) / waves
            d.append(Q((x0 + x1) / 2, bottom + wave, x1, bottom - 14 * k))
    else:
        d.append(Q(cx, bottom + 30 * k, cx - bottom_hw, bottom - 14 * k))
    d.append(Q(cx - bottom_hw * 0.9, (top + bottom) / 2, cx - top_hw, top))
    d.append("Z")
    return " ".join(d)


# ---------------------------------------------------------------- Body (tops)

def top_tee(doc, b, c, motif="heart"):
    k = b.k
    hem = b.waist_y + 50 * k
    ease = 8
    shapes = sleeves(b, 0.34, ease + 4, 6) + [torso_top(b, hem, ease, 6)]
    items = S.union(shapes, c["main"])
    items += cuff_lines(b, 0.34, ease + 4, 6)
    cx, y = b.cx, b.shoulder_y + 120 * k
    if motif == "heart":
        items.append(S.path(S.heart_d(cx, y, 40 * k), c["second"]))
    elif motif == "bolt":
        items.append(S.path(S.rounded_polygon([(cx + 10 * k, y - 58 * k), (cx - 34 * k, y + 8 * k),
                                               (cx - 2 * k, y + 8 * k), (cx - 14 * k, y + 60 * k),
                                               (cx + 34 * k, y - 8 * k), (cx + 2 * k, y - 8 * k)], 6),
                            c["second"]))
    else:
        items.append(S.path(S.star_d(cx, y, 48 * k), c["second"]))
    # No highlight: on a flat T-shirt front a shine blob reads as a stain.
    return neckline(doc, b, items, b.neck_hw + 8 * k, 30 * k)


def top_stripes(doc, b, c):
    k = b.k
    hem = b.waist_y + 56 * k
    ease = 8
    shapes = sleeves(b, 0.93, ease + 2, 4) + [torso_top(b, hem, ease, 8)]
    items = patterned(doc, shapes, c["main"], stripes(b, b.shoulder_y + 40 * k, hem + 10, 56 * k,
                                                      24 * k, c["second"]))
    items += cuff_lines(b, 0.93, ease + 2, 4)
    return neckline(doc, b, items, b.neck_hw + 4 * k, 22 * k)


def top_blouse(doc, b, c):
    """Puffed sleeves and a round collar."""
    k = b.k
    hem = b.waist_y + 44 * k
    ease = 8
    puffs = []
    for side in (-1, 1):
        x, y, r = b.arm_at(side, 0.18)
        puffs.append(S.ellipse_d(x + side * 6 * k, y, r + 26 * k, r + 34 * k))
    shapes = puffs + [torso_top(b, hem, ease, 10)]
    items = S.union(shapes, c["main"])
    for side in (-1, 1):
        x, y, r = b.arm_at(side, 0.18)
        items.append(trim(M(x - 20 * k, y + r + 16 * k) + " " + Q(x, y + r + 30 * k, x + 20 * k, y + r + 14 * k), darker(c["main"], 0.2), 5))
    cx = b.cx
    y = b.shoulder_y - 6 * k
    for side in (-1, 1):
        d = " ".join([M(cx, y + 22 * k), Q(cx + side * 30 * k, y - 4 * k, cx + side * (b.neck_hw + 24 * k), y - 2 * k),
                      Q(cx + side * (b.neck_hw + 40 * k), y + 50 * k, cx + side * 10 * k, y + 62 * k), "Z"])
        items.append(S.path(d, c["second"]))
    for i in range(3):
        items += button(cx, b.shoulder_y + (90 + 52 * i) * k, 9 * k, c["detail"])
    return neckline(doc, b, items, b.neck_hw + 2 * k, 18 * k)


def top_hoodie(doc, b, c):
    k = b.k
    hem = b.waist_y + 70 * k
    ease = 12
    shapes = sleeves(b, 0.92, ease + 2, 6) + [torso_top(b, hem, ease, 4)]
    cx = b.cx
    y = b.shoulder_y
    hood = S.rounded_polygon([(cx - b.neck_hw - 54 * k, y - 10 * k), (cx + b.neck_hw + 54 * k, y - 10 * k),
                              (cx + b.neck_hw + 30 * k, y + 40 * k), (cx - b.neck_hw - 30 * k, y + 40 * k)],
                             [30, 30, 20, 20])
    items = S.union(shapes, c["main"])
    items.append(S.path(hood, c["second"]))
    items += cuff_lines(b, 0.92, ease + 2, 6)
    pocket = S.rounded_polygon([(cx - 76 * k, hem - 110 * k), (cx + 76 * k, hem - 110 * k),
                                (cx + 96 * k, hem - 24 * k), (cx - 96 * k, hem - 24 * k)], 16)
    items.append(S.path(pocket, darker(c["main"], 0.08)))
    items.append(S.rect(cx - b.torso_hw(hem) - ease, hem - 28 * k, 2 * (b.torso_hw(hem) + ease), 28 * k, 10,
                        darker(c["main"], 0.08)))
    for side in (-1, 1):
        items.append(trim(M(cx + side * 22 * k, y + 30 * k) + " " + L(cx + side * 26 * k, y + 110 * k), c["detail"], 7))
        items.append(S.circle(cx + side * 26 * k, y + 114 * k, 8 * k, c["detail"], width=4))
    # The neckline starts below the hood's top edge: close the hood's outline down to it.
    hw = b.neck_hw + 6 * k
    sides = [trim(M(cx + side * hw, y - 10 * k) + " " + L(cx + side * hw, y + 4 * k)) for side in (-1, 1)]
    return neckline(doc, b, items, hw, 26 * k, top=y + 4 * k) + sides


def top_cardigan(doc, b, c):
    k = b.k
    hem = b.waist_y + 60 * k
    ease = 10
    cx = b.cx
    shapes = sleeves(b, 0.9, ease + 2, 4) + [torso_top(b, hem, ease, 8)]
    items = S.union(shapes, c["main"])
    # the shirt underneath shows in the open front
    inner = S.rounded_polygon([(cx - 34 * k, b.shoulder_y - 4 * k), (cx + 34 * k, b.shoulder_y - 4 * k),
                               (cx + 40 * k, hem + 2), (cx - 40 * k, hem + 2)], 6)
    items.append(S.path(inner, c["second"]))
    items.append(trim(M(cx - 4 * k, b.shoulder_y + 30 * k) + " " + L(cx - 4 * k, hem - 4)))
    for i in range(4):
        items += button(cx - 20 * k, b.shoulder_y + (70 + 56 * i) * k, 9 * k, c["detail"])
    items.append(S.rect(cx - b.torso_hw(hem) - ease - 8, hem - 26 * k, 2 * (b.torso_hw(hem) + ease + 8), 26 * k, 10,
                        darker(c["main"], 0.1)))
    items += cuff_lines(b, 0.9, ease + 2, 4)
    for side in (-1, 1):
        items.append(S.rect(cx + side * 70 * k - 30 * k, hem - 110 * k, 60 * k, 50 * k, 12, darker(c["main"], 0.06)))
    return neckline(doc, b, items, b.neck_hw + 10 * k, 40 * k)


def top_polo(doc, b, c):
    k = b.k
    hem = b.waist_y + 50 * k
    ease = 9
    cx = b.cx
    shapes = sleeves(b, 0.36, ease + 4, 6) + [torso_top(b, hem, ease, 6)]
    items = patterned(doc, shapes, c["main"], [S.rect(cx - 400, b.shoulder_y + 150 * k, 800, 40 * k, 0,
                                                      c["second"], stroke=False)])
    items += cuff_lines(b, 0.36, ease + 4, 6, OUT)
    y = b.shoulder_y - 8 * k
    for side in (-1, 1):
        d = S.rounded_polygon([(cx, y + 30 * k), (cx + side * (b.neck_hw + 18 * k), y - 6 * k),
                               (cx + side * (b.neck_hw + 30 * k), y + 40 * k)], 8)
        items.append(S.path(d, c["detail"]))
    for i in range(2):
        items += button(cx, b.shoulder_y + (54 + 36 * i) * k, 8 * k, c["detail"])
    return neckline(doc, b, items, b.neck_hw + 4 * k, 30 * k)


def top_jacket(doc, b, c):
    """A zipped sports jacket with a stripe down each sleeve."""
    k = b.k
    hem = b.waist_y + 56 * k
    ease = 12
    cx = b.cx
    shapes = sleeves(b, 0.92, ease, 4) + [torso_top(b, hem, ease, 4)]
    items = S.union(shapes, c["main"])
    for side in (-1, 1):
        x0, y0, r0 = b.arm_at(side, 0.05)
        x1, y1, r1 = b.arm_at(side, 0.85)
        items.append(trim(M(x0 + side * (r0 + ease - 12 * k), y0) + " " + L(x1 + side * (r1 + ease - 8 * k), y1),
                          c["second"], 12 * k))
    items.append(trim(M(cx, b.shoulder_y + 10 * k) + " " + L(cx, hem - 4), OUT, 5))
    items.append(S.rect(cx - 8 * k, b.shoulder_y + 40 * k, 16 * k, 34 * k, 5, c["detail"], width=4))
    items.append(S.rect(cx - b.torso_hw(hem) - ease, hem - 26 * k, 2 * (b.torso_hw(hem) + ease), 26 * k, 10, c["second"]))
    items += cuff_lines(b, 0.92, ease, 4)
    y = b.shoulder_y - 12 * k
    collar = S.rounded_polygon([(cx - b.neck_hw - 16 * k, y), (cx + b.neck_hw + 16 * k, y),
                                (cx + b.neck_hw + 10 * k, y + 30 * k), (cx - b.neck_hw - 10 * k, y + 30 * k)], 10)
    items.insert(len(items) // 2, S.path(collar, c["second"]))
    items.append(S.path(collar, c["second"]))
    return neckline(doc, b, items, b.neck_hw + 2 * k, 14 * k, top=y)


# ---------------------------------------------------------------- Pants

def bottoms(doc, b, c, t, ease=8.0, flare=4.0, cuff=None, band=True):
    shapes = [hips_piece_d(b, ease)] + [b.leg_tube_d(side, 0.0, t, grow=ease, flare=flare) for side in (-1, 1)]
    items = S.union(shapes, c["main"])
    cx, k = b.cx, b.k
    items.append(trim(M(cx, b.hip_y - 10 * k) + " " + L(cx, b.hip_y + 26 * k)))
    if band:
        items += waistband(b, ease, darker(c["main"], 0.1))
    if cuff:
        for side in (-1, 1):
            x, y, r = b.leg_at(side, t)
            rr = r + ease + flare
            h = 26 * k
            items.append(S.rect(x - rr - 2, y - h, 2 * rr + 4, h, 8, cuff))
    return items, shapes


def pants_jeans(doc, b, c):
    items, shapes = bottoms(doc, b, c, 0.94, 9, 6, cuff=c["second"])
    k = b.k
    for side in (-1, 1):
        x = b.cx + side * (b.torso_hw(b.waist_y) - 14 * k)
        items.append(trim(M(x, b.waist_y + 14 * k) + " " + Q(x - side * 10 * k, b.waist_y + 60 * k,
                                                            x - side * 46 * k, b.waist_y + 56 * k),
                          darker(c["main"], 0.3), 5))
        for t in (0.35, 0.7):
            x0, y0, r = b.leg_at(side, t)
            items.append(trim(M(x0 - side * r * 0.2, y0) + " " + L(x0 - side * r * 0.2, y0 + 34 * k), lighter(c["main"], 0.4), 4))
    return items


def pants_shorts(doc, b, c, pocket=False):
    items, shapes = bottoms(doc, b, c, 0.34, 12, 10, cuff=c["second"])
    if pocket:
        for side in (-1, 1):
            x, y, r = b.leg_at(side, 0.2)
            items.append(S.rect(x + side * 8 * b.k - 24 * b.k, y - 14 * b.k, 48 * b.k, 40 * b.k, 8, darker(c["main"], 0.08)))
            items.append(trim(M(x + side * 8 * b.k - 24 * b.k, y) + " " + L(x + side * 8 * b.k + 24 * b.k, y), OUT, 5))
    return items


def pants_skirt(doc, b, c):
    k = b.k
    cx = b.cx
    top = b.waist_y - 14 * k
    bottom = b.hip_y + 150 * k
    w0 = b.torso_hw(top) + 8
    d = skirt_d(b, top, bottom, w0, w0 + 90 * k, wave=22 * k, waves=6)
    items = [S.path(d, c["main"])]
    for i in range(1, 6):
        x = cx - (w0 + 70 * k) + 2 * (w0 + 70 * k) * i / 6
        items.append(trim(M(cx + (x - cx) * 0.45, top + 40 * k) + " " + L(x, bottom - 24 * k), darker(c["main"], 0.15), 5))
    items += waistband(b, 8, c["second"])
    items.append(S.path(S.heart_d(cx + 50 * k, b.hip_y + 60 * k, 18 * k), c["detail"]))
    return items


def pants_leggings(doc, b, c):
    items, shapes = bottoms(doc, b, c, 0.98, 5, 2, cuff=None)
    k = b.k
    items[:2 * len(shapes)] = patterned(doc, shapes, c["main"], dots(b.cx - 200, b.waist_y + 30 * k, b.cx + 200,
                                                                     b.ankle[1] + 10, 44 * k, 9 * k, c["detail"]))
    return items


def pants_culottes(doc, b, c):
    items, shapes = bottoms(doc, b, c, 0.68, 12, 30 * b.k, cuff=None)
    k = b.k
    for side in (-1, 1):
        x, y, r = b.leg_at(side, 0.68)
        items.append(trim(M(x - r - 30 * k, y - 20 * k) + " " + L(x + r + 30 * k, y - 20 * k), c["second"], 10 * k))
    items.append(S.path(S.star_d(b.cx + 56 * b.k, b.hip_y + 60 * b.k, 20 * k), c["detail"]))
    return items


def pants_joggers(doc, b, c):
    items, shapes = bottoms(doc, b, c, 0.97, 10, 0, cuff=None)
    k = b.k
    for side in (-1, 1):
        x0, y0, r0 = b.leg_at(side, 0.0)
        x1, y1, r1 = b.leg_at(side, 0.88)
        items.append(trim(M(x0 + side * (r0 + 2), y0 + 10 * k) + " " + L(x1 + side * (r1 + 2), y1), c["second"], 12 * k))
        x, y, r = b.leg_at(side, 0.97)
        items.append(S.rect(x - r - 10, y - 30 * k, 2 * r + 20, 30 * k, 10, darker(c["main"], 0.12)))
    return items


def pants_checks(doc, b, c):
    items, shapes = bottoms(doc, b, c, 0.92, 9, 4, cuff=c["second"])
    k = b.k
    lines = []
    for i in range(-6, 7):
        x = b.cx + i * 36 * k
        lines.append(S.rect(x, b.waist_y, 10 * k, 500 * k, 0, c["second"], stroke=False, opacity=0.7))
    y = b.waist_y + 20 * k
    while y < b.ankle[1]:
        lines.append(S.rect(b.cx - 300, y, 600, 10 * k, 0, c["second"], stroke=False, opacity=0.7))
        y += 40 * k
    items[:2 * len(shapes)] = patterned(doc, shapes, c["main"], lines)
    return items


# ---------------------------------------------------------------- BodyDress

def dress(doc, b, c, length, flare, sleeve=None, wave=0, bodice_second=False, waves=6):
    k = b.k
    cx = b.cx
    waist = b.waist_y + 10 * k
    bottom = waist + length * k
    w0 = b.torso_hw(waist) + 6
    shapes = []
    if sleeve == "puff":
        for side in (-1, 1):
            x, y, r = b.arm_at(side, 0.16)
            shapes.append(S.ellipse_d(x + side * 6 * k, y, r + 24 * k, r + 30 * k))
    elif sleeve:
        shapes += sleeves(b, sleeve, 10, 6)
    bodice = b.torso_d(b.shoulder_y - 8 * k, waist + 12 * k, grow=8, neck=(b.neck_hw + 14 * k, 0))
    skirt = skirt_d(b, waist, bottom, w0, w0 + flare * k, wave=wave, waves=waves)
    items = S.union(shapes + [bodice, skirt], c["main"])
    if bodice_second:
        items.append(S.path(bodice, c["second"]))
    items.append(trim(M(cx - w0, waist) + " " + L(cx + w0, waist)))
    return items, shapes + [bodice, skirt], (waist, bottom, w0)


def dress_party(doc, b, c):
    items, shapes, (waist, bottom, w0) = dress(doc, b, c, 250, 110, "puff", wave=24 * b.k)
    k = b.k
    cx = b.cx
    # a frill along the hem and a sash with a bow
    items.append(clip_to(doc, shapes, [S.rect(cx - 400, bottom - 60 * k, 800, 80 * k, 0, c["second"], stroke=False)]))
    items.append(trim(skirt_d(b, waist, bottom, w0, w0 + 110 * k, wave=24 * k)))
    items.append(trim(M(cx - w0 - 90 * k, bottom - 60 * k) + " " + L(cx + w0 + 90 * k, bottom - 60 * k), OUT, 5))
    items.append(S.rect(cx - w0 - 4, waist - 14 * k, 2 * w0 + 8, 30 * k, 10, c["second"]))
    items.append(S.path(S.rounded_polygon([(cx, waist), (cx - 56 * k, waist - 30 * k), (cx - 56 * k, waist + 30 * k)], 12), c["second"]))
    items.append(S.path(S.rounded_polygon([(cx, waist), (cx + 56 * k, waist - 30 * k), (cx + 56 * k, waist + 30 * k)], 12), c["second"]))
    items.append(S.circle(cx, waist, 14 * k, c["second"]))
    return neckline(doc, b, items, b.neck_hw + 10 * k, 28 * k)


def dress_sun(doc, b, c):
    k = b.k
    cx = b.cx
    waist = b.waist_y + 10 * k
    bottom = waist + 240 * k
    w0 = b.torso_hw(waist) + 6
    top = b.shoulder_y + 60 * k
    bodice = b.torso_d(top, waist + 12 * k, grow=8, neck=(b.torso_hw(top) + 8, 0), shoulder_round=10)
    skirt = skirt_d(b, waist, bottom, w0, w0 + 90 * k)
    shapes = [bodice, skirt]
    items = patterned(doc, shapes, c["main"], dots(cx - 260, waist + 40 * k, cx + 260, bottom + 20,
                                                   60 * k, 12 * k, c["detail"]))
    items.append(trim(M(cx - w0, waist) + " " + L(cx + w0, waist)))
    for side in (-1, 1):
        x0 = cx + side * (b.neck_hw + 30 * k)
        items.append(S.path(S.tube_d(x0, b.shoulder_y - 4 * k, x0 + side * 10 * k, top + 30 * k, 11 * k, 11 * k, 6, 6), c["second"]))
    for i in (-1, 0, 1):
        items.append(S.path(S.flower_d(cx + i * 60 * k, top + 30 * k, 26 * k), c["second"]))
        items.append(S.circle(cx + i * 60 * k, top + 30 * k, 7 * k, B["yellow"], stroke=False))
    return items


def dress_gown(doc, b, c):
    items, shapes, (waist, bottom, w0) = dress(doc, b, c, 370, 170, 0.28, wave=16 * b.k, waves=8)
    k = b.k
    cx = b.cx
    for i, (dx, dy) in enumerate(((-110, 150), (40, 90), (120, 240), (-40, 290), (-150, 320), (160, 340))):
        items.append(S.path(S.star_d(cx + dx * k, waist + dy * k, 16 * k), c["detail"], width=4))
    items.append(S.path(S.rounded_polygon([(cx - w0 - 4, waist - 16 * k), (cx + w0 + 4, waist - 16 * k),
                                           (cx + w0, waist + 14 * k), (cx, waist + 40 * k), (cx - w0, waist + 14 * k)], 8),
                        c["second"]))
    items += cuff_lines(b, 0.28, 10, 6)
    items.append(S.path(S.star_d(cx, b.shoulder_y + 90 * k, 26 * k), c["detail"]))
    return neckline(doc, b, items, b.neck_hw + 24 * k, 40 * k)


def dress_sailor(doc, b, c):
    items, shapes, (waist, bottom, w0) = dress(doc, b, c, 220, 70, 0.34)
    k = b.k
    cx = b.cx
    items.append(clip_to(doc, shapes, stripes(b, bottom - 60 * k, bottom - 36 * k, 100, 14 * k, c["second"])))
    items += cuff_lines(b, 0.34, 10, 6, c["second"])
    y = b.shoulder_y - 8 * k
    collar = S.rounded_polygon([(cx - b.neck_hw - 30 * k, y), (cx + b.neck_hw + 30 * k, y),
                                (cx + b.neck_hw + 60 * k, y + 80 * k), (cx, y + 120 * k),
                                (cx - b.neck_hw - 60 * k, y + 80 * k)], [10, 10, 14, 6, 14])
    items.append(S.path(collar, c["second"]))
    items.append(trim(M(cx - b.neck_hw - 40 * k, y + 66 * k) + " " + L(cx, y + 100 * k) + " " + L(cx + b.neck_hw + 40 * k, y + 66 * k), N["white"], 5))
    items.append(S.path(S.rounded_polygon([(cx, y + 110 * k), (cx - 40 * k, y + 170 * k), (cx, y + 150 * k),
                                           (cx + 40 * k, y + 170 * k)], 8), c["detail"]))
    return neckline(doc, b, items, b.neck_hw + 6 * k, 70 * k)


def dress_pinafore(doc, b, c):
    """A pinafore over a little blouse: sleeves in the second colour, a heart pocket."""
    k = b.k
    cx = b.cx
    waist = b.waist_y + 10 * k
    bottom = waist + 200 * k
    w0 = b.torso_hw(waist) + 8
    arm = sleeves(b, 0.3, 8, 6)
    blouse = b.torso_d(b.shoulder_y - 8 * k, waist, grow=6, neck=(b.neck_hw + 12 * k, 0))
    items = S.union(arm + [blouse], c["second"])
    items += cuff_lines(b, 0.3, 8, 6)
    bib = S.rounded_polygon([(cx - 70 * k, b.shoulder_y + 70 * k), (cx + 70 * k, b.shoulder_y + 70 * k),
                             (cx + 80 * k, waist + 10), (cx - 80 * k, waist + 10)], 14)
    skirt = skirt_d(b, waist, bottom, w0, w0 + 70 * k)
    items += S.union([bib, skirt], c["main"])
    for side in (-1, 1):
        items.append(S.path(S.tube_d(cx + side * 60 * k, b.shoulder_y + 80 * k, cx + side * (b.neck_hw + 26 * k),
                                     b.shoulder_y - 2 * k, 12 * k, 12 * k, 5, 5), c["main"]))
        items += button(cx + side * 58 * k, b.shoulder_y + 90 * k, 9 * k, c["detail"])
    items.append(S.path(S.heart_d(cx, waist + 90 * k, 34 * k), c["detail"]))
    items.append(trim(M(cx - w0, waist) + " " + L(cx + w0, waist)))
    return neckline(doc, b, items, b.neck_hw + 4 * k, 20 * k)


def suit(doc, b, c, sleeve_t=0.92, leg_t=0.95, ease=10, loose=0):
    k = b.k
    shapes = sleeves(b, sleeve_t, ease, 4)
    shapes.append(b.torso_d(b.shoulder_y - 8 * k, b.hip_y + 20 * k, grow=ease + loose, neck=(b.neck_hw + 14 * k, 0)))
    shapes += [b.leg_tube_d(side, 0.0, leg_t, grow=ease, flare=4) for side in (-1, 1)]
    shapes.append(hips_piece_d(b, ease + loose))
    return shapes


def onesie_dungarees(doc, b, c):
    k = b.k
    cx = b.cx
    legs = [b.leg_tube_d(side, 0.0, 0.93, grow=10, flare=6) for side in (-1, 1)]
    hips = hips_piece_d(b, 10)
    bib = S.rounded_polygon([(cx - 74 * k, b.shoulder_y + 80 * k), (cx + 74 * k, b.shoulder_y + 80 * k),
                             (cx + b.torso_hw(b.waist_y) + 10, b.waist_y + 10 * k),
                             (cx - b.torso_hw(b.waist_y) - 10, b.waist_y + 10 * k)], [14, 14, 6, 6])
    items = S.union(legs + [hips, bib], c["main"])
    for side in (-1, 1):
        items.append(S.path(S.tube_d(cx + side * 62 * k, b.shoulder_y + 90 * k, cx + side * (b.neck_hw + 34 * k),
                                     b.shoulder_y - 4 * k, 13 * k, 13 * k, 5, 5), c["main"]))
        items += button(cx + side * 60 * k, b.shoulder_y + 100 * k, 10 * k, c["detail"])
        x, y, r = b.leg_at(side, 0.93)
        items.append(S.rect(x - r - 18, y - 30 * k, 2 * r + 36, 30 * k, 8, c["second"]))
    items.append(S.rect(cx - 44 * k, b.shoulder_y + 120 * k, 88 * k, 64 * k, 12, c["second"]))
    items.append(trim(M(cx, b.hip_y + 10 * k) + " " + L(cx, b.hip_y + 40 * k)))
    return items


def onesie_astronaut(doc, b, c):
    k = b.k
    cx = b.cx
    shapes = suit(doc, b, c, 0.9, 0.95, 14)
    items = S.union(shapes, c["main"])
    for side in (-1, 1):
        for t in (0.5, ):
            x, y, r = b.arm_at(side, t)
            items.append(trim(M(x - r - 14, y) + " " + L(x + r + 14, y), darker(c["main"], 0.2), 5))
        x, y, r = b.leg_at(side, 0.55)
        items.append(trim(M(x - r - 14, y) + " " + L(x + r + 14, y), darker(c["main"], 0.2), 5))
        x, y, r = b.arm_at(side, 0.9)
        items.append(S.path(S.tube_d(*b.arm_at(side, 0.78)[:2], x, y, r + 18, r + 18, 8, 8), c["second"]))
        x, y, r = b.leg_at(side, 0.95)
        items.append(S.rect(x - r - 20, y - 50 * k, 2 * r + 40, 50 * k, 10, c["second"]))
    items.append(S.rect(cx - 64 * k, b.shoulder_y + 70 * k, 128 * k, 90 * k, 16, c["second"]))
    for i, colr in enumerate((B["red"], B["yellow"], B["sky"])):
        items.append(S.circle(cx - 34 * k + i * 34 * k, b.shoulder_y + 115 * k, 11 * k, colr, width=4))
    items.append(S.rect(cx - b.torso_hw(b.waist_y) - 16, b.waist_y - 10 * k, 2 * (b.torso_hw(b.waist_y) + 16), 34 * k, 12, c["second"]))
    return neckline(doc, b, items, b.neck_hw + 10 * k, 16 * k)


def onesie_dino(doc, b, c):
    k = b.k
    cx = b.cx
    shapes = suit(doc, b, c, 0.93, 0.96, 14, loose=8)
    # a tail out to the side, behind the suit
    tx = cx + b.torso_hw(b.hip_y) + 10
    tail = " ".join([M(tx - 40 * k, b.hip_y - 50 * k), Q(tx + 60 * k, b.hip_y - 10 * k, tx + 120 * k, b.hip_y + 120 * k),
                     Q(tx + 20 * k, b.hip_y + 70 * k, tx - 30 * k, b.hip_y + 60 * k), "Z"])
    items = []
    # soft spikes along the outer edge of the tail
    p0, pc, p1 = (tx - 40 * k, b.hip_y - 50 * k), (tx + 60 * k, b.hip_y - 10 * k), (tx + 120 * k, b.hip_y + 120 * k)
    for t in (0.5, 0.7, 0.88):
        px = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * pc[0] + t * t * p1[0]
        py = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * pc[1] + t * t * p1[1]
        dx = 2 * (1 - t) * (pc[0] - p0[0]) + 2 * t * (p1[0] - pc[0])
        dy = 2 * (1 - t) * (pc[1] - p0[1]) + 2 * t * (p1[1] - pc[1])
        ln = math.hypot(dx, dy)
        nx, ny = dy / ln, -dx / ln
        ux, uy = dx / ln, dy / ln
        sz = 20 * k * (1.3 - t * 0.5)
        items.append(S.path(S.rounded_polygon([(px - ux * sz, py - uy * sz), (px + nx * sz * 1.6, py + ny * sz * 1.6),
                                               (px + ux * sz, py + uy * sz)], 7), c["second"]))
    items = [behind_arms(doc, b, items + [S.path(tail, c["main"])])]
    items += S.union(shapes, c["main"])
    belly = S.ellipse_d(cx, b.waist_y + 10 * k, b.torso_hw(b.waist_y) * 0.62, 150 * k)
    items.append(S.path(belly, c["second"]))
    for i in range(4):
        y = b.waist_y - 90 * k + i * 56 * k
        items.append(trim(M(cx - 50 * k, y) + " " + Q(cx, y + 14 * k, cx + 50 * k, y), darker(c["second"], 0.2), 5))
    for side in (-1, 1):
        x, y, r = b.leg_at(side, 0.96)
        for j in (-1, 0, 1):
            items.append(S.circle(x + j * r * 0.6, y - 6 * k, 9 * k, c["detail"], width=4))
    return neckline(doc, b, items, b.neck_hw + 8 * k, 20 * k)


def onesie_hero(doc, b, c):
    k = b.k
    cx = b.cx
    # The cape's top corners tuck under the suit's shoulders; it hangs behind the arms.
    cape = S.rounded_polygon([(cx - b.shoulder_hw + 30 * k, b.shoulder_y + 36 * k), (cx + b.shoulder_hw - 30 * k, b.shoulder_y + 36 * k),
                              (cx + b.shoulder_hw + 110 * k, b.hip_y + 170 * k), (cx - b.shoulder_hw - 110 * k, b.hip_y + 170 * k)],
                             [30, 30, 20, 20])
    items = [behind_arms(doc, b, [S.path(cape, c["second"])])]
    shapes = suit(doc, b, c, 0.93, 0.94, 10)
    items += S.union(shapes, c["main"])
    items.append(S.rect(cx - b.torso_hw(b.waist_y) - 12, b.waist_y - 6 * k, 2 * (b.torso_hw(b.waist_y) + 12), 30 * k, 10, c["detail"]))
    items.append(S.rect(cx - 20 * k, b.waist_y - 10 * k, 40 * k, 38 * k, 8, B["yellow"]))
    items.append(S.circle(cx, b.shoulder_y + 120 * k, 56 * k, c["detail"]))
    items.append(S.path(S.rounded_polygon([(cx + 12 * k, b.shoulder_y + 76 * k), (cx - 26 * k, b.shoulder_y + 126 * k),
                                           (cx - 2 * k, b.shoulder_y + 126 * k), (cx - 12 * k, b.shoulder_y + 166 * k),
                                           (cx + 26 * k, b.shoulder_y + 114 * k), (cx + 2 * k, b.shoulder_y + 114 * k)], 5),
                        B["yellow"]))
    for side in (-1, 1):
        x, y, r = b.arm_at(side, 0.93)
        items.append(S.path(S.tube_d(*b.arm_at(side, 0.74)[:2], x, y, r + 14, r + 20, 8, 8), c["detail"]))
        x, y, r = b.leg_at(side, 0.94)
        items.append(S.path(S.tube_d(*b.leg_at(side, 0.72)[:2], x, y, r + 14, r + 16, 8, 8), c["detail"]))
    return neckline(doc, b, items, b.neck_hw + 8 * k, 18 * k)


def onesie_pyjama(doc, b, c):
    k = b.k
    shapes = suit(doc, b, c, 0.92, 0.95, 12, loose=4)
    stars = []
    for i, (dx, dy) in enumerate(((-60, 120), (50, 200), (-20, 330), (70, 420), (-70, 500), (60, 600), (-60, 680),
                                  (-170, 140), (170, 170), (-200, 250), (200, 270), (40, 520))):
        stars.append(S.path(S.star_d(b.cx + dx * k, b.shoulder_y + dy * k, 16 * k), c["second"], stroke=False))
    items = patterned(doc, shapes, c["main"], stars)
    for side in (-1, 1):
        x, y, r = b.arm_at(side, 0.92)
        items.append(S.path(S.tube_d(*b.arm_at(side, 0.8)[:2], x, y, r + 12, r + 16, 8, 8), c["detail"]))
        x, y, r = b.leg_at(side, 0.95)
        items.append(S.path(S.tube_d(*b.leg_at(side, 0.86)[:2], x, y, r + 12, r + 16, 8, 8), c["detail"]))
    for i in range(4):
        items += button(b.cx, b.shoulder_y + (60 + 60 * i) * k, 9 * k, c["detail"])
    y = b.shoulder_y - 8 * k
    cx = b.cx
    for side in (-1, 1):
        d = S.rounded_polygon([(cx, y + 34 * k), (cx + side * (b.neck_hw + 20 * k), y - 6 * k),
                               (cx + side * (b.neck_hw + 40 * k), y + 46 * k)], 8)
        items.append(S.path(d, c["detail"]))
    return neckline(doc, b, items, b.neck_hw + 6 * k, 34 * k)


# ---------------------------------------------------------------- Foot

def shoes(b, c, height=1.0, grow=6, boot_t=None, sole=None):
    out = []
    k = b.k
    for side in (-1, 1):
        parts = [foot_d(b, side, grow=grow, toe=1.05, height=height)]
        if boot_t is not None:
            x0, y0, r0 = b.leg_at(side, boot_t)
            x1, y1, r1 = b.leg_at(side, 0.98)
            parts.append(S.tube_d(x0, y0, x1, y1, r0 + 10, r1 + 10, 10, 4))
        out += S.union(parts, c["main"])
        if sole:
            fx, fy = b.foot_at(side)
            rx, ry = b.foot_r
            out.append(S.rect(fx + side * rx * 0.3 - rx * 1.05 - grow, fy + ry * 0.9 - 8 * k, 2 * (rx * 1.05 + grow), 18 * k + grow, 9 * k, sole))
    return out


def foot_sneakers(doc, b, c):
    out = shoes(b, c, height=1.15, sole=c["second"])
    k = b.k
    for side in (-1, 1):
        fx, fy = b.foot_at(side)
        for i in range(3):
            y = fy - b.foot_r[1] * 0.9 + i * 12 * k
            out.append(trim(M(fx - 14 * k, y) + " " + L(fx + 14 * k, y), c["detail"], 5))
        out.append(S.path(S.star_d(fx + side * 28 * k, fy + 4 * k, 11 * k), c["detail"], width=3))
    return out


def foot_maryjane(doc, b, c):
    out = shoes(b, c, height=0.8, grow=5)
    k = b.k
    for side in (-1, 1):
        fx, fy = b.foot_at(side)
        ax, ay, ar = b.leg_at(side, 1.0)
        out.append(trim(M(ax - ar, fy - b.foot_r[1] * 1.3) + " " + L(ax + ar, fy - b.foot_r[1] * 1.3), c["main"], 10 * k))
        out.append(S.circle(ax + side * ar * 0.7, fy - b.foot_r[1] * 1.3, 7 * k, c["detail"], width=3))
        out.append(S.path(S.heart_d(fx + side * 14 * k, fy + 4 * k, 10 * k), c["second"], width=3))
        out.append(shine(fx - 16 * k, fy, 12 * k, 6 * k))
    return out


def foot_rainboots(doc, b, c):
    out = shoes(b, c, height=1.1, grow=7, boot_t=0.7, sole=darker(c["main"], 0.25))
    k = b.k
    for side in (-1, 1):
        x, y, r = b.leg_at(side, 0.7)
        out.append(S.rect(x - r - 14, y - 6 * k, 2 * r + 28, 30 * k, 10, c["second"]))
        x2, y2, _ = b.leg_at(side, 0.85)
        out.append(S.path(S.flower_d(x2, y2, 24 * k), c["detail"], width=4))
        out.append(S.circle(x2, y2, 6 * k, B["yellow"], stroke=False))
    return out


def foot_sandals(doc, b, c):
    out = []
    k = b.k
    for side in (-1, 1):
        fx, fy = b.foot_at(side)
        rx, ry = b.foot_r
        # The whole foot stands on the sole, with two straps over it: the sole shows under the
        # foot and the skin between the straps stays one piece.
        out.append(S.rect(fx + side * rx * 0.3 - rx * 1.15, fy + ry * 0.5, 2.3 * rx, ry * 0.4 + 22 * k, 10 * k, c["second"]))
        out.append(S.path(foot_d(b, side), b.skin))
        ax, ay, ar = b.leg_at(side, 1.0)
        out.append(S.path(S.tube_d(fx - rx * 0.9, fy - 4 * k, fx + rx * 0.9 + side * rx * 0.3, fy - 4 * k, 10 * k, 10 * k, 8, 8), c["main"]))
        out.append(S.path(S.tube_d(ax - ar - 4, fy - ry * 1.1, ax + ar + 4, fy - ry * 1.1, 8 * k, 8 * k, 6, 6), c["main"]))
        out.append(S.path(S.flower_d(fx + side * 6 * k, fy - 4 * k, 22 * k), c["detail"], width=4))
        out.append(S.circle(fx + side * 6 * k, fy - 4 * k, 6 * k, B["yellow"], stroke=False))
    return out


def foot_slippers(doc, b, c, kind="bunny"):
    out = []
    k = b.k
    for side in (-1, 1):
        fx, fy = b.foot_at(side)
        rx, ry = b.foot_r
        if kind == "bunny":
            for e in (-1, 1):
                ex = fx + e * 18 * k
                out.append(S.ellipse(ex, fy - ry * 1.4, 12 * k, 30 * k, c["main"]))
                out.append(S.ellipse(ex, fy - ry * 1.35, 5 * k, 18 * k, c["second"], stroke=False))
        else:
            for j in (-1, 0, 1):
                out.append(S.path(S.rounded_polygon([(fx + j * 24 * k - 12 * k, fy - ry * 1.1), (fx + j * 24 * k, fy - ry * 1.9),
                                                     (fx + j * 24 * k + 12 * k, fy - ry * 1.1)], 5), c["second"]))
        out.append(S.path(S.ellipse_d(fx + side * rx * 0.25, fy + 2 * k, rx * 1.18 + 6, ry * 1.35 + 6), c["main"]))
        out.append(S.circle(fx + side * rx * 0.25 - 16 * k, fy - 4 * k, 5 * k, OUT, stroke=False))
        out.append(S.circle(fx + side * rx * 0.25 + 16 * k, fy - 4 * k, 5 * k, OUT, stroke=False))
        if kind == "bunny":
            out.append(S.circle(fx + side * rx * 0.25, fy + 8 * k, 6 * k, c["second"], stroke=False))
        else:
            out.append(trim(M(fx + side * rx * 0.25 - 20 * k, fy + 12 * k) + " " + Q(fx + side * rx * 0.25, fy + 22 * k, fx + side * rx * 0.25 + 20 * k, fy + 12 * k), OUT, 4))
    return out


def foot_hightops(doc, b, c):
    out = shoes(b, c, height=1.2, grow=7, boot_t=0.84, sole=c["second"])
    k = b.k
    for side in (-1, 1):
        fx, fy = b.foot_at(side)
        x, y, r = b.leg_at(side, 0.84)
        out.append(S.rect(x - r - 10, y - 4 * k, 2 * r + 20, 20 * k, 8, c["second"]))
        out.append(S.circle(fx + side * 24 * k, fy - 2 * k, 14 * k, c["detail"], width=4))
        for i in range(3):
            yy = y + 26 * k + i * 14 * k
            out.append(trim(M(x - 12 * k, yy) + " " + L(x + 12 * k, yy), c["detail"], 5))
    return out


def foot_boots(doc, b, c):
    out = shoes(b, c, height=1.1, grow=8, boot_t=0.8, sole=darker(c["main"], 0.35))
    k = b.k
    for side in (-1, 1):
        x, y, r = b.leg_at(side, 0.8)
        out.append(S.rect(x - r - 16, y - 8 * k, 2 * r + 32, 26 * k, 12, c["second"]))
        for i in range(3):
            yy = y + 32 * k + i * 14 * k
            out.append(S.circle(x - 12 * k, yy, 4 * k, c["detail"], stroke=False))
            out.append(S.circle(x + 12 * k, yy, 4 * k, c["detail"], stroke=False))
    return out


# ---------------------------------------------------------------- Face

def lens_pair(b, draw):
    out = []
    for side in (-1, 1):
        out += draw(b.cx + side * b.eye_dx, b.eye_y, side)
    return out


def bridge(b, y, color, dx=None):
    dx = b.eye_dx * 0.45 if dx is None else dx
    return trim(M(b.cx - dx, y) + " " + Q(b.cx, y - 14 * b.k, b.cx + dx, y), color, 8)


def arms_of(b, y, color, inner):
    out = []
    for side in (-1, 1):
        out.append(trim(M(b.cx + side * inner, y) + " " + L(b.cx + side * (b.head_rx - 6 * b.k), y - 8 * b.k), color, 8))
    return out


def face_round(doc, b, c):
    k = b.k
    r = 50 * k
    out = arms_of(b, b.eye_y - 6 * k, c["main"], b.eye_dx + r)
    out += lens_pair(b, lambda x, y, s: [S.circle(x, y, r, "#FFFFFF", width=S.OW, opacity=None,
                                                  extra='fill-opacity="0.25"'),
                                         S.circle(x, y, r, "none", width=14 * k),
                                         S.stroke_path(S.ellipse_d(x, y, r, r), c["main"], 8 * k),
                                         shine(x - r * 0.35, y - r * 0.4, r * 0.22, r * 0.12)])
    out.append(bridge(b, b.eye_y - 6 * k, c["main"], b.eye_dx - r))
    return out


def face_heart(doc, b, c):
    k = b.k
    s = 52 * k
    out = arms_of(b, b.eye_y - 14 * k, c["main"], b.eye_dx + s)
    out += lens_pair(b, lambda x, y, side: [S.path(S.heart_d(x, y, s), c["main"], width=S.OW),
                                            S.path(S.heart_d(x, y + 2 * k, s * 0.72), c["second"], stroke=False),
                                            shine(x - s * 0.4, y - s * 0.2, s * 0.2, s * 0.12)])
    out.append(bridge(b, b.eye_y - 14 * k, c["main"], b.eye_dx - s * 0.9))
    return out


def face_star(doc, b, c):
    k = b.k
    s = 62 * k
    out = arms_of(b, b.eye_y - 10 * k, c["main"], b.eye_dx + s * 0.7)
    out += lens_pair(b, lambda x, y, side: [S.path(S.star_d(x, y + 4 * k, s, s * 0.62), c["main"]),
                                            S.path(S.star_d(x, y + 4 * k, s * 0.7, s * 0.43), c["second"], stroke=False,
                                                   opacity=0.85),
                                            shine(x - s * 0.25, y - s * 0.15, s * 0.15, s * 0.08)])
    out.append(bridge(b, b.eye_y - 10 * k, c["main"], b.eye_dx - s * 0.55))
    return out


def face_square(doc, b, c):
    k = b.k
    w, h = 98 * k, 74 * k
    out = arms_of(b, b.eye_y - 12 * k, c["main"], b.eye_dx + w / 2)
    out += lens_pair(b, lambda x, y, side: [S.rect(x - w / 2, y - h / 2, w, h, 18 * k, "#FFFFFF", extra='fill-opacity="0.25"'),
                                            S.rect(x - w / 2, y - h / 2, w, h, 18 * k, "none", width=14 * k),
                                            S.stroke_path(S.rect_d(x - w / 2, y - h / 2, w, h, 18 * k), c["main"], 8 * k),
                                            shine(x - w * 0.25, y - h * 0.22, w * 0.1, h * 0.08)])
    out.append(bridge(b, b.eye_y - 12 * k, c["main"], b.eye_dx - w / 2))
    return out


def face_sunglasses(doc, b, c):
    k = b.k
    w, h = 108 * k, 78 * k
    out = arms_of(b, b.eye_y - 18 * k, c["main"], b.eye_dx + w / 2)

    def lens(x, y, side):
        d = S.rounded_polygon([(x - w / 2, y - h / 2), (x + w / 2, y - h / 2), (x + w / 2 - 10 * k, y + h / 2),
                               (x - w / 2 + 10 * k, y + h / 2)], [14, 14, 34, 34])
        return [S.path(d, c["second"]), shine(x - w * 0.2, y - h * 0.15, w * 0.18, h * 0.1),
                S.stroke_path(d, c["main"], 8 * k)]
    out += lens_pair(b, lens)
    out.append(trim(M(b.cx - b.eye_dx - w / 2, b.eye_y - h / 2) + " " + L(b.cx + b.eye_dx + w / 2, b.eye_y - h / 2), c["main"], 14 * k))
    return out


def face_mask(doc, b, c, wings=True):
    k = b.k
    cx, y = b.cx, b.eye_y
    w = b.eye_dx + 74 * k
    d = " ".join([M(cx, y - 30 * k), Q(cx - w * 0.5, y - 74 * k, cx - w, y - 56 * k if wings else y - 40 * k),
                  Q(cx - w - 10 * k, y + 20 * k, cx - w * 0.7, y + 52 * k),
                  Q(cx - w * 0.3, y + 60 * k, cx, y + 26 * k),
                  Q(cx + w * 0.3, y + 60 * k, cx + w * 0.7, y + 52 * k),
                  Q(cx + w + 10 * k, y + 20 * k, cx + w, y - 56 * k if wings else y - 40 * k),
                  Q(cx + w * 0.5, y - 74 * k, cx, y - 30 * k), "Z"])
    mid = doc.mask([d], [S.ellipse_d(cx + s * b.eye_dx, y, b.eye_r * 1.25, b.eye_r * 1.35) for s in (-1, 1)])
    out = [S.group([S.path(d, c["main"])], mask=mid)]
    for s in (-1, 1):
        out.append(S.stroke_path(S.ellipse_d(cx + s * b.eye_dx, y, b.eye_r * 1.25, b.eye_r * 1.35)))
        if wings:
            out.append(S.path(S.star_d(cx + s * (w - 24 * k), y - 40 * k, 16 * k), c["second"], width=4))
    return out


def face_whiskers(doc, b, c):
    """Cat face paint: a nose and whiskers."""
    k = b.k
    cx = b.cx
    ny = b.eye_y + 46 * k
    out = [S.path(S.heart_d(cx, ny, 16 * k).replace("Z", "Z"), c["main"], width=4)]
    for side in (-1, 1):
        for i, dy in enumerate((-14, 4, 22)):
            x0 = cx + side * (b.eye_dx + 6 * k)
            out.append(trim(M(x0, ny + dy * k * 0.6) + " " + L(x0 + side * 86 * k, ny + dy * k * 1.6 - 6 * k), c["second"], 6))
    out.append(trim(M(cx, ny + 14 * k) + " " + L(cx, ny + 30 * k), c["second"], 5))
    return out


def face_tiger(doc, b, c):
    k = b.k
    cx = b.cx
    out = []
    for side in (-1, 1):
        for i, dy in enumerate((-30, 20, 70)):
            x0 = cx + side * (b.head_rx - 8 * k)
            y0 = b.eye_y + dy * k
            d = S.rounded_polygon([(x0 + side * 20 * k, y0 - 12 * k), (x0 - side * 64 * k, y0 + 2 * k),
                                   (x0 + side * 20 * k, y0 + 12 * k)], 6)
            out.append(S.path(d, c["main"], stroke=False))
    # Painted on the cheeks: the stripes stop inside the face's outline.
    out = [clip_to(doc, [b.head_d(-S.OW / 2)], out)]
    ny = b.eye_y + 46 * k
    out.append(S.path(S.rounded_polygon([(cx - 22 * k, ny - 12 * k), (cx + 22 * k, ny - 12 * k), (cx, ny + 12 * k)], 8), c["second"], width=4))
    for side in (-1, 1):
        out.append(trim(M(cx + side * 26 * k, b.eye_y - 70 * k) + " " + L(cx + side * 6 * k, b.eye_y - 40 * k), c["main"], 10 * k))
    return out


def face_stickers(doc, b, c, kind="heart"):
    k = b.k
    out = []
    for side in (-1, 1):
        x = b.cx + side * (b.eye_dx + 40 * k)
        y = b.mouth_y - 8 * k
        if kind == "heart":
            out.append(S.path(S.heart_d(x, y, 22 * k), c["main"], width=4))
            out.append(S.path(S.heart_d(x + side * 30 * k, y - 30 * k, 11 * k), c["second"], width=3))
        else:
            out.append(S.path(S.star_d(x, y, 26 * k), c["main"], width=4))
            out.append(S.path(S.star_d(x + side * 32 * k, y - 30 * k, 13 * k), c["second"], width=3))
    return out


# ---------------------------------------------------------------- Head

def crown_line(b, lift):
    """Height of the head top with a typical hairstyle under the hat."""
    return b.head_cy - b.head_ry - lift * b.k


def head_sunhat(doc, b, c):
    k = b.k
    cx = b.cx
    brim_y = b.head_cy - b.head_ry * 0.52
    dome = " ".join([M(cx - b.head_rx * 0.86, brim_y), Q(cx - b.head_rx * 0.9, b.head_cy - b.head_ry - 90 * k, cx, b.head_cy - b.head_ry - 92 * k),
                     Q(cx + b.head_rx * 0.9, b.head_cy - b.head_ry - 90 * k, cx + b.head_rx * 0.86, brim_y), "Z"])
    brim = S.ellipse_d(cx, brim_y, b.head_rx + 120 * k, 46 * k)
    out = [S.path(brim, c["main"]), S.path(dome, c["main"])]
    out.append(S.path(S.rect_d(cx - b.head_rx * 0.87, brim_y - 44 * k, b.head_rx * 1.74, 36 * k, 6), c["second"]))
    out.append(S.path(S.flower_d(cx + b.head_rx * 0.5, brim_y - 30 * k, 50 * k), c["detail"]))
    out.append(S.circle(cx + b.head_rx * 0.5, brim_y - 30 * k, 12 * k, B["yellow"]))
    out.append(shine(cx - b.head_rx * 0.4, b.head_cy - b.head_ry - 40 * k, 30 * k, 14 * k))
    return out


def head_crown(doc, b, c):
    k = b.k
    cx = b.cx
    base_y = b.head_cy - b.head_ry - 6 * k
    w = 110 * k
    pts = [(cx - w, base_y), (cx - w - 14 * k, base_y - 110 * k), (cx - w * 0.5, base_y - 56 * k), (cx, base_y - 130 * k),
           (cx + w * 0.5, base_y - 56 * k), (cx + w + 14 * k, base_y - 110 * k), (cx + w, base_y)]
    out = [S.path(S.rounded_polygon(pts, [8, 10, 10, 10, 10, 10, 8]), c["main"])]
    out.append(S.path(S.rect_d(cx - w - 6, base_y - 30 * k, 2 * w + 12, 34 * k, 12), c["second"]))
    for x in (-w * 0.6, 0, w * 0.6):
        out.append(S.circle(cx + x, base_y - 13 * k, 10 * k, c["detail"], width=4))
    for x, y in ((-w - 14 * k, base_y - 110 * k), (0, base_y - 130 * k), (w + 14 * k, base_y - 110 * k)):
        out.append(S.circle(cx + x, y, 13 * k, c["detail"], width=4))
    out.append(shine(cx - w * 0.5, base_y - 60 * k, 8 * k, 16 * k))
    return out


def head_cap(doc, b, c, backwards=False):
    k = b.k
    cx = b.cx
    band_y = b.head_cy - b.head_ry * 0.42
    rx = b.head_rx + 34 * k
    dome = " ".join([M(cx - rx, band_y), "A%s %s 0 0 1 %s %s" % (f(rx), f(b.head_ry + 40 * k), f(cx + rx), f(band_y)), "Z"])
    out = []
    visor = S.rounded_polygon([(cx - rx * 0.55, band_y - 10 * k), (cx + rx * 0.95, band_y - 20 * k),
                               (cx + rx * 1.35, band_y + 18 * k), (cx + rx * 0.2, band_y + 30 * k)], [10, 30, 20, 30])
    # The panel seams stay on the crown: clipped to it and drawn before the brim covers them.
    seams = [trim(M(cx + i * rx * 0.4, band_y - 4 * k) + " " + Q(cx + i * rx * 0.3, band_y - b.head_ry, cx, band_y - b.head_ry - 38 * k),
                  darker(c["main"], 0.2), 5) for i in (-1, 1)]
    out.append(S.path(dome, c["main"]))
    out.append(clip_to(doc, [dome], seams))
    if backwards:
        out.append(S.path(S.rect_d(cx - 40 * k, band_y - 40 * k, 80 * k, 30 * k, 8), c["second"]))
    else:
        out.append(S.path(visor, c["second"]))
    out.append(S.circle(cx, band_y - b.head_ry - 38 * k, 12 * k, c["second"]))
    out.append(S.path(S.star_d(cx - rx * 0.3, band_y - 70 * k, 24 * k), c["detail"], width=4))
    return out


def head_bunny(doc, b, c):
    k = b.k
    cx = b.cx
    y = b.head_cy - b.head_ry - 10 * k
    out = []
    for side in (-1, 1):
        x = cx + side * 64 * k
        ear = S.ellipse_d(x + side * 10 * k, y - 110 * k, 34 * k, 100 * k)
        out.append(S.group([S.path(ear, c["main"]),
                            S.path(S.ellipse_d(x + side * 10 * k, y - 100 * k, 16 * k, 74 * k), c["second"], stroke=False)],
                           transform="rotate(%s %s %s)" % (f(side * 12), f(x), f(y))))
    band = " ".join([M(cx - b.head_rx - 6 * k, b.head_cy - 10 * k),
                     "A%s %s 0 0 1 %s %s" % (f(b.head_rx + 26 * k), f(b.head_ry + 26 * k), f(cx + b.head_rx + 6 * k), f(b.head_cy - 10 * k))])
    out.append(S.stroke_path(band, OUT, 30 * k))
    out.append(S.stroke_path(band, c["main"], 30 * k - 2 * S.OW))
    return out


def head_beanie(doc, b, c):
    k = b.k
    cx = b.cx
    band_y = b.head_cy - b.head_ry * 0.44
    rx = b.head_rx + 36 * k
    dome = " ".join([M(cx - rx, band_y), Q(cx - rx, b.head_cy - b.head_ry - 80 * k, cx, b.head_cy - b.head_ry - 70 * k),
                     Q(cx + rx, b.head_cy - b.head_ry - 80 * k, cx + rx, band_y), "Z"])
    out = [S.circle(cx, b.head_cy - b.head_ry - 90 * k, 36 * k, c["second"]), S.path(dome, c["main"])]
    out.append(clip_to(doc, [dome], [S.rect(cx - 300, y, 600, 18 * k, 0, c["second"], stroke=False)
                                     for y in (band_y - 120 * k, band_y - 76 * k)]))
    out.append(S.path(dome, "none"))
    out.append(S.path(S.rect_d(cx - rx - 8 * k, band_y - 40 * k, 2 * rx + 16 * k, 52 * k, 22 * k), c["main"]))
    for i in range(-6, 7):
        x = cx + i * 28 * k
        out.append(trim(M(x, band_y - 30 * k) + " " + L(x, band_y + 2 * k), darker(c["main"], 0.15), 5))
    return out


def head_party(doc, b, c):
    k = b.k
    cx = b.cx + 40 * k
    base = b.head_cy - b.head_ry - 4 * k
    cone = S.rounded_polygon([(cx - 70 * k, base), (cx + 4 * k, base - 190 * k), (cx + 74 * k, base)], [16, 10, 16])
    out = [S.path(cone, c["main"])]
    out.append(clip_to(doc, [cone], [S.path(S.rounded_polygon([(cx - 100 * k, base - y * k), (cx + 100 * k, base - y * k - 40 * k),
                                                               (cx + 100 * k, base - y * k - 10 * k), (cx - 100 * k, base - y * k + 30 * k)], 2),
                                            c["second"], stroke=False) for y in (30, 90, 150)]))
    out.append(S.path(cone, "none"))
    out.append(S.circle(cx + 4 * k, base - 194 * k, 22 * k, c["detail"]))
    out.append(S.path(S.rect_d(cx - 80 * k, base - 16 * k, 160 * k, 24 * k, 12), c["detail"]))
    return out


def head_bucket(doc, b, c):
    k = b.k
    cx = b.cx
    brim_y = b.head_cy - b.head_ry * 0.42
    top_y = b.head_cy - b.head_ry - 66 * k
    crown = S.rounded_polygon([(cx - b.head_rx * 0.82, top_y), (cx + b.head_rx * 0.82, top_y),
                               (cx + b.head_rx + 22 * k, brim_y), (cx - b.head_rx - 22 * k, brim_y)], [40, 40, 10, 10])
    brim = S.rounded_polygon([(cx - b.head_rx - 20 * k, brim_y - 20 * k), (cx + b.head_rx + 20 * k, brim_y - 20 * k),
                              (cx + b.head_rx + 64 * k, brim_y + 40 * k), (cx - b.head_rx - 64 * k, brim_y + 40 * k)], [10, 10, 24, 24])
    out = S.union([brim, crown], c["main"])
    out.append(S.path(S.rect_d(cx - b.head_rx * 0.9, brim_y - 56 * k, b.head_rx * 1.8, 32 * k, 8), c["second"]))
    for x in (-0.4, 0.1, 0.55):
        out.append(S.circle(cx + x * b.head_rx, top_y + 60 * k, 9 * k, c["detail"], width=4))
    out.append(trim(M(cx - b.head_rx - 20 * k, brim_y + 14 * k) + " " + L(cx + b.head_rx + 20 * k, brim_y + 14 * k), darker(c["main"], 0.2), 5))
    return out


def head_wreath(doc, b, c):
    k = b.k
    out = []
    n = 9
    for i in range(n):
        a = math.radians(200 + 140 * i / (n - 1))
        x = b.cx + math.cos(a) * (b.head_rx + 14 * k)
        y = b.head_cy - 10 * k + math.sin(a) * (b.head_ry + 30 * k)
        leaf_a = math.degrees(a) + 90
        out.append(S.group([S.ellipse(x, y, 30 * k, 13 * k, B["green"], width=4)], transform="rotate(%s %s %s)" % (f(leaf_a + 30), f(x), f(y))))
    for i in range(n):
        a = math.radians(200 + 140 * i / (n - 1))
        x = b.cx + math.cos(a) * (b.head_rx + 14 * k)
        y = b.head_cy - 10 * k + math.sin(a) * (b.head_ry + 30 * k)
        colr = c["main"] if i % 2 == 0 else c["second"]
        out.append(S.path(S.flower_d(x, y, 34 * k), colr))
        out.append(S.circle(x, y, 9 * k, B["yellow"], width=4))
    return out


# ---------------------------------------------------------------- Neck

def neck_pearls(doc, b, c):
    k = b.k
    out = []
    n = 13
    for i in range(n):
        t = i / (n - 1)
        a = math.radians(180 - 180 * t)
        x = b.cx + math.cos(a) * (b.neck_hw + 26 * k)
        y = b.shoulder_y + 4 * k + math.sin(a) * 50 * k
        out.append(S.circle(x, y, 12 * k, c["main"], width=4))
        out.append(S.circle(x - 4 * k, y - 4 * k, 3.5 * k, "#FFFFFF", stroke=False))
    out.append(S.path(S.heart_d(b.cx, b.shoulder_y + 78 * k, 20 * k), c["second"], width=4))
    return out


def neck_scarf(doc, b, c):
    k = b.k
    cx = b.cx
    y = b.shoulder_y - 18 * k
    wrap = S.rounded_polygon([(cx - b.neck_hw - 40 * k, y - 10 * k), (cx + b.neck_hw + 40 * k, y - 10 * k),
                              (cx + b.neck_hw + 50 * k, y + 46 * k), (cx - b.neck_hw - 50 * k, y + 46 * k)], 24)
    tail = S.rounded_polygon([(cx + 10 * k, y + 30 * k), (cx + 70 * k, y + 30 * k), (cx + 84 * k, y + 190 * k),
                              (cx + 26 * k, y + 196 * k)], [10, 10, 6, 6])
    out = patterned(doc, [tail], c["main"], [S.rect(cx - 300, yy, 600, 16 * k, 0, c["second"], stroke=False)
                                             for yy in (y + 100 * k, y + 150 * k)])
    out += patterned(doc, [wrap], c["main"], [S.rect(cx - 300, y + 10 * k, 600, 16 * k, 0, c["second"], stroke=False)])
    for i in range(4):
        x = cx + (30 + 14 * i) * k
        out.append(trim(M(x, y + 196 * k) + " " + L(x + 3 * k, y + 216 * k), c["main"], 8 * k))
    return out


def neck_bow(doc, b, c, tie=False):
    k = b.k
    cx = b.cx
    y = b.shoulder_y + 6 * k
    w = 70 * k if not tie else 56 * k
    out = []
    for side in (-1, 1):
        wing = S.rounded_polygon([(cx, y), (cx + side * w, y - 40 * k), (cx + side * w, y + 40 * k)], [10, 18, 18])
        out.append(S.path(wing, c["main"]))
        if not tie:
            out.append(S.path(S.tube_d(cx, y + 10 * k, cx + side * 40 * k, y + 100 * k, 12 * k, 16 * k, 4, 8), c["main"]))
    if not tie:
        for side in (-1, 1):
            out.append(S.path(S.rounded_polygon([(cx, y), (cx + side * w, y - 40 * k), (cx + side * w, y + 40 * k)], [10, 18, 18]), c["main"]))
    out.append(S.path(S.rect_d(cx - 16 * k, y - 20 * k, 32 * k, 40 * k, 10), c["second"]))
    if tie:
        out += dots(cx - w, y - 30 * k, cx + w, y + 34 * k, 28 * k, 5 * k, c["detail"])[:0]
        for side in (-1, 1):
            out.append(S.circle(cx + side * w * 0.6, y, 6 * k, c["detail"], stroke=False))
    return out


def neck_pendant(doc, b, c, medal=False):
    k = b.k
    cx = b.cx
    drop = 120 * k if medal else 92 * k
    chain = M(cx - b.neck_hw - 18 * k, b.shoulder_y - 12 * k) + " " + Q(cx - b.neck_hw, b.shoulder_y + drop * 0.8, cx, b.shoulder_y + drop) + " " + Q(cx + b.neck_hw, b.shoulder_y + drop * 0.8, cx + b.neck_hw + 18 * k, b.shoulder_y - 12 * k)
    if medal:
        out = [S.stroke_path(chain, OUT, 22 * k), S.stroke_path(chain, c["second"], 22 * k - 2 * S.OW)]
        y = b.shoulder_y + drop + 36 * k
        out.append(S.circle(cx, y, 40 * k, c["main"]))
        out.append(S.path(S.star_d(cx, y + 2 * k, 24 * k), c["detail"], width=4))
    else:
        out = [S.stroke_path(chain, OUT, 10 * k), S.stroke_path(chain, c["second"], 10 * k - 2 * S.OW + 2)]
        y = b.shoulder_y + drop + 22 * k
        out.append(S.path(S.heart_d(cx, y, 30 * k), c["main"]))
        out.append(shine(cx - 12 * k, y - 10 * k, 7 * k, 4 * k))
    return out


def neck_lei(doc, b, c):
    k = b.k
    out = []
    n = 11
    for i in range(n):
        t = i / (n - 1)
        a = math.radians(190 - 200 * t)
        x = b.cx + math.cos(a) * (b.neck_hw + 46 * k)
        y = b.shoulder_y - 4 * k + math.sin(a) * 70 * k
        colr = (c["main"], c["second"], c["detail"])[i % 3]
        out.append(S.path(S.flower_d(x, y, 34 * k), colr, width=4))
        out.append(S.circle(x, y, 7 * k, B["yellow"], stroke=False))
    return out


def neck_bandana(doc, b, c):
    k = b.k
    cx = b.cx
    y = b.shoulder_y - 12 * k
    tri = S.rounded_polygon([(cx - b.neck_hw - 44 * k, y), (cx + b.neck_hw + 44 * k, y), (cx, y + 130 * k)], [16, 16, 16])
    out = [S.path(tri, c["main"])]
    out.append(clip_to(doc, [tri], dots(cx - 120 * k, y + 20 * k, cx + 120 * k, y + 140 * k, 34 * k, 6 * k, c["detail"])))
    out.append(S.path(tri, "none"))
    out.append(S.path(S.rect_d(cx - b.neck_hw - 36 * k, y - 16 * k, 2 * b.neck_hw + 72 * k, 30 * k, 14), c["main"]))
    return out


def neck_beads(doc, b, c):
    k = b.k
    out = []
    n = 11
    cols = [c["main"], c["second"], c["detail"]]
    for i in range(n):
        t = i / (n - 1)
        a = math.radians(180 - 180 * t)
        x = b.cx + math.cos(a) * (b.neck_hw + 30 * k)
        y = b.shoulder_y + math.sin(a) * 62 * k
        if i % 2:
            out.append(S.circle(x, y, 14 * k, cols[(i // 2) % 3], width=4))
        else:
            out.append(S.rect(x - 10 * k, y - 10 * k, 20 * k, 20 * k, 5 * k, cols[(i // 2 + 1) % 3], width=4))
    out.append(S.path(S.star_d(b.cx, b.shoulder_y + 94 * k, 26 * k), B["yellow"], width=5))
    return out


# ---------------------------------------------------------------- Hair

def hair_style(doc, b, hc, mass, fringe, side_y, front=(), behind_body=True, strands=()):
    """A hairstyle: the hair mass (always at least the base hair) with the face left free and,
    for long hair, the part behind the body hidden; then locks that fall in front."""
    from body import face_hole_d, hairline_d, base_cap_d
    color, shade_c = hc
    cuts = [face_hole_d(b, side_y, fringe)]
    if behind_body:
        cuts += b.silhouette_ds(4)
    mid = doc.mask([S.rect_d(*doc.view)], cuts)
    items = [S.group(S.union(list(mass) + [base_cap_d(b)], color), mask=mid)]
    items.append(S.stroke_path(hairline_d(b, side_y, fringe)))
    for d in strands:
        items.append(S.stroke_path(d, shade_c, 5))
    if front:
        items += S.union(list(front), color)
    return items


def hair_color(name):
    return (H[name], H[name + "_shade"])


def strand(b, x0, y0, x1, y1, bend):
    return M(x0, y0) + " " + Q((x0 + x1) / 2 + bend, (y0 + y1) / 2, x1, y1)


def hair_long(doc, b, hc, wavy=False):
    k = b.k
    bottom = b.waist_y - 20 * k
    back = bob_back_d(b, 30 * k, bottom, flare=3)
    locks = []
    for side in (-1, 1):
        x_out = b.cx + side * (b.head_rx + 26 * k)
        x_in = b.cx + side * (b.head_rx - 40 * k)
        y0 = b.fringe_y
        yb = b.shoulder_y + 150 * k
        if wavy:
            d = " ".join([M(x_in, y0), Q(x_out + side * 10 * k, y0, x_out, b.eye_y),
                          Q(x_out + side * 30 * k, b.mouth_y, x_out, b.shoulder_y),
                          Q(x_out - side * 24 * k, b.shoulder_y + 60 * k, x_out + side * 6 * k, yb),
                          Q(x_out - side * 40 * k, yb + 30 * k, x_out - side * 64 * k, yb - 10 * k),
                          Q(x_out - side * 40 * k, b.shoulder_y + 40 * k, x_out - side * 70 * k, b.shoulder_y - 40 * k),
                          Q(x_in + side * 10 * k, b.mouth_y, x_in, b.eye_y), Q(x_in - side * 8 * k, b.eye_y - 40 * k, x_in, y0), "Z"])
        else:
            d = " ".join([M(x_in, y0), Q(x_out + side * 10 * k, y0, x_out, b.eye_y),
                          L(x_out + side * 4 * k, yb), Q(x_out - side * 30 * k, yb + 20 * k, x_out - side * 62 * k, yb),
                          L(x_out - side * 64 * k, b.shoulder_y - 20 * k),
                          Q(x_in + side * 6 * k, b.mouth_y, x_in, b.eye_y), Q(x_in - side * 8 * k, b.eye_y - 40 * k, x_in, y0), "Z"])
        locks.append(d)
    strands = [strand(b, b.cx + s * b.head_rx * 0.3, b.head_cy - b.head_ry * 0.8, b.cx + s * b.head_rx * 0.8, b.fringe_y, s * 10 * k)
               for s in (-1, 1)]
    return hair_style(doc, b, hc, [back], "side" if wavy else "bangs", b.eye_y - 20 * k, front=locks, strands=strands)


def hair_pigtails(doc, b, hc, tie):
    k = b.k
    out_mass = []
    ties = []
    for side in (-1, 1):
        x = b.cx + side * (b.head_rx + 20 * k)
        y = b.eye_y - 60 * k
        tail = " ".join([M(x, y - 30 * k), Q(x + side * 96 * k, y - 70 * k, x + side * 110 * k, y + 80 * k),
                         Q(x + side * 104 * k, y + 190 * k, x + side * 70 * k, y + 230 * k),
                         Q(x + side * 72 * k, y + 130 * k, x + side * 10 * k, y + 40 * k), "Z"])
        out_mass.append(tail)
        ties.append(S.circle(x + side * 16 * k, y + 2 * k, 24 * k, tie))
        ties.append(S.stroke_path(strand(b, x + side * 56 * k, y + 20 * k, x + side * 80 * k, y + 160 * k, side * 8 * k), hc[1], 5))
    cap = cap_d(b, 26 * k, b.eye_y + 10 * k, "middle")
    items = hair_style(doc, b, hc, out_mass + [cap], "middle", b.eye_y + 10 * k, behind_body=False)
    return items + ties


def hair_ponytail(doc, b, hc, tie):
    k = b.k
    x = b.cx + b.head_rx * 0.55
    y = b.head_cy - b.head_ry * 0.95
    tail = " ".join([M(x - 30 * k, y + 20 * k), Q(x + 160 * k, y - 120 * k, x + 190 * k, y + 120 * k),
                     Q(x + 200 * k, y + 260 * k, x + 150 * k, y + 330 * k),
                     Q(x + 130 * k, y + 200 * k, x + 60 * k, y + 120 * k), "Z"])
    cap = cap_d(b, 24 * k, b.eye_y, "side")
    items = hair_style(doc, b, hc, [tail, cap], "side", b.eye_y, behind_body=False,
                       strands=[strand(b, x + 60 * k, y + 10 * k, x + 160 * k, y + 220 * k, 20 * k)])
    items.append(S.path(S.ellipse_d(x + 20 * k, y - 4 * k, 22 * k, 30 * k), tie))
    return items


def hair_buns(doc, b, hc, tie):
    k = b.k
    mass = []
    extra = []
    for side in (-1, 1):
        x = b.cx + side * b.head_rx * 0.62
        y = b.head_cy - b.head_ry * 0.86
        mass.append(S.ellipse_d(x, y - 10 * k, 66 * k, 62 * k))
        extra.append(S.stroke_path(M(x - 30 * k, y - 30 * k) + " " + Q(x, y - 60 * k, x + 30 * k, y - 30 * k), hc[1], 5))
        extra.append(S.path(S.heart_d(x + side * 50 * k, y + 36 * k, 16 * k), tie, width=4))
    cap = cap_d(b, 24 * k, b.eye_y - 10 * k, "bangs")
    locks = [side_lock_d(b, s, b.mouth_y + 30 * k, width=40, grow=20) for s in (-1, 1)]
    return hair_style(doc, b, hc, mass + [cap], "bangs", b.eye_y - 10 * k, front=locks, behind_body=False) + extra


def hair_braids(doc, b, hc, tie):
    k = b.k
    cap = cap_d(b, 24 * k, b.eye_y + 6 * k, "middle")
    items = hair_style(doc, b, hc, [cap], "middle", b.eye_y + 6 * k, behind_body=False)
    for side in (-1, 1):
        x0 = b.cx + side * (b.head_rx - 4 * k)
        y0 = b.eye_y + 40 * k
        for i in range(6):
            t = i / 5
            x = x0 + side * 10 * k - side * 26 * k * t
            y = y0 + i * 46 * k
            items.append(S.ellipse(x, y, 30 * k - i * 1.5 * k, 30 * k, hc[0]))
        items.append(S.circle(x0 + side * 10 * k - side * 26 * k, y0 + 5 * 46 * k + 34 * k, 16 * k, tie))
        items.append(S.path(S.rounded_polygon([(x0 - side * 16 * k - 14 * k, y0 + 5 * 46 * k + 44 * k),
                                                (x0 - side * 16 * k + 14 * k, y0 + 5 * 46 * k + 44 * k),
                                                (x0 - side * 16 * k, y0 + 5 * 46 * k + 96 * k)], 8), hc[0]))
    return items


def hair_afro(doc, b, hc, tie=None):
    k = b.k
    side_y = b.mouth_y + 20 * k
    # Below the cheeks the cloud curls back in under the jaw, so it never ends in a straight cut.
    hx = temple_x(b, side_y, 64 * k)
    jaw_y = b.head_cy + b.head_ry * 0.55
    big = " ".join([curls_d(b, 64 * k, side_y, 30 * k),
                    Q(b.cx + hx, side_y + 70 * k, b.cx + b.head_rx * 0.5, jaw_y),
                    L(b.cx - b.head_rx * 0.5, jaw_y),
                    Q(b.cx - hx, side_y + 70 * k, b.cx - hx, side_y), "Z"])
    # The base hair's own hairline, so the base curls stay hidden under the cloud.
    items = hair_style(doc, b, hc, [big], "round", b.eye_y - 40 * k, behind_body=False)
    # Curl marks on the crown and low on the sides, clear of a cap's edge.
    for (dx, dy) in ((-0.6, -0.9), (0.0, -1.1), (0.6, -0.9), (-1.0, 0.1), (1.0, 0.1)):
        x, y = b.cx + dx * (b.head_rx + 20 * k), b.head_cy + dy * (b.head_ry + 20 * k)
        items.append(S.stroke_path(M(x - 16 * k, y) + " " + Q(x, y - 18 * k, x + 16 * k, y), lighter(hc[0], 0.25), 5))
    if tie:
        items.append(S.path(S.flower_d(b.cx + b.head_rx * 0.8, b.head_cy - b.head_ry * 0.8, 44 * k), tie))
        items.append(S.circle(b.cx + b.head_rx * 0.8, b.head_cy - b.head_ry * 0.8, 10 * k, B["yellow"]))
    return items


def hair_puffs(doc, b, hc, tie):
    k = b.k
    mass = []
    extra = []
    for side in (-1, 1):
        x = b.cx + side * (b.head_rx + 10 * k)
        y = b.head_cy - b.head_ry * 0.7
        mass.append(curls_d(b, 0, b.head_cy, 0)[:0] + S.ellipse_d(x, y, 84 * k, 80 * k))
        extra.append(S.path(S.rect_d(x - side * 80 * k - 14 * k, y - 14 * k, 28 * k, 40 * k, 10), tie))
        for (dx, dy) in ((-30, -30), (20, -10), (-10, 30)):
            extra.append(S.stroke_path(M(x + dx * k - 12 * k, y + dy * k) + " " + Q(x + dx * k, y + dy * k - 14 * k, x + dx * k + 12 * k, y + dy * k),
                                       lighter(hc[0], 0.25), 5))
    cap = curls_d(b, 14 * k, b.eye_y - 20 * k, 20 * k) + " Z"
    items = hair_style(doc, b, hc, mass + [cap], "round", b.eye_y - 20 * k, behind_body=False)
    # the puffs sit behind the ties
    return items + extra


def hair_hightop(doc, b, hc, tie=None):
    """A high-top: close curls over the sides and a tall, round-cornered block on top."""
    k = b.k
    side_y = b.eye_y - 30 * k
    top = b.head_cy - b.head_ry - 130 * k
    w = b.head_rx + 16 * k
    x0 = b.cx - w
    sides = curls_d(b, 14 * k, side_y, 14 * k) + " Z"
    # Tapering a little towards its soft, bumpy top, so it reads as hair rather than a box.
    block_w, top_w = w * 0.9, w * 0.72
    bottom = b.head_cy - b.head_ry * 0.1
    block = S.rounded_polygon([(b.cx - block_w, bottom), (b.cx - top_w, top), (b.cx + top_w, top),
                               (b.cx + block_w, bottom)], [20, 80 * k, 80 * k, 20])
    bumps = []
    n = 5
    for i in range(n):
        xa = b.cx - top_w + 50 * k + (2 * top_w - 100 * k) * i / n
        xb = b.cx - top_w + 50 * k + (2 * top_w - 100 * k) * (i + 1) / n
        bumps.append(S.ellipse_d((xa + xb) / 2, top + 10 * k, (xb - xa) / 2 + 6 * k, 24 * k))
    items = hair_style(doc, b, hc, [sides, block] + bumps, "round", side_y, behind_body=False)
    for i in range(4):
        x = b.cx - w * 0.6 + i * w * 0.4
        items.append(S.stroke_path(M(x - 14 * k, top + 80 * k) + " " + Q(x, top + 62 * k, x + 14 * k, top + 80 * k), lighter(hc[0], 0.25), 5))
    if tie:
        items.append(S.path(S.rect_d(x0 + 6 * k, side_y - 90 * k, 2 * w - 12 * k, 34 * k, 14), tie))
    return items


def hair_locs(doc, b, hc, tie):
    """Shoulder-length twists with bright beads at the ends."""
    k = b.k
    side_y = b.eye_y - 20 * k
    cap = curls_d(b, 20 * k, side_y, 16 * k) + " Z"
    mass = [cap]
    items = hair_style(doc, b, hc, mass, "round", side_y, behind_body=False)
    beads = [tie, B["yellow"], B["sky"], B["pink"]]
    for side in (-1, 1):
        for j in range(3):
            x = b.cx + side * (b.head_rx - 10 * k + j * 22 * k)
            y0 = b.eye_y - 40 * k + j * 10 * k
            y1 = b.mouth_y + 70 * k - j * 16 * k
            items.append(S.path(S.tube_d(x, y0, x + side * 8 * k, y1, 13 * k, 12 * k, 12, 12), hc[0]))
            items.append(S.circle(x + side * 8 * k, y1 + 14 * k, 13 * k, beads[(j + (side > 0)) % 4]))
    return items


# ---------------------------------------------------------------- the catalogue

# Drawing order of each slot relative to the base (0): negative would be behind the body.
SLOT_ORDER = {"Pants": 1, "Foot": 2, "Body": 3, "BodyDress": 4, "Neck": 5, "Hair": 6, "Face": 7,
              "Head": 8}
SLOTS = ["Hair", "Pants", "Body", "Foot", "Face", "BodyDress", "Head", "Neck"]
DEC_TYPE = {"Hair": 0, "Pants": 1, "Body": 2, "Foot": 3, "Face": 4, "BodyDress": 6, "Head": 7,
            "Neck": 8}


def item(fn, colours, colourable=False, **kw):
    return {"draw": fn, "colours": colours, "colourable": colourable, "args": kw}


def catalogue(name):
    """The items of a character, slot by slot, in file order (Slot_1, Slot_2, ...)."""
    if name == "Character1":
        return {
            "Hair": [item(hair_long, hair_color("golden")),
                     item(hair_pigtails, hair_color("chestnut"), tie=B["pink"]),
                     item(hair_ponytail, hair_color("auburn"), tie=B["yellow"]),
                     item(hair_long, hair_color("pink"), wavy=True),
                     item(hair_buns, hair_color("lilac"), tie=B["sky"]),
                     item(hair_braids, hair_color("golden"), tie=B["red"])],
            "Body": [item(top_tee, col(B["coral"], B["yellow"]), True),
                     item(top_stripes, col(B["sky"], N["white"]), True),
                     item(top_blouse, col(B["pink"], N["white"], B["yellow"]), True),
                     item(top_hoodie, col(B["violet"], lighter(B["violet"], 0.45), N["white"]), True),
                     item(top_cardigan, col(B["green"], N["cream"], B["yellow"]), True)],
            "Pants": [item(pants_jeans, col(CL["denim"], CL["denim_light"]), True),
                      item(pants_skirt, col(B["magenta"], B["pink"], N["white"]), True),
                      item(pants_leggings, col(B["violet"], B["pink"], N["white"]), True),
                      item(pants_culottes, col(B["yellow"], B["orange"], N["white"]), True),
                      item(pants_shorts, col(B["teal"], N["white"]), True)],
            "BodyDress": [item(dress_party, col(B["pink"], N["white"]), True),
                          item(dress_sun, col(B["yellow"], B["orange"], N["white"]), True),
                          item(dress_gown, col(B["violet"], lighter(B["violet"], 0.5), B["yellow"]), True),
                          item(dress_sailor, col(N["white"], B["blue"], B["red"]), True),
                          item(dress_pinafore, col(B["red"], N["white"], B["yellow"]), True)],
            "Foot": [item(foot_sneakers, col(B["pink"], N["white"], N["white"])),
                     item(foot_maryjane, col(B["red"], B["pink"], B["yellow"])),
                     item(foot_rainboots, col(B["yellow"], B["orange"], N["white"])),
                     item(foot_sandals, col(B["sky"], CL["gold"], B["pink"])),
                     item(foot_slippers, col(N["white"], B["pink"]), kind="bunny")],
            "Face": [item(face_round, col(B["red"])),
                     item(face_heart, col(B["pink"], B["magenta"])),
                     item(face_star, col(B["yellow"], B["orange"])),
                     item(face_mask, col(B["violet"], B["yellow"])),
                     item(face_whiskers, col(B["pink"], OUT)),
                     item(face_stickers, col(B["pink"], B["violet"]), kind="heart")],
            "Head": [item(head_sunhat, col(B["yellow"], B["pink"], N["white"]), True),
                     item(head_crown, col(CL["gold"], B["pink"], B["sky"]), True),
                     item(head_bunny, col(N["white"], B["pink"], B["pink"]), True),
                     item(head_beanie, col(B["teal"], N["white"]), True),
                     item(head_wreath, col(B["pink"], N["white"]))],
            "Neck": [item(neck_pearls, col(N["white"], B["pink"])),
                     item(neck_scarf, col(B["orange"], B["yellow"])),
                     item(neck_bow, col(B["red"], B["magenta"])),
                     item(neck_pendant, col(B["pink"], CL["gold"])),
                     item(neck_lei, col(B["pink"], N["white"], B["yellow"]))],
        }
    return {
        "Hair": [item(hair_afro, hair_color("dark")),
                 item(hair_puffs, hair_color("dark"), tie=B["yellow"]),
                 item(hair_hightop, hair_color("black")),
                 item(hair_locs, hair_color("dark"), tie=B["orange"]),
                 item(hair_afro, hair_color("chestnut"), tie=B["pink"])],
        "Body": [item(top_tee, col(B["sky"], B["yellow"]), True, motif="bolt"),
                 item(top_stripes, col(B["red"], N["white"]), True),
                 item(top_hoodie, col(B["green"], B["lime"], N["white"]), True),
                 item(top_polo, col(B["orange"], N["white"], N["white"]), True),
                 item(top_jacket, col(B["blue"], N["white"], B["yellow"]), True)],
        "Pants": [item(pants_jeans, col(CL["denim"], CL["denim_light"]), True),
                  item(pants_shorts, col(B["green"], B["lime"]), True, pocket=True),
                  item(pants_joggers, col(B["violet"], N["white"]), True),
                  item(pants_checks, col(B["red"], B["yellow"]), True),
                  item(pants_shorts, col(B["sky"], N["white"]), True)],
        "BodyDress": [item(onesie_dungarees, col(CL["denim"], CL["denim_light"], B["yellow"]), True),
                      item(onesie_astronaut, col(N["white"], B["sky"]), True),
                      item(onesie_dino, col(B["green"], B["lime"], N["white"]), True),
                      item(onesie_hero, col(B["blue"], B["red"], B["red"]), True),
                      item(onesie_pyjama, col(B["sky"], B["yellow"], N["white"]), True)],
        "Foot": [item(foot_sneakers, col(B["blue"], N["white"], N["white"])),
                 item(foot_hightops, col(B["red"], N["white"], N["white"])),
                 item(foot_boots, col(B["brown"], N["cream"], B["yellow"])),
                 item(foot_rainboots, col(B["green"], B["lime"], B["yellow"])),
                 item(foot_slippers, col(B["green"], B["lime"]), kind="dino")],
        "Face": [item(face_square, col(B["blue"])),
                 item(face_sunglasses, col(B["orange"], OUT)),
                 item(face_mask, col(B["red"], B["yellow"]), wings=False),
                 item(face_tiger, col(B["orange"], OUT)),
                 item(face_stickers, col(B["yellow"], B["sky"]), kind="star")],
        "Head": [item(head_cap, col(B["red"], N["white"], B["yellow"]), True),
                 item(head_crown, col(CL["gold"], B["blue"], B["red"]), True),
                 item(head_beanie, col(B["orange"], B["yellow"]), True),
                 item(head_party, col(B["sky"], B["yellow"], B["pink"]), True),
                 item(head_bucket, col(B["green"], B["yellow"], N["white"]), True)],
        "Neck": [item(neck_bow, col(B["red"], B["magenta"], N["white"]), tie=True),
                 item(neck_scarf, col(B["blue"], N["white"])),
                 item(neck_pendant, col(CL["gold"], B["red"], N["white"]), medal=True),
                 item(neck_bandana, col(B["red"], N["white"], N["white"])),
                 item(neck_beads, col(B["teal"], B["pink"], B["yellow"]))],
    }
