"""Pencils, the bonus target, the tutorial finger and the map portraits.

Sprites whose pivot matters draw it at the image centre (spinner hub, finger tip), so the
default centre pivot is already right; the manifest and Tutorial/Finger.json say so.
"""
import math

import svg as S  # first: it puts tools/art on the import path
import palette as P
from svg import M, L, Q, C, f

B = P.BRIGHT
N = P.NEUTRAL
SC = P.SCENERY
U = P.UI
OW = S.OW


# ---------------------------------------------------------------- pencils

PW, PH = 112, 520  # PNG size of a pencil, tip up


def _pencil_geometry():
    cx = PW / 2
    w = 40
    return {
        "cx": cx, "w": w, "tip": 16, "cone": 150, "body_end": 430, "ferrule_end": 462, "bottom": PH - 10,
        "lead": 62,  # where the coloured lead meets the wood
    }


def pencil_parts(color, tint_only=False, base_only=False):
    g = _pencil_geometry()
    cx, w = g["cx"], g["w"]
    body = S.rounded_polygon([(cx - w, g["cone"]), (cx + w, g["cone"]), (cx + w, g["body_end"]), (cx - w, g["body_end"])], 6)
    lead_w = w * (g["lead"] - g["tip"]) / (g["cone"] - g["tip"])
    lead = S.rounded_polygon([(cx - lead_w, g["lead"]), (cx, g["tip"]), (cx + lead_w, g["lead"])], 6)
    cone = S.rounded_polygon([(cx - w, g["cone"]), (cx, g["tip"]), (cx + w, g["cone"])], 8)
    facet_l = " ".join([M(cx - w / 3, g["cone"] + 4), L(cx - w / 3, g["body_end"] - 4)])
    facet_r = " ".join([M(cx + w / 3, g["cone"] + 4), L(cx + w / 3, g["body_end"] - 4)])
    items = []
    if not base_only:
        fill = N["white"] if tint_only else color
        items.append(S.path(body, fill, stroke=False))
        items.append(S.path(lead, fill, stroke=False))
        items.append(S.path(" ".join([M(cx + w / 3, g["cone"]), L(cx + w, g["cone"]), L(cx + w, g["body_end"]), L(cx + w / 3, g["body_end"]), "Z"]),
                            P.SHADE, stroke=False, opacity=0.18))
        items.append(S.rect(cx - w / 3 + 6, g["cone"] + 12, w / 3, g["body_end"] - g["cone"] - 40, 8, P.HIGHLIGHT, stroke=False, opacity=0.45))
        if tint_only:
            return items
    # wood cone with the lead left as a hole when only the base is wanted
    if base_only:
        items.append(S.path(cone + " " + lead, SC["wood"], stroke=False, extra='fill-rule="evenodd"'))
    else:
        items.append(S.path(cone, SC["wood"], stroke=False))
        items.append(S.path(lead, color, stroke=False))
    items.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        " ".join([M(cx - lead_w, g["lead"]), Q(cx - lead_w / 2, g["lead"] + 10, cx, g["lead"]), Q(cx + lead_w / 2, g["lead"] + 10, cx + lead_w, g["lead"])]),
        P.OUTLINE, f(OW * 0.8)))
    items.append(S.stroke_path(" ".join([M(cx - w, g["cone"]), Q(cx - w / 2, g["cone"] + 14, cx, g["cone"]), Q(cx + w / 2, g["cone"] + 14, cx + w, g["cone"])]), width=OW * 0.8))
    items.append(S.stroke_path(facet_l, P.OUTLINE, OW * 0.5, 0.35))
    items.append(S.stroke_path(facet_r, P.OUTLINE, OW * 0.5, 0.35))
    # ferrule and eraser
    items.append(S.rect(cx - w - 4, g["body_end"], 2 * w + 8, g["ferrule_end"] - g["body_end"], 8, N["grey"]))
    items.append(S.stroke_path(M(cx - w, (g["body_end"] + g["ferrule_end"]) / 2) + " " + L(cx + w, (g["body_end"] + g["ferrule_end"]) / 2), width=OW * 0.6))
    items.append(S.path(" ".join([M(cx - w, g["ferrule_end"]), L(cx + w, g["ferrule_end"]), L(cx + w, g["bottom"] - 24),
                                  Q(cx + w, g["bottom"], cx + w - 24, g["bottom"]), L(cx - w + 24, g["bottom"]),
                                  Q(cx - w, g["bottom"], cx - w, g["bottom"] - 24), "Z"]), B["pink"]))
    items.append(S.path(S.rounded_polygon([(cx - w, g["cone"]), (cx, g["tip"]), (cx + w, g["cone"]), (cx + w, g["body_end"]), (cx - w, g["body_end"])], 6),
                        "none"))
    return items


