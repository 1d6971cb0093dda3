"""The body model of the two characters and the drawing of their base look.

Every clothing item is drawn from the same landmarks as the body (head ellipse, shoulders,
limb axes, feet), in the base PNG's pixel space, so an item cut out at its slot rectangle lands
exactly on the body when the game centres it on that rectangle.

Sections: body model, base drawing (legs, arms, torso, head, face, base hair).
"""
import math

import svgkit as S
import palette as P
from svgkit import M, L, Q, C, f

OUT = P.OUTLINE


def darker(color, t=0.2):
    return S.lerp_color(color, P.OUTLINE, t)


def lighter(color, t=0.35):
    return S.lerp_color(color, "#FFFFFF", t)


# ---------------------------------------------------------------- body model

class Body:
    """Landmarks of one character, in base-PNG pixels (origin top-left, y down)."""

    def __init__(self, name, spec):
        self.name = name
        k = spec["scale"]
        self.W, self.H = spec["canvas"]
        self.cx = self.W / 2.0
        top = spec["top"]
        X = lambda v: v * k  # noqa: E731  (offsets from the centre line)
        Y = lambda v: top + v * k  # noqa: E731
        self.k = k
        self.skin = P.SKIN[spec["skin"]]
        self.skin_shade = P.SKIN[spec["skin"] + "_shade"]
        self.cheek = P.SKIN[spec["skin"] + "_cheek"]
        self.hair = P.HAIR[spec["hair"]]
        self.hair_shade = P.HAIR[spec["hair"] + "_shade"]
        self.vest = spec["vest"]
        self.shorts = spec["shorts"]
        self.face_kind = spec["face"]
        self.hair_kind = spec["base_hair"]
        # head
        self.head_cy = Y(spec["head_cy"])
        self.head_rx = X(spec["head_rx"])
        self.head_ry = X(spec["head_ry"])
        self.eye_y = self.head_cy + X(spec["eye_dy"])
        self.eye_dx = X(spec["eye_dx"])
        self.eye_r = X(spec["eye_r"])
        self.mouth_y = self.head_cy + X(spec["mouth_dy"])
        self.fringe_y = self.head_cy - X(spec["fringe_dy"])
        # neck and torso
        self.neck_hw = X(spec["neck_hw"])
        self.shoulder_y = Y(spec["shoulder_y"])
        self.shoulder_hw = X(spec["shoulder_hw"])
        self.waist_y = Y(spec["waist_y"])
        self.waist_hw = X(spec["waist_hw"])
        self.hip_y = Y(spec["hip_y"])
        self.hip_hw = X(spec["hip_hw"])
        # arms: axis from the shoulder joint to the wrist, hand beyond the wrist
        sx, sy = spec["arm_top"]
        wx, wy = spec["wrist"]
        self.arm_top = (X(sx), Y(sy))
        self.wrist = (X(wx), Y(wy))
        self.arm_r = (X(spec["arm_r"][0]), X(spec["arm_r"][1]))
        self.hand_r = X(spec["hand_r"])
        # legs: axis from the hip joint to the ankle
        lx, ly = spec["leg_top"]
        ax, ay = spec["ankle"]
        self.leg_top = (X(lx), Y(ly))
        self.ankle = (X(ax), Y(ay))
        self.leg_r = (X(spec["leg_r"][0]), X(spec["leg_r"][1]))
        self.foot = (X(spec["foot"][0]), Y(spec["foot"][1]))
        self.foot_r = (X(spec["foot_r"][0]), X(spec["foot_r"][1]))
        self.ground_y = Y(spec["ground"])
        self.build = spec["build"]

    # points of limbs, side = -1 (the character's right, image left) or +1
    def arm_at(self, side, t):
        x0, y0 = self.cx + side * self.arm_top[0], self.arm_top[1]
        x1, y1 = self.cx + side * self.wrist[0], self.wrist[1]
        r = self.arm_r[0] + (self.arm_r[1] - self.arm_r[0]) * t
        return (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r)

    def arm_dir(self, side):
        x0, y0, _ = self.arm_at(side, 0)
        x1, y1, _ = self.arm_at(side, 1)
        ln = math.hypot(x1 - x0, y1 - y0)
        return ((x1 - x0) / ln, (y1 - y0) / ln)

    def hand(self, side):
        x, y, _ = self.arm_at(side, 1)
        dx, dy = self.arm_dir(side)
        return (x + dx * self.hand_r * 0.7, y + dy * self.hand_r * 0.7)

    def leg_at(self, side, t):
        x0, y0 = self.cx + side * self.leg_top[0], self.leg_top[1]
        x1, y1 = self.cx + side * self.ankle[0], self.ankle[1]
        r = self.leg_r[0] + (self.leg_r[1] - self.leg_r[0]) * t
        return (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r)

    def foot_at(self, side):
        return (self.cx + side * self.foot[0], self.foot[1])

    def arm_tube_d(self, side, t0, t1, grow=0.0, flare=0.0, cuff_round=10.0):
        x0, y0, r0 = self.arm_at(side, t0)
        x1, y1, r1 = self.arm_at(side, t1)
        return S.tube_d(x0, y0, x1, y1, r0 + grow, r1 + grow + flare, 10, cuff_round)

    def leg_tube_d(self, side, t0, t1, grow=0.0, flare=0.0, hem_round=10.0):
        x0, y0, r0 = self.leg_at(side, t0)
        x1, y1, r1 = self.leg_at(side, t1)
        return S.tube_d(x0, y0, x1, y1, r0 + grow, r1 + grow + flare, 10, hem_round)

    def torso_hw(self, y):
        """Half width of the bare torso at height y."""
        pts = [(self.shoulder_y, self.shoulder_hw), (self.waist_y, self.waist_hw),
               (self.hip_y, self.hip_hw)]
        if y <= pts[0][0]:
            return pts[0][1]
        for (y0, w0), (y1, w1) in zip(pts, pts[1:]):
            if y <= y1:
                return w0 + (w1 - w0) * (y - y0) / (y1 - y0)
        return pts[-1][1]

    # ------------------------------------------------------------ shapes shared with clothes

    def arm_d(self, side, t0=0.0, t1=1.0, grow=0.0, flare=0.0):
        x0, y0, r0 = self.arm_at(side, t0)
        x1, y1, r1 = self.arm_at(side, t1)
        return S.capsule_d(x0, y0, x1, y1, r0 + grow, r1 + grow + flare)

    def leg_d(self, side, t0=0.0, t1=1.0, grow=0.0, flare=0.0):
        x0, y0, r0 = self.leg_at(side, t0)
        x1, y1, r1 = self.leg_at(side, t1)
        return S.capsule_d(x0, y0, x1, y1, r0 + grow, r1 + grow + flare)

    def torso_d(self, top, bottom, grow=0.0, neck=None, flare=0.0, hem_round=26.0,
                shoulder_round=None):
        """A torso piece from the shoulders (or `top`) down to `bottom`.

        neck = (half width, depth) of the neckline; flare widens the hem."""
        cx = self.cx
        nhw, ndepth = neck if neck else (self.neck_hw + 10, 24)
        sy = top
        shw = self.torso_hw(self.shoulder_y) + grow
        pts_l, pts_r = [], []
        ys = [self.shoulder_y + 40, self.waist_y, bottom]
        for y in ys:
            if y > bottom:
                continue
            w = self.torso_hw(y) + grow
            if y == bottom:
                w += flare
            pts_l.append((cx - w, y))
            pts_r.append((cx + w, y))
        sr = 46 * self.k if shoulder_round is None else shoulder_round
        drop = 22 * self.k
        pts = ([(cx - nhw, sy), (cx - shw, sy + drop)] + pts_l[:-1]
               + [pts_l[-1], pts_r[-1]] + list(reversed(pts_r[:-1]))
               + [(cx + shw, sy + drop), (cx + nhw, sy)])
        radii = ([8, sr] + [40] * (len(pts_l) - 1) + [hem_round, hem_round]
                 + [40] * (len(pts_r) - 1) + [sr, 8])
        d = S.rounded_polygon(pts, radii)
        if ndepth > 0:
            # the neckline is cut out afterwards by the caller's neck shape
            pass
        return d

    def neck_cut_d(self, hw, depth, top=None):
        y = self.shoulder_y - 6 * self.k if top is None else top
        return " ".join([M(self.cx - hw, y - 40), L(self.cx - hw, y),
                         Q(self.cx - hw * 0.9, y + depth, self.cx, y + depth),
                         Q(self.cx + hw * 0.9, y + depth, self.cx + hw, y),
                         L(self.cx + hw, y - 40), "Z"])

    def head_d(self, grow=0.0):
        return S.ellipse_d(self.cx, self.head_cy, self.head_rx + grow, self.head_ry + grow)

    def head_point(self, angle_deg, grow=0.0):
        """A point on the head outline, angle 0 = right, 90 = down (screen y)."""
        a = math.radians(angle_deg)
        return (self.cx + math.cos(a) * (self.head_rx + grow),
                self.head_cy + math.sin(a) * (self.head_ry + grow))

    def silhouette_ds(self, grow=0.0):
        """The body below the head: neck, torso and arms, used to hide back hair behind it.

        Separate paths, as overlapping sub-paths of opposite winding would leave holes."""
        parts = [self.torso_d(self.shoulder_y - 8, self.hip_y + 20, grow=grow),
                 S.rect_d(self.cx - self.neck_hw - grow, self.head_cy,
                          2 * (self.neck_hw + grow), self.shoulder_y - self.head_cy + 20)]
        for side in (-1, 1):
            parts.append(self.arm_d(side, 0, 1, grow=grow))
        return parts


