"""Small SVG helpers shared by the scenery, interface and effect generators.

Coordinates are in pixels of the rendered PNG (twice the display size), so the outline weight
from the palette is the same on every sprite.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import palette as P  # noqa: E402

OUT = P.OUTLINE
OW = P.OUTLINE_WIDTH


def f(v):
    """Fixed formatting keeps the SVG text, and so the PNG, identical from run to run."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def style(fill, stroke=True, width=OW, opacity=None, extra=""):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            OUT, f(width))
    else:
        s += ' stroke="none"'
    if opacity is not None:
        s += ' opacity="%s"' % f(opacity)
    if extra:
        s += " " + extra
    return s


def line_style(color=OUT, width=OW, opacity=None):
    s = 'fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
        color, f(width))
    if opacity is not None:
        s += ' opacity="%s"' % f(opacity)
    return s


def rect(x, y, w, h, r, fill, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(r), style(fill, **kw))


def circle(cx, cy, r, fill, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), style(fill, **kw))


def ellipse(cx, cy, rx, ry, fill, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        f(cx), f(cy), f(rx), f(ry), style(fill, **kw))


def path(d, fill, **kw):
    return '<path d="%s" %s/>' % (d, style(fill, **kw))


def stroke_path(d, color=OUT, width=OW, opacity=None):
    return '<path d="%s" %s/>' % (d, line_style(color, width, opacity))


def highlight(d):
    return '<path d="%s" fill="%s" opacity="%s"/>' % (d, P.HIGHLIGHT, f(P.HIGHLIGHT_OPACITY))


def shade(d, opacity=None):
    return '<path d="%s" fill="%s" opacity="%s"/>' % (
        d, P.SHADE, f(P.SHADE_OPACITY if opacity is None else opacity))


def group(items, transform=None, opacity=None, clip=None):
    attrs = ""
    if transform:
        attrs += ' transform="%s"' % transform
    if opacity is not None:
        attrs += ' opacity="%s"' % f(opacity)
    if clip:
        attrs += ' clip-path="url(#%s)"' % clip
    return "<g%s>%s</g>" % (attrs, "".join(items))


def M(x, y):
    return "M%s %s" % (f(x), f(y))


def L(x, y):
    return "L%s %s" % (f(x), f(y))


def Q(cx, cy, x, y):
    return "Q%s %s %s %s" % (f(cx), f(cy), f(x), f(y))


def C(x1, y1, x2, y2, x, y):
    return "C%s %s %s %s %s %s" % (f(x1), f(y1), f(x2), f(y2), f(x), f(y))


def ellipse_d(cx, cy, rx, ry):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))


def rounded_polygon(points, radius):
    """A closed path through the points with every corner softened by a quadratic curve."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        a = _toward(p1, p0, radius)
        b = _toward(p1, p2, radius)
        d.append((L if d else M)(*a))
        d.append(Q(p1[0], p1[1], b[0], b[1]))
    return " ".join(d) + " Z"


def _toward(p, q, dist):
    dx, dy = q[0] - p[0], q[1] - p[1]
    ln = math.hypot(dx, dy) or 1.0
    t = min(dist, ln * 0.5) / ln
    return (p[0] + dx * t, p[1] + dy * t)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_d(cx, cy, r_out, r_in=None, n=5, rot=-90.0, soft=None):
    r_in = r_out * 0.5 if r_in is None else r_in
    return rounded_polygon(star_points(cx, cy, r_out, r_in, n, rot),
                           r_out * 0.16 if soft is None else soft)


def heart_d(cx, cy, s):
    """A heart roughly 2s wide, centred on (cx, cy)."""
    return " ".join([
        M(cx, cy + s * 0.95),
        C(cx - s * 0.3, cy + s * 0.7, cx - s * 1.05, cy + s * 0.25, cx - s * 1.0, cy - s * 0.3),
        C(cx - s * 0.95, cy - s * 0.95, cx - s * 0.2, cy - s * 1.05, cx, cy - s * 0.45),
        C(cx + s * 0.2, cy - s * 1.05, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.3),
        C(cx + s * 1.05, cy + s * 0.25, cx + s * 0.3, cy + s * 0.7, cx, cy + s * 0.95), "Z"])


def cloud_d(cx, cy, w):
    """A puffy cloud about w wide sitting on a flat-ish bottom at cy."""
    h = w * 0.32
    return " ".join([
        M(cx - w * 0.5, cy),
        C(cx - w * 0.62, cy - h * 0.7, cx - w * 0.36, cy - h * 1.05, cx - w * 0.24, cy - h * 0.8),
        C(cx - w * 0.2, cy - h * 1.75, cx + w * 0.14, cy - h * 1.8, cx + w * 0.16, cy - h * 0.95),
        C(cx + w * 0.3, cy - h * 1.35, cx + w * 0.56, cy - h * 0.9, cx + w * 0.5, cy),
        Q(cx, cy + h * 0.28, cx - w * 0.5, cy), "Z"])


def lerp_color(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(round(ca[i] + (cb[i] - ca[i]) * t)) for i in range(3))


class Doc:
    """One SVG document: a canvas size, shared definitions and the drawing in painter's order."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.items = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, *items):
        self.items.extend(items)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("r")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), s))
        return "url(#%s)" % gid

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return cid

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                "<defs>%s</defs>%s</svg>\n" % (self.w, self.h, self.w, self.h,
                                               "".join(self.defs), "".join(self.items)))
