#!/usr/bin/python3
"""Builds the scenery, interface, effect, pencil, bonus, tutorial and map sprites.

Usage: /usr/bin/python3 tools/art/scenery/build.py [--only SUBSTRING] [--svg-dir DIR]

Every sprite is an SVG drawn by the modules beside this file and rendered with rsvg-convert at
twice its display size (200 PNG pixels per world unit). Files are replaced only when their bytes
change, so a second run writes nothing and leaves timestamps alone.
"""
import argparse
import concurrent.futures
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "Resources", "Sprites")

sys.path.insert(0, os.path.join(HERE, ".."))
# Rendering and writing are the art's shared ones, so every generator writes the same way.
from svgkit import render, write_if_changed  # noqa: E402,F401

import backgrounds  # noqa: E402
import effects  # noqa: E402
import ui  # noqa: E402
import props  # noqa: E402

PIXELS_PER_UNIT = 200


def collect():
    sprites = []
    for mod in (backgrounds, ui, props, effects):
        sprites.extend(mod.sprites())
    names = [s["path"] for s in sprites]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit("sprite drawn twice: " + ", ".join(sorted(dup)))
    return sprites


def manifest(sprites):
    entries = []
    for s in sprites:
        doc = s["doc"]
        e = {
            "path": "Sprites/" + s["path"][:-4],
            "file": s["path"],
            "png": [doc.w, doc.h],
            "display": [doc.w // 2, doc.h // 2],
            "world": [round(doc.w / PIXELS_PER_UNIT, 3), round(doc.h / PIXELS_PER_UNIT, 3)],
            "pivot": list(s.get("pivot", (0.5, 0.5))),
            "purpose": s["purpose"],
        }
        if "border" in s:
            e["border"] = s["border"]
        for k in ("slots", "notes"):
            if k in s:
                e[k] = s[k]
        entries.append(e)
    return {
        "about": "Sprites of the scenery, interface, effects, pencils, bonus target, tutorial and "
                 "map. Sizes: png = pixels, display = pixels at 1280x720, world = units at 200 "
                 "pixels per unit. pivot = (x, y) as fractions of the image, origin bottom-left. "
                 "border = 9-slice borders in PNG pixels [left, bottom, right, top]. slots = "
                 "places inside the image for texts and buttons, in display pixels from the "
                 "image centre, y up.",
        "pixelsPerUnit": PIXELS_PER_UNIT,
        "sprites": entries,
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="", help="build only sprites whose path contains this")
    ap.add_argument("--svg-dir", default="", help="also save the SVG sources here")
    args = ap.parse_args()

    sprites = collect()
    todo = [s for s in sprites if args.only in s["path"]]
    if args.svg_dir:
        for s in todo:
            p = os.path.join(args.svg_dir, s["path"][:-4] + ".svg")
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "w") as fh:
                fh.write(s["doc"].text())

    changed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        pngs = pool.map(lambda s: render(s["doc"].text()), todo)
        for s, data in zip(todo, pngs):
            if write_if_changed(os.path.join(SPRITES, s["path"]), data):
                changed.append(s["path"])

    if not args.only:
        text = json.dumps(manifest(sprites), indent=2, ensure_ascii=False) + "\n"
        if write_if_changed(os.path.join(SPRITES, "UI", "manifest.json"), text.encode("utf-8")):
            changed.append("UI/manifest.json")
        for s in sprites:
            for rel, obj in s.get("sidecars", {}).items():
                text = json.dumps(obj, indent=2, ensure_ascii=False) + "\n"
                if write_if_changed(os.path.join(SPRITES, rel), text.encode("utf-8")):
                    changed.append(rel)

    for c in changed:
        print("wrote", c)
    print("%d sprites, %d files changed" % (len(todo), len(changed)))


if __name__ == "__main__":
    main()