# ---------------------------------------------------------------- base drawing

def draw_base(doc, b):
    cx = b.cx
    items = []
    items.append(S.ellipse(cx, b.ground_y, 200 * b.k, 26 * b.k, OUT, stroke=False, opacity=0.1))
    items += base_back_hair(b)
    # the skin of limbs, neck and torso as one shape, then the feet over the ankles
    skin = [b.leg_d(side, 0, 0.97) for side in (-1, 1)]
    skin += [b.arm_d(side, 0, 1) for side in (-1, 1)]
    skin.append(S.rect_d(cx - b.neck_hw, b.head_cy + b.head_ry * 0.6, 2 * b.neck_hw,
                         b.shoulder_y - b.head_cy - b.head_ry * 0.6 + 30, 14))
    skin.append(b.torso_d(b.shoulder_y, b.hip_y, neck=(b.neck_hw, 0)))
    items += S.union(skin, b.skin)
    for side in (-1, 1):
        items += bare_foot(b, side)
    for side in (-1, 1):
        items += hand(b, side)
    items.append(S.shade(S.rect_d(cx - b.neck_hw + 3, b.head_cy + b.head_ry * 0.75,
                                  2 * b.neck_hw - 6, 26 * b.k, 10), 0.18))
    items += shorts(b)
    items += vest(b)
    items += head(b)
    return items


