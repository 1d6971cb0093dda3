#!/usr/bin/python3
"""Builds the scenery, interface, effect, pencil, bonus, tutorial and map sprites.

Usage: /usr/bin/python3 tools/art/scenery/build.py [--only SUBSTRING] [--svg-dir DIR]

Every sprite is an SVG drawn by the modules beside this file and rendered with rsvg-convert at
twice its display size (200 PNG pixels per world unit). Files are replaced only when their bytes
change, so a second run writes nothing and leaves timestamps alone.
"""
import argparse
import concurrent.futures
import io
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "Resources", "Sprites")

import backgrounds  # noqa: E402
import effects  # noqa: E402
import ui  # noqa: E402
import props  # noqa: E402

PIXELS_PER_UNIT = 200


def write_if_changed(path, data):
    """Writes through a temporary file and a rename; returns whether anything changed."""
    try:
        with open(path, "rb") as fh:
            if fh.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".tmp-")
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


def render(svg_text):
    res = subprocess.run(["rsvg-convert", "--format=png"], input=svg_text.encode("utf-8"),
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if res.returncode != 0:
        raise RuntimeError("rsvg-convert failed: " + res.stderr.decode("utf-8", "replace"))
    return recompress(res.stdout)


def recompress(png):
    """Re-encodes with maximum compression when Pillow is there; flat art shrinks a lot."""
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