def pencil(color, **kw):
    doc = S.Doc(PW, PH)
    doc.add(*pencil_parts(color, **kw))
    return doc


# ---------------------------------------------------------------- bonus target

T = 480  # PNG size of the target's parts; both share the centre, which is the spin pivot


def target_base():
    doc = S.Doc(T, T)
    c = T / 2
    glow = doc.radial([(0, U["gold"], 0.55), (0.7, U["gold"], 0.25), (1, U["gold"], 0)])
    doc.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(c), f(c), f(c - 2), glow))
    # scalloped plate
    n = 16
    pts = []
    for i in range(n * 2):
        r = 205 if i % 2 == 0 else 188
        a = math.radians(i * 180 / n)
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r))
    doc.add(S.path(S.rounded_polygon(pts, 14), B["violet"]))
    doc.add(S.circle(c, c, 168, B["blue"]))
    doc.add(S.circle(c, c, 150, SC["sky_top"], stroke=False))
    for i in range(n):
        a = math.radians(i * 360 / n + 180 / n)
        doc.add(S.circle(c + math.cos(a) * 182, c + math.sin(a) * 182, 9, U["gold"] if i % 2 else N["white"], width=OW * 0.7))
    doc.add(S.highlight(" ".join([M(c - 130, c - 60), Q(c - 120, c - 125, c - 60, c - 140), L(c - 50, c - 125), Q(c - 100, c - 110, c - 112, c - 55), "Z"])))
    return doc


def target_spinner():
    doc = S.Doc(T, T)
    c = T / 2
    cols = [B[k] for k in P.PENCILS]
    n = len(cols)
    for i, col in enumerate(cols):
        a0 = math.radians(i * 360 / n - 90)
        a1 = math.radians((i + 1) * 360 / n - 90)
        am = (a0 + a1) / 2
        r = 142
        # A pinwheel blade: straight leading edge, bulging trailing edge
        p0 = (c + math.cos(a0) * 22, c + math.sin(a0) * 22)
        p1 = (c + math.cos(a0) * r, c + math.sin(a0) * r)
        p2 = (c + math.cos(a1 - 0.12) * r * 0.86, c + math.sin(a1 - 0.12) * r * 0.86)
        ctrl = (c + math.cos(am + 0.15) * r * 1.18, c + math.sin(am + 0.15) * r * 1.18)
        d = " ".join([M(*p0), L(*p1), Q(ctrl[0], ctrl[1], p2[0], p2[1]), Q(c + math.cos(am) * 40, c + math.sin(am) * 40, p0[0], p0[1]), "Z"])
        doc.add(S.path(d, col))
        hx, hy = c + math.cos(am - 0.05) * r * 0.72, c + math.sin(am - 0.05) * r * 0.72
        doc.add(S.circle(hx, hy, 9, P.HIGHLIGHT, stroke=False, opacity=0.5))
    doc.add(S.path(S.star_d(c, c, 62, 32), U["gold"]))
    doc.add(S.circle(c, c, 16, U["gold_shade"], width=OW * 0.8))
    return doc


# ---------------------------------------------------------------- tutorial finger

FW, FH = 760, 1120  # the fingertip is at the centre
TILT = -20


