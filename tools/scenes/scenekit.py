"""Small builders for scene and template files: objects, components, interface rectangles.

Scene files are trees of objects ({"name", "position", "components", "children", ...}); a
component is {"type": ..., fields...}. References to objects of the same file are object paths
("Root/Child"), references to resources are resource paths without extension.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESOURCES = os.path.join(ROOT, "assets", "Resources")
SCENES = os.path.join(ROOT, "assets", "scenes")


def obj(name, pos=None, comps=None, children=None, active=True, scale=None, rotation=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    if rotation is not None:
        o["rotation"] = rotation
    o["components"] = list(comps or [])
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    for k, v in fields.items():
        c[k] = v
    return c


def sprite(path, layer="Default", order=0, enabled=True, **extra):
    c = comp("SpriteRenderer", sprite=path, sortingLayerName=layer, sortingOrder=order, **extra)
    if not enabled:
        c["enabled"] = False
    return c


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                pivot=list(pivot), anchoredPosition=[round(pos[0], 4), round(pos[1], 4)],
                sizeDelta=[round(size[0], 4), round(size[1], 4)])


def image(path=None, color=None, raycast=True, preserve=True, **extra):
    c = comp("UIImage", raycastTarget=raycast, preserveAspect=preserve, **extra)
    if path:
        c["sprite"] = path
    if color:
        c["color"] = color
    return c


def text(value, size, color="#4A3B5C", align=0, raycast=False):
    return comp("UIText", text=value, fontSize=size, color=color, alignment=align, raycastTarget=raycast)


def write_json(path, data):
    """Writes only when the text changes, through a temporary file, so regeneration is quiet."""
    text_out = json.dumps(data, indent=2, ensure_ascii=False) + "\n"
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old == text_out:
        return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text_out)
    os.replace(tmp, path)
    print(f"wrote {os.path.relpath(path, ROOT)}")
    return True


def sprite_path(file):
    return os.path.splitext(file)[0]