def hand(b, side):
    hx, hy = b.hand(side)
    r = b.hand_r
    return [S.ellipse(hx, hy, r * 0.92, r, b.skin),
            S.ellipse(hx - side * r * 0.78, hy - r * 0.25, r * 0.36, r * 0.46, b.skin),
            S.ellipse(hx, hy, r * 0.92 - 3, r - 3, b.skin, stroke=False)]


def foot_d(b, side, grow=0.0, toe=1.0, height=1.0):
    """A foot seen from the front: ankle on top, a round toe turned a little outwards."""
    fx, fy = b.foot_at(side)
    rx, ry = b.foot_r[0] + grow, b.foot_r[1] + grow
    ax, ay, ar = b.leg_at(side, 1.0)
    top = fy - ry * 1.4 * height
    pts = [(ax - ar * 0.92 - grow * 0.5, top), (ax + ar * 0.92 + grow * 0.5, top),
           (fx + side * rx * 0.3 + rx * toe, fy + ry * 0.9),
           (fx + side * rx * 0.3 - rx * toe, fy + ry * 0.9)]
    return S.rounded_polygon(pts, [12, 12, ry * 1.3, ry * 1.3])


def bare_foot(b, side):
    return [S.path(foot_d(b, side), b.skin)]


def vest(b):
    cx = b.cx
    top = b.shoulder_y + 6 * b.k
    bottom = b.waist_y + 46 * b.k
    strap = b.neck_hw + 16 * b.k
    under = b.torso_hw(b.shoulder_y + 70 * b.k)
    pts = [(cx - strap - 22 * b.k, top), (cx - strap, top),
           (cx - 10, top + 70 * b.k), (cx + 10, top + 70 * b.k),
           (cx + strap, top), (cx + strap + 22 * b.k, top),
           (cx + under - 2, b.shoulder_y + 78 * b.k), (cx + b.torso_hw(bottom) + 2, bottom),
           (cx - b.torso_hw(bottom) - 2, bottom), (cx - under + 2, b.shoulder_y + 78 * b.k)]
    d = S.rounded_polygon(pts, [6, 6, 40, 40, 6, 6, 30, 18, 18, 30])
    out = [S.path(d, b.vest)]
    out.append(S.stroke_path(M(cx - under + 18 * b.k, bottom - 16 * b.k) + " "
                             + L(cx + under - 18 * b.k, bottom - 16 * b.k), darker(b.vest, 0.12), 5))
    return out


