"""Small SVG toolkit for the art generators: shapes in the house style, documents, rendering.

Coordinates are PNG pixels (the game shows PNGs at half size), so the palette's outline weight
means the same on every sprite. Numbers are printed with fixed precision so a document, and the
PNG rendered from it, is byte-identical from run to run.
"""
import io
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette as P  # noqa: E402

OUT = P.OUTLINE
OW = P.OUTLINE_WIDTH


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- path pieces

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


def rect_d(x, y, w, h, r=0.0):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    if r == 0:
        return "%s h%s v%s h%s Z" % (M(x, y), f(w), f(h), f(-w))
    return " ".join([M(x + r, y), L(x + w - r, y), Q(x + w, y, x + w, y + r), L(x + w, y + h - r),
                     Q(x + w, y + h, x + w - r, y + h), L(x + r, y + h), Q(x, y + h, x, y + h - r),
                     L(x, y + r), Q(x, y, x + r, y), "Z"])


def _toward(p, q, dist):
    dx, dy = q[0] - p[0], q[1] - p[1]
    ln = math.hypot(dx, dy) or 1.0
    t = min(dist, ln * 0.5) / ln
    return (p[0] + dx * t, p[1] + dy * t)


def rounded_polygon(points, radius):
    """A closed path through the points, every corner softened by a quadratic curve.

    radius may be one number or one per point."""
    n = len(points)
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * n
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        a = _toward(p1, p0, radii[i])
        b = _toward(p1, p2, radii[i])
        d.append((L if d else M)(*a))
        d.append(Q(p1[0], p1[1], b[0], b[1]))
    return " ".join(d) + " Z"


def capsule_d(x1, y1, x2, y2, r1, r2=None):
    """A limb: a tube from (x1, y1) to (x2, y2) with round ends of radius r1 and r2."""
    r2 = r1 if r2 is None else r2
    a = math.atan2(y2 - y1, x2 - x1)
    nx, ny = -math.sin(a), math.cos(a)
    p1 = (x1 + nx * r1, y1 + ny * r1)
    p2 = (x2 + nx * r2, y2 + ny * r2)
    p3 = (x2 - nx * r2, y2 - ny * r2)
    p4 = (x1 - nx * r1, y1 - ny * r1)
    return " ".join([
        M(*p1), L(*p2),
        "A%s %s 0 0 0 %s %s" % (f(r2), f(r2), f(p3[0]), f(p3[1])),
        L(*p4),
        "A%s %s 0 0 0 %s %s" % (f(r1), f(r1), f(p1[0]), f(p1[1])), "Z"])


def tube_d(x1, y1, x2, y2, r1, r2=None, round1=0.0, round2=0.0):
    """A limb piece with flat ends (a sleeve, a trouser leg): corners softened by round1/2."""
    r2 = r1 if r2 is None else r2
    a = math.atan2(y2 - y1, x2 - x1)
    nx, ny = -math.sin(a), math.cos(a)
    pts = [(x1 + nx * r1, y1 + ny * r1), (x2 + nx * r2, y2 + ny * r2),
           (x2 - nx * r2, y2 - ny * r2), (x1 - nx * r1, y1 - ny * r1)]
    return rounded_polygon(pts, [round1, round2, round2, round1])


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
    """A heart about 2s wide centred on (cx, cy)."""
    return " ".join([
        M(cx, cy + s * 0.95),
        C(cx - s * 0.3, cy + s * 0.7, cx - s * 1.05, cy + s * 0.25, cx - s * 1.0, cy - s * 0.3),
        C(cx - s * 0.95, cy - s * 0.95, cx - s * 0.2, cy - s * 1.05, cx, cy - s * 0.45),
        C(cx + s * 0.2, cy - s * 1.05, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.3),
        C(cx + s * 1.05, cy + s * 0.25, cx + s * 0.3, cy + s * 0.7, cx, cy + s * 0.95), "Z"])


def flower_d(cx, cy, r, petals=5, rot=-90.0):
    """Round petals around a centre, as one path."""
    parts = []
    for i in range(petals):
        a = math.radians(rot + i * 360.0 / petals)
        parts.append(ellipse_d(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55,
                               r * 0.45, r * 0.45))
    return " ".join(parts)


# ---------------------------------------------------------------- styled elements

