#!/usr/bin/python3
"""Builds the two characters, all their clothing items and the slot geometry.

Usage: /usr/bin/python3 tools/art/characters/build.py [--svg-dir DIR]

Writes assets/Resources/Sprites/Characters/<Character>/Base.png,
assets/Resources/Sprites/Items/<Character>/<Slot>/<Slot>_<n>[_Editable].png and
assets/art/characters.json. Each slot rectangle is the union of the drawn extents of that
slot's items (plus a small margin), and each item is rendered into exactly that rectangle,
so the game can centre every item of a slot on one point. Files are replaced only when their
bytes change: a second run writes nothing.
"""
import argparse
import concurrent.futures
import io
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import svgkit as S  # noqa: E402
import body  # noqa: E402
import items as I  # noqa: E402
import models  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "Resources", "Sprites")
GEOMETRY = os.path.join(ROOT, "assets", "art", "characters.json")
PIXELS_PER_UNIT = 200
MARGIN = 6

ABOUT = (
    "Slot geometry of the dressable characters. Sizes and rectangles are in pixels of the base "
    "PNG (origin top-left, y down); the game shows PNGs at pixelsPerUnit pixels per world unit. "
    "base: the character's base sprite (file relative to assets/Resources, width, height, pivot "
    "as fractions with origin bottom-left; the pivot is the image centre; hair: the colour of the "
    "base hair, which every Hair item covers; eyesClosed: a base-sized picture of the shut "
    "eyes, laid over the base for a blink). slots: one entry per "
    "clothing slot, named as DecType; decType: its number; x, y, width, height: the rectangle "
    "an item of that slot covers on the base image (every item PNG of the slot has exactly this "
    "size); center: the rectangle centre in base pixels; localPosition: that centre in world "
    "units from the base pivot, y up, i.e. where an item's own centre goes; order: drawing "
    "order relative to the base (base = 0, higher is drawn on top, negative behind the base). "
    "items: file (relative to assets/Resources), and for colourable items editable, the "
    "line-art image of the same size whose fillable regions are pure white, to be tinted "
    "(Img = file, ImgEditable = editable). colourable: names of the slot's colourable items. "
    "A BodyDress item replaces the Body and Pants items.")


def item_doc(b, entry, view, editable):
    doc = S.Doc(view[2], view[3], view=view)
    colours = I.editable(entry["colours"]) if editable else entry["colours"]
    doc.add(*entry["draw"](doc, b, colours, **entry["args"]))
    return doc


def alpha_box(png):
    from PIL import Image
    img = Image.open(io.BytesIO(png))
    box = img.getchannel("A").point(lambda a: 255 if a > 0 else 0).getbbox()
    return box, img.size


def slot_rect(boxes, W, H, name):
    x0 = min(bx[0] for bx in boxes) - MARGIN
    y0 = min(bx[1] for bx in boxes) - MARGIN
    x1 = max(bx[2] for bx in boxes) + MARGIN
    y1 = max(bx[3] for bx in boxes) + MARGIN
    for bx in boxes:
        if bx[0] <= 0 or bx[1] <= 0 or bx[2] >= W or bx[3] >= H:
            raise SystemExit("%s: an item reaches the edge of the base canvas" % name)
    x0, y0 = max(0, x0), max(0, y0)
    x1, y1 = min(W, x1), min(H, y1)
    # even sizes keep the centre on a whole pixel, so centring cannot shift an item by half
    if (x1 - x0) % 2:
        x1 += 1 if x1 < W else 0
        x0 -= 1 if (x1 - x0) % 2 and x0 > 0 else 0
    if (y1 - y0) % 2:
        y1 += 1 if y1 < H else 0
        y0 -= 1 if (y1 - y0) % 2 and y0 > 0 else 0
    return (x0, y0, x1 - x0, y1 - y0)