def shorts(b):
    cx = b.cx
    top = b.waist_y
    out = []
    for side in (-1, 1):
        out.append(S.path(b.leg_tube_d(side, 0.0, 0.22, grow=7, flare=5), b.shorts))
    w = b.torso_hw(b.hip_y) + 6
    body = S.rounded_polygon([(cx - b.torso_hw(top) - 4, top), (cx + b.torso_hw(top) + 4, top),
                              (cx + w, b.hip_y + 20 * b.k), (cx, b.hip_y + 34 * b.k),
                              (cx - w, b.hip_y + 20 * b.k)], [10, 10, 20, 10, 20])
    out.append(S.path(body, b.shorts))
    for side in (-1, 1):
        x0, y0, r0 = b.leg_at(side, 0.05)
        x1, y1, r1 = b.leg_at(side, 0.17)
        out.append(S.path(S.tube_d(x0, y0, x1, y1, r0 + 4, r1 + 7), b.shorts, stroke=False))
    out.append(S.stroke_path(M(cx, b.hip_y + 4 * b.k) + " " + L(cx, b.hip_y + 30 * b.k), OUT,
                             S.OW * 0.8))
    return out


def head(b):
    cx, cy = b.cx, b.head_cy
    out = []
    # ears
    for side in (-1, 1):
        ex = cx + side * (b.head_rx - 8 * b.k)
        out.append(S.ellipse(ex, b.eye_y + 10 * b.k, 30 * b.k, 40 * b.k, b.skin))
        out.append(S.ellipse(ex + side * 4, b.eye_y + 12 * b.k, 14 * b.k, 22 * b.k, b.skin_shade,
                             stroke=False, opacity=0.7))
    out.append(S.path(b.head_d(), b.skin))
    out += face(b)
    out += base_front_hair(b)
    return out


def eyes_closed(b):
    """The blink: lids of skin over both open eyes, each with the soft downward arc of a shut eye
    (and two lashes for the lashed face). Drawn on a full base-sized canvas, so it sits exactly
    over the base's eyes."""
    k = b.k
    out = []
    for side in (-1, 1):
        ex, ey, r = b.cx + side * b.eye_dx, b.eye_y, b.eye_r
        out.append(S.ellipse(ex, ey, r * 1.05, r * 1.22, b.skin, stroke=False))
        if b.face_kind == "lashes":  # the open eye's lashes, painted over in skin
            for i, a in enumerate((-35, -15)):
                ang = math.radians(a) if side > 0 else math.radians(180 - a)
                x0 = ex + math.cos(ang) * r * 0.8
                y0 = ey - r * 0.62 + math.sin(ang) * r * 0.5
                out.append(S.stroke_path(M(x0, y0) + " " + L(x0 + side * 14 * k, y0 - 10 * k - i * 4), b.skin, 10))
        arc = M(ex - r * 0.85, ey + r * 0.05) + " " + Q(ex, ey + r * 0.75, ex + r * 0.85, ey + r * 0.05)
        out.append(S.stroke_path(arc, OUT, 6))
        if b.face_kind == "lashes":
            x0 = ex + side * r * 0.8
            out.append(S.stroke_path(M(x0, ey + r * 0.1) + " " + L(x0 + side * 12 * k, ey + r * 0.1 - 6 * k), OUT, 5))
    return out