def style(fill, stroke=True, width=OW, opacity=None, extra=""):
    s = 'fill="%s"' % fill
    if stroke:
        s += (' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
              % (OUT, f(width)))
    else:
        s += ' stroke="none"'
    if opacity is not None:
        s += ' opacity="%s"' % f(opacity)
    if extra:
        s += " " + extra
    return s


def line_style(color=OUT, width=OW, opacity=None):
    s = ('fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
         'stroke-linecap="round"' % (color, f(width)))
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


def highlight(d, opacity=None):
    return '<path d="%s" fill="%s" opacity="%s"/>' % (
        d, P.HIGHLIGHT, f(P.HIGHLIGHT_OPACITY if opacity is None else opacity))


def shade(d, opacity=None):
    return '<path d="%s" fill="%s" opacity="%s"/>' % (
        d, P.SHADE, f(P.SHADE_OPACITY if opacity is None else opacity))


def union(ds, fill, width=OW):
    """Several shapes drawn as one: only the outline of their union shows.

    The outline pass strokes at twice the weight; the fill pass then covers the inner half and
    every seam, leaving the standard weight outside."""
    return ([path(d, fill, width=width * 2) for d in ds]
            + [path(d, fill, stroke=False) for d in ds])


def group(items, transform=None, opacity=None, clip=None, mask=None):
    attrs = ""
    if transform:
        attrs += ' transform="%s"' % transform
    if opacity is not None:
        attrs += ' opacity="%s"' % f(opacity)
    if clip:
        attrs += ' clip-path="url(#%s)"' % clip
    if mask:
        attrs += ' mask="url(#%s)"' % mask
    return "<g%s>%s</g>" % (attrs, "".join(items))


def lerp_color(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(round(ca[i] + (cb[i] - ca[i]) * t)) for i in range(3))


class Doc:
    """One SVG document: a canvas, shared definitions and the drawing in painter's order.

    view = (x, y, w, h) draws a window of a larger drawing, e.g. a clothing slot cut out of
    the character's coordinate space."""

    def __init__(self, w, h, view=None):
        self.w, self.h = int(w), int(h)
        self.view = view or (0, 0, self.w, self.h)
        self.defs = []
        self.items = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, *items):
        self.items.extend(items)

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return cid

    def mask(self, keep, cut=()):
        """A mask showing the `keep` path strings minus the `cut` path strings."""
        mid = self.uid("m")
        vx, vy, vw, vh = self.view
        body = '<rect x="%s" y="%s" width="%s" height="%s" fill="black"/>' % (
            f(vx - 10), f(vy - 10), f(vw + 20), f(vh + 20))
        body += "".join('<path d="%s" fill="white"/>' % d for d in keep)
        body += "".join('<path d="%s" fill="black"/>' % d for d in cut)
        self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="%s" y="%s" width="%s" '
                         'height="%s">%s</mask>' % (mid, f(vx - 10), f(vy - 10), f(vw + 20),
                                                    f(vh + 20), body))
        return mid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s'
                         '</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), s))
        return "url(#%s)" % gid

    def text(self):
        vx, vy, vw, vh = self.view
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="%s %s %s %s"><defs>%s</defs>%s</svg>\n'
                % (self.w, self.h, f(vx), f(vy), f(vw), f(vh), "".join(self.defs),
                   "".join(self.items)))


# ---------------------------------------------------------------- rendering and writing

def render(svg_text):
    """SVG text to PNG bytes with rsvg-convert, re-encoded compactly when Pillow is there."""
    res = subprocess.run(["rsvg-convert", "--format=png"], input=svg_text.encode("utf-8"),
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if res.returncode != 0:
        raise RuntimeError("rsvg-convert failed: " + res.stderr.decode("utf-8", "replace"))
    return recompress(res.stdout)


def recompress(png):
    try:
        from PIL import Image
    except ImportError:
        return png
    img = Image.open(io.BytesIO(png))
    img.load()
    out = io.BytesIO()
    img.save(out, format="PNG", optimize=True)
    data = out.getvalue()
    return data if len(data) < len(png) else png


def write_if_changed(path, data):
    """Writes through a temporary file and a rename; returns whether the bytes changed."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    try:
        with open(path, "rb") as fh:
            if fh.read() == data:
                return False
    except FileNotFoundError:
        pass
    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    try:
        with os.fdopen(fd, "wb") as fh:
            fh.write(data)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise
    return True