def hand_items(press):
    skin, shade = P.SKIN["peach"], P.SKIN["peach_shade"]
    fl = 200 if not press else 170  # finger length above the fist
    top = 0
    items = [
        # finger
        S.rect(-38, top, 76, fl + 80, 38, skin),
        S.rect(-22, top + 12, 44, 46, 20, N["white"], stroke=False, opacity=0.55),
        S.stroke_path(M(-18, top + fl * 0.55) + " " + Q(0, top + fl * 0.6, 18, top + fl * 0.55), shade, OW * 0.8),
        # fist
        S.rect(-64, top + fl - 20, 250, 230, 84, skin),
    ]
    for i, y in enumerate((fl + 40, fl + 100, fl + 160)):
        items.append(S.stroke_path(M(60, top + y) + " " + Q(150, top + y - 10, 178, top + y + 16), P.OUTLINE, OW))
    items.append(S.path(" ".join([M(-64, top + fl + 70), Q(-80, top + fl + 170, 10, top + fl + 150), Q(90, top + fl + 140, 120, top + fl + 110),
                                  Q(80, top + fl + 90, 0, top + fl + 100), Q(-40, top + fl + 100, -64, top + fl + 70), "Z"]), skin))
    items.append(S.path(" ".join([M(-40, top + fl + 200), Q(60, top + fl + 220, 170, top + fl + 180), L(190, top + fl + 260),
                                  Q(60, top + fl + 300, -40, top + fl + 280), "Z"]), B["sky"]))
    items.append(S.highlight(S.ellipse_d(-10, top + fl + 40, 30, 16)))
    return items


def finger(press):
    doc = S.Doc(FW, FH)
    cx, cy = FW / 2, FH / 2
    if press:
        for a in (-150, -110, -70, -30):
            r0, r1 = 40, 78
            ang = math.radians(a)
            doc.add(S.stroke_path(M(cx + math.cos(ang) * r0, cy + math.sin(ang) * r0) + " " + L(cx + math.cos(ang) * r1, cy + math.sin(ang) * r1),
                                  U["gold"], OW * 2.4))
        doc.add(S.circle(cx, cy, 34, N["white"], stroke=False, opacity=0.6))
    doc.add(S.group(hand_items(press), transform="translate(%s %s) rotate(%s)" % (f(cx), f(cy), f(TILT))))
    return doc


# ---------------------------------------------------------------- map portraits

PR = 520


def face(x, y, r, skin, cheek):
    return [
        S.circle(x, y, r, skin),
        S.ellipse(x - r * 0.36, y + r * 0.02, r * 0.1, r * 0.14, P.OUTLINE, stroke=False),
        S.ellipse(x + r * 0.36, y + r * 0.02, r * 0.1, r * 0.14, P.OUTLINE, stroke=False),
        S.circle(x - r * 0.33, y - r * 0.04, r * 0.035, N["white"], stroke=False),
        S.circle(x + r * 0.39, y - r * 0.04, r * 0.035, N["white"], stroke=False),
        S.ellipse(x - r * 0.6, y + r * 0.3, r * 0.15, r * 0.09, cheek, stroke=False, opacity=0.8),
        S.ellipse(x + r * 0.6, y + r * 0.3, r * 0.15, r * 0.09, cheek, stroke=False, opacity=0.8),
        S.stroke_path(M(x - r * 0.2, y + r * 0.36) + " " + Q(x, y + r * 0.56, x + r * 0.2, y + r * 0.36), width=OW),
    ]


