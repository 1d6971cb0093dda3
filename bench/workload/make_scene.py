#!/usr/bin/python3
"""Writes assets/scenes/Workload.json, the benchmark's scene, from the workload's layout.

The workload's coordinates are screen pixels (x right, y down); the world's y runs up, so an
object at workload (x, y) stands at world (x, 720 - y). The camera at (640, 360) with a half
height of 360 then shows the 1280x720 screen at one unit per pixel: item row 0 at the top, the
bonus sprite at the upper right, as every other implementation draws them.
Usage: /usr/bin/python3 make_scene.py  (rewrites the file beside this script)
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


SCREEN_H = 720


def obj(name, x, y, components, scale=None):
    """An object at workload pixel (x, y)."""
    o = {"name": name, "position": [x, SCREEN_H - y, 0]}
    if scale is not None:
        o["scale"] = [scale, scale, 1]
    o["components"] = components
    return o


def sprite(path, layer, colour=None):
    r = {"type": "SpriteRenderer", "sprite": path, "sortingLayerName": layer}
    if colour:
        r["color"] = colour
    return r


def main():
    items = [f"Item_{i:02d}" for i in range(64)]
    slots = [f"Slot_{k}" for k in range(8)]
    objects = [
        {"name": "Main Camera", "position": [640, 360, -10],
         "components": [{"type": "Camera", "orthographicSize": 360, "backgroundColor": "#000000"}]},
        # The director is made first, so its pick, drag and release run before the items glide.
        {"name": "Director", "components": [
            {"type": "WorkloadDirector", "effects": "Effects", "items": items, "slots": slots,
             "sounds": [f"Bench/sfx/sfx_{i:02d}" for i in range(20)]}]},
        {"name": "Effects", "components": [{"type": "AudioSource", "playOnAwake": False}]},
        {"name": "Music", "components": [
            # Started by the benchmark once its assets are loaded (decoded first, or streamed).
            {"type": "AudioSource", "clip": "Bench/music/music", "loop": True, "playOnAwake": False}]},
        obj("Background", 640, 360, [
            sprite("Bench/bg/bg_0", "Background"),
            {"type": "WorkloadBackground", "framesEach": 400,
             "backgrounds": ["Bench/bg/bg_0", "Bench/bg/bg_1", "Bench/bg/bg_2"]}]),
        obj("Character", 640, 360, [sprite("Bench/character", "Character")], scale=0.625),
    ]
    for k in range(8):
        objects.append(obj(slots[k], 540 + (k % 2) * 200, 110 + (k // 2) * 166, [
            sprite("Workload/slot_outline", "Slots"),
            {"type": "BoxCollider2D", "size": [128, 128]},
            {"type": "WorkloadSlot", "index": k}]))
    for i in range(64):
        objects.append(obj(items[i], 40 + (i % 8) * 52, 60 + (i // 8) * 84, [
            sprite(f"Bench/items/item_{i:02d}", "Items"),
            {"type": "BoxCollider2D", "size": [256, 256]},
            {"type": "WorkloadItem", "index": i}], scale=0.25))
    objects.append(obj("Bonus", 1150, 130, [
        sprite("Bench/items/item_63", "Bonus"),
        # Clockwise on the screen, as a y-down angle turns.
        {"type": "WorkloadSpinner", "degreesPerFrame": -1.5}], scale=0.5))
    path = os.path.join(HERE, "assets", "scenes", "Workload.json")
    with open(path, "w") as f:
        f.write('{\n  "objects": [\n')
        f.write(",\n".join("    " + json.dumps(o) for o in objects))
        f.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