def face(b):
    cx = b.cx
    k = b.k
    out = []
    for side in (-1, 1):
        ex = cx + side * b.eye_dx
        ey = b.eye_y
        r = b.eye_r
        if b.face_kind == "lashes":
            out.append(S.ellipse(ex, ey, r * 0.82, r * 1.08, OUT, stroke=False))
            for i, a in enumerate((-35, -15)):
                ang = math.radians(a) if side > 0 else math.radians(180 - a)
                x0 = ex + math.cos(ang) * r * 0.8
                y0 = ey - r * 0.62 + math.sin(ang) * r * 0.5
                out.append(S.stroke_path(M(x0, y0) + " " + L(x0 + side * 14 * k, y0 - 10 * k - i * 4),
                                         OUT, 5))
        else:
            out.append(S.ellipse(ex, ey, r * 0.9, r * 1.0, OUT, stroke=False))
        out.append(S.circle(ex - r * 0.28, ey - r * 0.38, r * 0.3, "#FFFFFF", stroke=False))
        out.append(S.circle(ex + r * 0.3, ey + r * 0.35, r * 0.12, "#FFFFFF", stroke=False))
        # brows
        by = ey - r * 1.75
        out.append(S.stroke_path(M(ex - side * r * 0.75, by + 6 * k) + " "
                                 + Q(ex, by - 8 * k, ex + side * r * 0.8, by + 4 * k),
                                 darker(b.hair, 0.35), 6 if b.face_kind == "lashes" else 8))
        # cheeks
        out.append(S.ellipse(cx + side * (b.eye_dx + 34 * k), b.mouth_y - 6 * k, 30 * k, 19 * k,
                             b.cheek, stroke=False, opacity=0.62))
    # nose
    out.append(S.stroke_path(M(cx - 8 * k, b.eye_y + 40 * k) + " "
                             + Q(cx, b.eye_y + 50 * k, cx + 8 * k, b.eye_y + 40 * k),
                             b.skin_shade, 6))
    my = b.mouth_y
    if b.face_kind == "lashes":
        out.append(S.stroke_path(M(cx - 26 * k, my - 4 * k) + " " + Q(cx, my + 22 * k, cx + 26 * k, my - 4 * k)))
    else:
        d = (M(cx - 30 * k, my - 8 * k) + " " + Q(cx, my - 2 * k, cx + 30 * k, my - 8 * k) + " "
             + Q(cx + 26 * k, my + 26 * k, cx, my + 26 * k) + " "
             + Q(cx - 26 * k, my + 26 * k, cx - 30 * k, my - 8 * k) + " Z")
        out.append(S.path(d, "#C9545E"))
        out.append(S.ellipse(cx, my + 16 * k, 13 * k, 7 * k, "#F58C96", stroke=False))
    return out


# ------------------------------------------------------------ hair shared by base and items

def cap_d(b, grow, side_y, fringe):
    """The hair on top of the head: over the crown down to side_y at the temples, with a
    fringe edge of the given kind across the forehead."""
    cx, cy = b.cx, b.head_cy
    rx, ry = b.head_rx + grow, b.head_ry + grow
    dy = max(-0.99, min(0.99, (side_y - cy) / ry))
    hx = rx * math.sqrt(1 - dy * dy)
    large = 1 if side_y > cy else 0
    top = "%s A%s %s 0 %d 1 %s %s" % (M(cx - hx, side_y), f(rx), f(ry), large, f(cx + hx), f(side_y))
    return top + " " + " ".join(hairline(b, side_y, fringe)) + " Z"


def temple_x(b, side_y, grow=0.0):
    ry = b.head_ry + grow
    dy = max(-0.99, min(0.99, (side_y - b.head_cy) / ry))
    return (b.head_rx + grow) * math.sqrt(1 - dy * dy)


def face_hole_d(b, side_y, fringe, grow=3.0):
    """The face below a hairline: what a hairstyle must leave uncovered."""
    hx = temple_x(b, side_y, grow)
    large = 1 if side_y < b.head_cy else 0
    return " ".join([M(b.cx + hx, side_y)] + hairline(b, side_y, fringe)
                    + [L(b.cx - hx, side_y),
                       "A%s %s 0 %d 0 %s %s" % (f(b.head_rx + grow), f(b.head_ry + grow), large,
                                                f(b.cx + hx), f(side_y)), "Z"])