def portrait(which):
    doc = S.Doc(PR, PR)
    c = PR / 2
    ring = 226
    inner = 196
    bg = B["pink"] if which == 1 else B["sky"]
    doc.add(S.circle(c, c + 10, ring, P.SHADE, stroke=False, opacity=0.2))
    doc.add(S.circle(c, c, ring, U["gold"]))
    for i in range(12):
        a = math.radians(i * 30)
        doc.add(S.circle(c + math.cos(a) * (ring + inner) / 2, c + math.sin(a) * (ring + inner) / 2, 7, N["white"], stroke=False, opacity=0.8))
    clip = doc.clip('<circle cx="%s" cy="%s" r="%s"/>' % (f(c), f(c), f(inner)))
    hx, hy, hr = c, c + 10, 105
    items = [S.circle(c, c, inner, bg, stroke=False),
             S.circle(c - 120, c - 110, 40, N["white"], stroke=False, opacity=0.25),
             S.circle(c + 130, c - 60, 24, N["white"], stroke=False, opacity=0.25)]
    if which == 1:
        hair, hs = P.HAIR["golden"], P.HAIR["golden_shade"]
        skin, cheek = P.SKIN["peach"], P.SKIN["peach_cheek"]
        shirt = B["yellow"]
        # long hair falling behind the shoulders
        items.append(S.path(" ".join([M(hx - hr * 1.15, hy + hr * 1.6), C(hx - hr * 1.4, hy - hr * 0.6, hx - hr * 0.8, hy - hr * 1.3, hx, hy - hr * 1.25),
                                      C(hx + hr * 0.8, hy - hr * 1.3, hx + hr * 1.4, hy - hr * 0.6, hx + hr * 1.15, hy + hr * 1.6), "Z"]), hair))
    else:
        hair, hs = P.HAIR["dark"], P.HAIR["dark_shade"]
        skin, cheek = P.SKIN["brown"], P.SKIN["brown_cheek"]
        shirt = B["lime"]
    # shoulders and neck
    items.append(S.path(" ".join([M(hx - 170, PR), C(hx - 170, hy + 140, hx - 90, hy + 120, hx, hy + 120),
                                  C(hx + 90, hy + 120, hx + 170, hy + 140, hx + 170, PR), "Z"]), shirt))
    items.append(S.path(" ".join([M(hx - 40, hy + 121), Q(hx, hy + 175, hx + 40, hy + 121), "Z"]), skin))
    items.append(S.rect(hx - 28, hy + 60, 56, 70, 20, skin))
    items.extend(face(hx, hy, hr, skin, cheek))
    if which == 1:
        # fringe with a side sweep and a pink bow
        items.append(S.path(" ".join([M(hx - hr * 1.02, hy + hr * 0.05), C(hx - hr * 1.1, hy - hr * 1.25, hx + hr * 1.1, hy - hr * 1.25, hx + hr * 1.02, hy + hr * 0.05),
                                      Q(hx + hr * 0.8, hy - hr * 0.45, hx + hr * 0.2, hy - hr * 0.5), Q(hx - hr * 0.3, hy - hr * 0.3, hx - hr * 0.55, hy - hr * 0.6),
                                      Q(hx - hr * 0.8, hy - hr * 0.3, hx - hr * 1.02, hy + hr * 0.05), "Z"]), hair))
        items.append(S.stroke_path(M(hx - hr * 0.35, hy - hr * 0.85) + " " + Q(hx + hr * 0.1, hy - hr * 1.0, hx + hr * 0.5, hy - hr * 0.8), hs, OW))
        bx, by = hx + hr * 0.72, hy - hr * 0.78
        items.append(S.path(S.rounded_polygon([(bx, by), (bx + 50, by - 34), (bx + 50, by + 34)], 10), B["pink"]))
        items.append(S.path(S.rounded_polygon([(bx, by), (bx - 50, by - 34), (bx - 50, by + 34)], 10), B["pink"]))
        items.append(S.circle(bx, by, 15, B["magenta"]))
    else:
        # a cloud of curls over the head
        curls = []
        for i in range(11):
            a = math.radians(190 + i * 16)
            curls.append((hx + math.cos(a) * hr * 0.98, hy - hr * 0.08 + math.sin(a) * hr * 0.98, hr * 0.34))
        curls += [(hx - hr * 0.35, hy - hr * 0.7, hr * 0.4), (hx + hr * 0.3, hy - hr * 0.75, hr * 0.4), (hx, hy - hr * 0.95, hr * 0.38)]
        d = " ".join(S.ellipse_d(x, y, r, r) for x, y, r in curls)
        items.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, P.OUTLINE, f(OW * 2)))
        items.append('<path d="%s" fill="%s"/>' % (d, hair))
        for x, y, r in curls[::2]:
            items.append(S.stroke_path(M(x - r * 0.4, y) + " " + Q(x, y - r * 0.5, x + r * 0.4, y), hs, OW * 0.8))
        items.append(S.highlight(S.ellipse_d(hx - hr * 0.35, hy - hr * 0.9, hr * 0.18, hr * 0.1)))
    doc.add(S.group(items, clip=clip))
    doc.add(S.circle(c, c, inner, "none"))
    doc.add(S.highlight(" ".join([M(c - 190, c - 60), Q(c - 170, c - 180, c - 60, c - 212), L(c - 54, c - 200), Q(c - 160, c - 165, c - 178, c - 56), "Z"])))
    return doc