def build(svg_dir=None):
    jobs = []  # (path, svg text)
    geometry = {"_about": ABOUT, "pixelsPerUnit": PIXELS_PER_UNIT, "characters": {}}
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4)
    for name, spec in models.CHARACTERS.items():
        b = body.Body(name, spec)
        base = S.Doc(b.W, b.H)
        base.add(*body.draw_base(base, b))
        jobs.append(("Characters/%s/Base.png" % name, base.text()))
        lids = S.Doc(b.W, b.H)
        lids.add(*body.eyes_closed(b))
        jobs.append(("Characters/%s/Eyes_Closed.png" % name, lids.text()))
        cat = I.catalogue(name)
        full = (0, 0, b.W, b.H)
        extents = {}
        for slot in I.SLOTS:
            docs = [item_doc(b, e, full, False).text() for e in cat[slot]]
            pngs = list(pool.map(S.render, docs))
            extents[slot] = [alpha_box(p)[0] for p in pngs]
        entry = {"base": {"file": "Sprites/Characters/%s/Base.png" % name, "width": b.W,
                          "height": b.H, "pivot": [0.5, 0.5], "hair": b.hair,
                          "eyesClosed": "Sprites/Characters/%s/Eyes_Closed.png" % name}, "slots": {}}
        for slot in I.SLOTS:
            rect = slot_rect(extents[slot], b.W, b.H, "%s %s" % (name, slot))
            x, y, w, h = rect
            cxp, cyp = x + w / 2.0, y + h / 2.0
            slot_entry = {
                "decType": I.DEC_TYPE[slot], "x": x, "y": y, "width": w, "height": h,
                "center": [cxp, cyp],
                "localPosition": [round((cxp - b.W / 2.0) / PIXELS_PER_UNIT, 4),
                                  round((b.H / 2.0 - cyp) / PIXELS_PER_UNIT, 4)],
                "order": I.SLOT_ORDER[slot], "items": [], "colourable": []}
            for n, e in enumerate(cat[slot], 1):
                item_name = "%s_%d" % (slot, n)
                rel = "Items/%s/%s/%s" % (name, slot, item_name)
                rec = {"name": item_name, "file": "Sprites/%s.png" % rel}
                jobs.append((rel + ".png", item_doc(b, e, rect, False).text()))
                if e["colourable"]:
                    rec["editable"] = "Sprites/%s_Editable.png" % rel
                    slot_entry["colourable"].append(item_name)
                    jobs.append((rel + "_Editable.png", item_doc(b, e, rect, True).text()))
                slot_entry["items"].append(rec)
            entry["slots"][slot] = slot_entry
        geometry["characters"][name] = entry

    if svg_dir:
        for rel, text in jobs:
            p = os.path.join(svg_dir, rel[:-4] + ".svg")
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "w") as fh:
                fh.write(text)

    changed = []
    for (rel, _), data in zip(jobs, pool.map(lambda j: S.render(j[1]), jobs)):
        if S.write_if_changed(os.path.join(SPRITES, rel), data):
            changed.append(rel)
    pool.shutdown()
    expected = {rel for rel, _ in jobs}
    stale = []
    for sub in ("Characters", "Items"):
        top = os.path.join(SPRITES, sub)
        for dirpath, _, files in os.walk(top):
            for fn in files:
                rel = os.path.relpath(os.path.join(dirpath, fn), SPRITES).replace(os.sep, "/")
                if fn.endswith(".png") and rel not in expected:
                    stale.append(rel)
    for rel in stale:
        os.unlink(os.path.join(SPRITES, rel))
    text = json.dumps(geometry, indent=2, ensure_ascii=False) + "\n"
    if S.write_if_changed(GEOMETRY, text):
        changed.append("assets/art/characters.json")
    return len(jobs), changed, stale


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--svg-dir", default="", help="also save the SVG sources here")
    args = ap.parse_args()
    total, changed, stale = build(args.svg_dir or None)
    print("characters: %d sprites, %d rewritten, %d stale removed" % (total, len(changed), len(stale)))


if __name__ == "__main__":
    main()