def hairline_d(b, side_y, fringe):
    hx = temple_x(b, side_y)
    return " ".join([M(b.cx + hx, side_y)] + hairline(b, side_y, fringe) + [L(b.cx - hx, side_y)])


def base_side_y(b):
    """Where the base hair meets the face at the temples."""
    return b.eye_y - (10 if b.hair_kind == "crop" else 40) * b.k


def sideburns(b, side_y):
    """Round sideburns at both temples: (right, left) path commands. The right one runs from
    the right temple down over the face's edge and back up to where a fringe starts; the left
    one from where a fringe ends back to the left temple. With them the hairline meets the
    face outline at an angle instead of carrying it on round the head like a cap. Every
    hairstyle has the base hair's sideburns, so they cover it exactly."""
    cx, k = b.cx, b.k
    inner = b.head_rx - 22 * k
    hx = temple_x(b, side_y)
    tip = base_side_y(b) + 30 * k
    right = [Q(cx + hx + 4 * k, tip, cx + inner - 6 * k, tip - 4 * k),
             Q(cx + inner - 16 * k, tip - 8 * k, cx + inner - 14 * k, tip - 40 * k)]
    left = [Q(cx - inner + 16 * k, tip - 8 * k, cx - inner + 6 * k, tip - 4 * k),
            Q(cx - hx - 4 * k, tip, cx - hx, side_y)]
    return right, left


def hairline(b, side_y, fringe):
    """The fringe edge from the right temple to the left one, as path commands."""
    cx = b.cx
    fy = b.fringe_y
    k = b.k
    inner = b.head_rx - 22 * k
    right, left = sideburns(b, side_y)
    ix, iy = inner - 14 * k, base_side_y(b) - 10 * k   # where the sideburns meet the fringe
    if fringe == "bangs":
        n = 5
        span = 2 * inner
        x0 = cx - inner
        edge = right + [L(cx + inner, fy + 6 * k)]
        for i in range(n):
            xa = x0 + span * (n - i) / n
            xb = x0 + span * (n - i - 1) / n
            edge.append(Q((xa + xb) / 2, fy + 44 * k, xb, fy + 4 * k))
        edge += [L(cx - ix, iy)] + left
    elif fringe == "side":
        edge = right + [Q(cx + inner * 0.9, fy - 20 * k, cx + inner * 0.35, fy - 30 * k),
                        Q(cx - inner * 0.3, fy + 10 * k, cx - inner * 0.75, fy + 60 * k),
                        Q(cx - ix - 2 * k, fy + 70 * k, cx - ix, iy)] + left
    elif fringe == "middle":
        edge = right + [Q(cx + inner * 0.8, fy - 30 * k, cx + 6 * k, fy - 60 * k),
                        L(cx - 6 * k, fy - 60 * k),
                        Q(cx - inner * 0.8, fy - 30 * k, cx - ix, iy)] + left
    elif fringe == "swoop":
        edge = right + [Q(cx + inner * 0.6, fy + 30 * k, cx + inner * 0.1, fy + 16 * k),
                        Q(cx - inner * 0.4, fy - 6 * k, cx - inner * 0.8, fy - 40 * k),
                        Q(cx - inner, fy - 40 * k, cx - ix, iy)] + left
    elif fringe == "round":
        edge = right + [Q(cx + ix, fy - 10 * k, cx, fy - 18 * k),
                        Q(cx - ix, fy - 10 * k, cx - ix, iy)] + left
    else:  # "curls": a bumpy edge of small curls along the hairline
        n = 7
        edge = [L(cx + inner + 4 * k, side_y)]
        pts = []
        for i in range(n + 1):
            t = i / n
            a = math.radians(-10 - 160 * t)
            pts.append((cx + math.cos(a) * (inner + 4 * k), fy + 30 * k + math.sin(a) * 40 * k))
        edge.append(L(*pts[0]))
        for p0, p1 in zip(pts, pts[1:]):
            mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
            edge.append(Q(mx, my + 30 * k, p1[0], p1[1]))
        edge.append(L(cx - inner - 4 * k, side_y))
    return edge