def map_plate():
    """A little wooden sign under a map play button for the level caption."""
    w, h = 560, 200
    doc = S.Doc(w, h)
    m = OW / 2 + 1
    doc.add(S.rect(m, m + 10, w - 2 * m, h - 2 * m - 10, 60, P.SHADE, stroke=False, opacity=0.18))
    doc.add(S.rect(m, m, w - 2 * m, h - 2 * m - 10, 60, SC["wood"]))
    doc.add(S.rect(m + 20, m + 20, w - 2 * m - 40, h - 2 * m - 50, 44, N["cream"], width=OW * 0.8))
    for x in (44, w - 44):
        doc.add(S.circle(x, h / 2 - 5, 9, SC["wood_dark"], width=OW * 0.6))
    return doc


def sprites():
    out = []
    for name in P.PENCILS:
        out.append({"path": "Pencils/Pencil_%s.png" % name.capitalize(), "doc": pencil(B[name]),
                    "purpose": "pencil button (%s), tip up" % name})
    out.append({"path": "Pencils/Pencil_Tint.png", "doc": pencil(B["red"], tint_only=True),
                "purpose": "white body and lead of a pencil, to tint with the pencil colour (a \"Drawable\" image under Pencil_Base)"})
    out.append({"path": "Pencils/Pencil_Base.png", "doc": pencil(B["red"], base_only=True),
                "purpose": "pencil wood, eraser and outline, drawn over Pencil_Tint"})
    out.append({"path": "Bonus/Target_Base.png", "doc": target_base(), "purpose": "bonus target plate (does not spin)"})
    out.append({"path": "Bonus/Target_Spinner.png", "doc": target_spinner(),
                "purpose": "bonus target pinwheel that spins (object \"obj2\"); its pivot is the image centre, same as the base",
                "pivot": (0.5, 0.5)})
    tip = {"tipPixel": [FW // 2, FH // 2], "pivot": [0.5, 0.5],
           "note": "The fingertip is at the image centre in both sprites, so the default centre pivot is the tip: "
                   "place the sprite's position on the point to press."}
    out.append({"path": "Tutorial/Finger_Point.png", "doc": finger(False), "pivot": (0.5, 0.5),
                "purpose": "tutorial hand pointing; the fingertip is the image centre",
                "sidecars": {"Tutorial/Finger.json": {"sprites": {"Finger_Point": tip, "Finger_Press": tip}}}})
    out.append({"path": "Tutorial/Finger_Press.png", "doc": finger(True), "pivot": (0.5, 0.5),
                "purpose": "tutorial hand pressing, with a little press flash; the fingertip is the image centre"})
    out.append({"path": "Map/Portrait_Character1.png", "doc": portrait(1), "purpose": "map portrait: girl, peach skin, golden hair"})
    out.append({"path": "Map/Portrait_Character2.png", "doc": portrait(2), "purpose": "map portrait: child, brown skin, dark curly hair"})
    out.append({"path": "Map/Map_Plate.png", "doc": map_plate(), "purpose": "wooden sign under a map play button for the level caption"})
    return out
