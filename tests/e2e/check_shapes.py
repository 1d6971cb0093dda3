#!/usr/bin/env python3
"""Every screen shape: each scene is run offscreen at a landscape shape (4:3, 16:10, 16:9, 19.5:9)
and the dumps it takes (tests/e2e/shapes/*.script) are checked: every interactive rectangle a
child can see (buttons, the panels that take presses and swipes, the bonus target's walk area)
lies wholly on screen, and no two of them overlap. While a modal window is open, only its own
buttons count. Pictures are left in WORKDIR/SHAPE/ to look at.
Usage: check_shapes.py DRESSUP ASSETS WORKDIR SHAPE (e.g. 1024x768)"""
import json, os, shutil, subprocess, sys

binary, assets, work = (os.path.abspath(a) for a in sys.argv[1:4])
shape = sys.argv[4]
W, H = (int(v) for v in shape.split("x"))
HERE = os.path.dirname(os.path.abspath(__file__))
TOLERANCE = 0.5   # pixels: rounding of the layout
# The dumps each run leaves, and what is open in them.
RUNS = {"Map": ["map.json"],
        "Game_Character1": ["strip.json", "drawing.json", "backgrounds.json", "offer.json"],
        "Game_Character2": ["strip.json", "drawing.json", "backgrounds.json", "offer.json"]}
MODALS = ("PanelRewardedVideo_Obj", "PanelLevelCompleted_Obj")
# What a child must see whole on the map, though it takes no press: its counters and a locked
# button's plate and stars. (The top bar of a game scene is one piece of art: its plus button sits
# on the coin pill's end by design.)
SEEN = ("CoinBadge", "LevelLabel", "Plate_", "Star_")


def comp(o, kind):
    return next((c for c in o["components"] if c["type"] == kind), None)


def box(r):
    return (r["x"], r["y"], r["x"] + r["width"], r["y"] + r["height"])


def clip(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def empty(b):
    return b[2] - b[0] <= TOLERANCE or b[3] - b[1] <= TOLERANCE


def world_box(dump, path):
    """The screen rectangle of an object's box collider, through the main camera."""
    cam_obj = dump["Main Camera"]
    cam = comp(cam_obj, "Camera")
    ppu = H / (2 * cam["orthographicSize"])
    o, c = dump[path], comp(dump[path], "BoxCollider2D")
    sx = sy = 1.0
    parts = path.split("/")
    for i in range(1, len(parts) + 1):
        s = dump["/".join(parts[:i])]["scale"]
        sx, sy = sx * s["x"], sy * s["y"]
    cx = o["worldPosition"]["x"] + c["offset"]["x"] * sx - cam_obj["worldPosition"]["x"]
    cy = o["worldPosition"]["y"] + c["offset"]["y"] * sy - cam_obj["worldPosition"]["y"]
    hw, hh = c["size"]["x"] * sx / 2, c["size"]["y"] * sy / 2
    return ((cx - hw) * ppu + W / 2, (cy - hh) * ppu + H / 2, (cx + hw) * ppu + W / 2, (cy + hh) * ppu + H / 2)


def interactive(dump):
    """{path: screen box} of what a child can press now."""
    live = {p: o for p, o in dump.items() if o["activeInHierarchy"]}
    modal = [p for p in live if p.split("/")[-1] in MODALS]
    scrolls = {p: box(comp(o, "RectTransform")["screenRect"]) for p, o in live.items() if comp(o, "ScrollView")}
    out = {}
    for p, o in live.items():
        if modal and not any(p.startswith(m + "/") for m in modal):
            continue
        rt = comp(o, "RectTransform")
        button = comp(o, "UIButton")
        panel_canvas = comp(o, "Canvas") and "/" in p and comp(dump[p.rsplit("/", 1)[0]], "PanelAlign")
        seen = p.startswith(("MapCanvas/", "MapButtons_")) and p.split("/")[-1].startswith(SEEN)
        if rt and ((button and button["enabled"]) or panel_canvas or seen):
            b = box(rt["screenRect"])
            # Inside a scroll view only the part it shows can be pressed.
            for s, sb in scrolls.items():
                if p.startswith(s + "/"):
                    b = clip(b, sb)
            if not empty(b):
                out[p] = b
    if not modal and "BonusArea" in live:
        out["BonusArea"] = world_box(dump, "BonusArea")
    return out


def problems(name, dump):
    out = []
    rects = interactive(dump)
    screen = (0, 0, W, H)
    for p, b in rects.items():
        if empty(clip(b, screen)):
            continue  # a panel slid away: not there to press
        inside = clip(b, screen)
        if any(abs(u - v) > TOLERANCE for u, v in zip(inside, b)):
            out.append(f"{name}: {p} is cut by the screen's edge: {tuple(round(v) for v in b)}")
    seen = [(p, b) for p, b in rects.items() if not empty(clip(b, screen))]
    for i, (p, a) in enumerate(seen):
        for q, b in seen[i + 1:]:
            if p.startswith(q + "/") or q.startswith(p + "/"):
                continue  # a part of a control (a price badge on its button, a button on its panel)
            if not empty(clip(a, b)):
                out.append(f"{name}: {p} and {q} overlap: {tuple(round(v) for v in a)} / {tuple(round(v) for v in b)}")
    return out


def expect(name, dump, needed):
    rects = interactive(dump)
    on = {p.split("/")[-1] for p, b in rects.items() if not empty(clip(b, (0, 0, W, H)))}
    missing = [n for n in needed if n not in on]
    return [f"{name}: not on screen to press: {missing}"] if missing else []


# What each moment must offer a child, so an empty dump cannot pass.
NEEDED = {
    "map.json": ["Play_Character1", "Play_Character2", "Doll_Character1", "Doll_Character2", "CoinBadge",
                 "LevelLabel", "Plate_Character2", "Star_Character2_1", "Star_Character2_2"],
    "strip.json": ["Button_Hair", "Button_Foot", "ButtonMenu", "ButtonAddMoney", "Panel_Hair_Canvas", "BonusArea"],
    "drawing.json": ["Pencil_Red", "Pencil_Pink", "ButtonDrawOK", "ButtonDrawCancel"],
    "backgrounds.json": ["ButtonBackground_1", "ButtonBackground_3", "Backrounds_Canvas"],
    "offer.json": ["ButtonWatchVideo", "ButtonCloseVideo"],
}


def main():
    failed = []
    for scene, dumps in RUNS.items():
        folder = os.path.join(work, shape, scene)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, "data"))
        with open(os.path.join(folder, "data", "prefs.json"), "w") as f:
            json.dump({"ints": {"money": 100}, "texts": {}}, f)
        script = os.path.join(HERE, "shapes", ("Map" if scene == "Map" else "Game") + ".script")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        run = subprocess.run([binary, "--offscreen", "--seed", "5489", "--assets", assets, "--scene", scene, "--screen", shape,
                              "--data-dir", os.path.join(folder, "data"), "--script", script],
                             cwd=folder, capture_output=True, text=True, timeout=600, env=env)
        if run.returncode != 0:
            failed.append(f"{scene}: exit {run.returncode}: {run.stderr[-800:]}")
            continue
        for name in dumps:
            with open(os.path.join(folder, name)) as f:
                dump = {o["path"]: o for o in json.load(f)}
            failed += [f"{scene} " + p for p in problems(name, dump) + expect(name, dump, NEEDED[name])]
    for p in failed:
        print(p)
    print(("FAIL " if failed else "ok   ") + shape)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