def curls_d(b, grow, side_y, bump=None):
    """A curly outline around the top of the head, for curly hair volumes."""
    cx, cy = b.cx, b.head_cy
    k = b.k
    bump = 34 * k if bump is None else bump
    rx, ry = b.head_rx + grow, b.head_ry + grow
    dy = max(-0.99, min(0.99, (side_y - cy) / ry))
    a0 = math.degrees(math.asin(dy))
    start = 180 - a0
    end = 360 + a0
    n = max(6, int((end - start) / 16))
    pts = []
    for i in range(n + 1):
        a = math.radians(start + (end - start) * i / n)
        pts.append((cx + math.cos(a) * rx, cy + math.sin(a) * ry))
    d = [M(*pts[0])]
    for p0, p1 in zip(pts, pts[1:]):
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        nx, ny = mx - cx, my - cy
        ln = math.hypot(nx, ny) or 1
        d.append(Q(mx + nx / ln * bump, my + ny / ln * bump, p1[0], p1[1]))
    return " ".join(d)


def base_back_hair(b):
    return []


def bob_back_d(b, grow, bottom, flare=1.0):
    """Hair behind the head: round over the crown, straight sides down to `bottom`."""
    cx, cy = b.cx, b.head_cy
    rx, ry = b.head_rx + grow, b.head_ry + grow
    k = b.k
    return " ".join([M(cx - rx, cy), "A%s %s 0 0 1 %s %s" % (f(rx), f(ry), f(cx + rx), f(cy)),
                     Q(cx + rx + 10 * k * flare, bottom - 40 * k, cx + rx + 4 * k * flare, bottom),
                     Q(cx + rx - 20 * k, bottom + 14 * k, cx + rx - 60 * k, bottom - 6 * k),
                     L(cx - rx + 60 * k, bottom - 6 * k),
                     Q(cx - rx + 20 * k, bottom + 14 * k, cx - rx - 4 * k * flare, bottom),
                     Q(cx - rx - 10 * k * flare, bottom - 40 * k, cx - rx, cy), "Z"])


def side_lock_d(b, side, bottom, width=46.0, grow=16.0):
    """A lock of hair from the temple down over the ear."""
    k = b.k
    x_out = b.cx + side * (b.head_rx + grow * k)
    x_in = b.cx + side * (b.head_rx - width * k)
    y0 = b.fringe_y + 10 * k
    return " ".join([M(x_in, y0), Q(x_out + side * 4 * k, y0 - 10 * k, x_out, b.eye_y),
                     Q(x_out, bottom - 10 * k, x_out - side * 16 * k, bottom),
                     Q(x_in + side * 10 * k, bottom - 10 * k, x_in + side * 14 * k, b.eye_y + 30 * k),
                     Q(x_in - side * 6 * k, b.eye_y - 30 * k, x_in, y0), "Z"])


def base_cap_d(b):
    """The base hair; every hairstyle item covers at least this."""
    k = b.k
    side_y = base_side_y(b)
    if b.hair_kind == "crop":
        return (curls_d(b, 12 * k, side_y, 12 * k) + " " + " ".join(hairline(b, side_y, "middle"))
                + " Z")
    return (curls_d(b, 8 * k, side_y, 24 * k) + " " + " ".join(hairline(b, side_y, "round"))
            + " Z")


def base_front_hair(b):
    k = b.k
    out = [S.path(base_cap_d(b), b.hair)]
    if b.hair_kind == "crop":
        out.append(S.highlight(S.ellipse_d(b.cx - b.head_rx * 0.42, b.head_cy - b.head_ry * 0.7,
                                           40 * k, 14 * k)))
        for side in (-1, 1):
            x = b.cx + side * b.head_rx * 0.5
            y = b.head_cy - b.head_ry * 0.55
            out.append(S.stroke_path(M(b.cx + side * 8 * k, b.fringe_y - 64 * k) + " "
                                     + Q(x, y - 40 * k, x + side * 50 * k, y + 40 * k),
                                     b.hair_shade, 5))
    else:
        for (dx, dy) in ((-0.45, -0.7), (0.1, -0.85), (0.55, -0.6)):
            x, y = b.cx + dx * b.head_rx, b.head_cy + dy * b.head_ry
            out.append(S.stroke_path(M(x - 14 * k, y) + " " + Q(x, y - 16 * k, x + 14 * k, y),
                                     lighter(b.hair, 0.25), 5))
    return out
