#!/usr/bin/python3
"""Writes assets/scenes/Demo.json: the engine's demo scene, a dressed character on a game
background with the spinning bonus target and the coin badge. The outfit is placed by the slot
geometry in assets/art/characters.json, so the scene follows the art when it is regenerated.

Usage: /usr/bin/python3 tools/scenes/demo_scene.py
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GEOMETRY = os.path.join(ROOT, "assets", "art", "characters.json")
OUT = os.path.join(ROOT, "assets", "scenes", "Demo.json")

CHARACTER = "Character1"
OUTFIT = {"Hair": 2, "Body": 1, "Pants": 1, "Foot": 1, "Face": 1, "Head": 4, "Neck": 3}
CHARACTER_POS = [0.0, -0.35, 0.0]


def sprite_path(file):
    return os.path.splitext(file)[0]


def sprite(name, path, layer, order=0, pos=(0, 0, 0), children=None, extra=None):
    obj = {"name": name, "position": list(pos),
           "components": [{"type": "SpriteRenderer", "sprite": path, "sortingLayerName": layer,
                           "sortingOrder": order}]}
    if extra:
        obj["components"] += extra
    if children:
        obj["children"] = children
    return obj


def main():
    geo = json.load(open(GEOMETRY, encoding="utf-8"))
    ch = geo["characters"][CHARACTER]
    items = []
    for slot, number in OUTFIT.items():
        info = ch["slots"][slot]
        item = next(i for i in info["items"] if i["name"] == f"{slot}_{number}")
        x, y = info["localPosition"]
        items.append(sprite(item["name"], sprite_path(item["file"]), "Character", info["order"], (x, y, 0)))
    scene = {"objects": [
        {"name": "Main Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 3.75}]},
        sprite("Background", "Sprites/Backgrounds/Game_Character1_1", "Background"),
        sprite(CHARACTER, sprite_path(ch["base"]["file"]), "Character", 0, CHARACTER_POS, items),
        sprite("Spinner", "Sprites/Bonus/Target_Base", "Items", 0, (5.0, -2.4, 0), [
            sprite("Wheel", "Sprites/Bonus/Target_Spinner", "Items", 1, (0, 0, 0),
                   extra=[{"type": "DemoSpinner", "degreesPerSecond": 45}])],
            extra=[{"type": "BoxCollider2D", "size": [2.2, 2.2]}, {"type": "DemoDraggable"}]),
        {"name": "Logger",
         "components": [{"type": "DemoLogger", "message": "Demo started", "target": "Spinner"}]},
        {"name": "Canvas",
         "components": [{"type": "Canvas", "renderMode": 0, "uiScaleMode": 1,
                         "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                        {"type": "GraphicRaycaster"}],
         "children": [
             {"name": "CoinBadge",
              "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                              "pivot": [1, 1], "anchoredPosition": [-24, -20], "sizeDelta": [230, 70]},
                             {"type": "UIImage", "sprite": "Sprites/UI/Coin_Badge", "preserveAspect": True}],
              "children": [
                  {"name": "CoinText",
                   "components": [{"type": "RectTransform", "anchorMin": [0.35, 0], "anchorMax": [1, 1],
                                   "sizeDelta": [0, 0]},
                                  {"type": "UIText", "text": "125", "fontSize": 36,
                                   "color": "#4A3B5C", "alignment": 0}]}]}]},
    ]}
    text = json.dumps(scene, indent=2, ensure_ascii=False) + "\n"
    old = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else None
    if old != text:
        tmp = OUT + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, OUT)
        print(f"wrote {os.path.relpath(OUT, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
