#!/usr/bin/python3
"""Writes the fuzz harnesses' seed corpora (fuzz/corpus/<harness>/): small generated files, plus
one-object scenes cut from the game's own scenes (one per component type) so the scene fuzzer
starts from the fields the game really uses. Run from anywhere; rewrites the generated seeds."""
import io
import json
import os
import struct
import subprocess
import tempfile
import wave

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def put(harness, name, data):
    folder = os.path.join(CORPUS, harness)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def records():
    put("records", "outfit", json.dumps({"list_Clothes": [{"clothName": "Dress_1"}, {"clothName": "Hat_2"}]}, indent=4))
    put("records", "outfit_empty", '{\n    "list_Clothes": []\n}')
    put("records", "colouring", json.dumps({"activeObjName": "ImgEditable", "color": {"r": 1, "g": 0.5, "b": 0.25, "a": 1}}, indent=4))
    put("records", "wrong_types", '{"list_Clothes": [{"clothName": 3}, "x", null], "color": [1, 2]}')
    # Once read as infinity and written as null: the file was lost on its second load.
    put("records", "float_out_of_range", '{"activeObjName": "Img", "color": {"r": 1, "g": 1e39, "b": 0, "a": 1}}')
    put("records", "truncated", '{"list_Clothes": [{"clothName": "Dre')


def prefs():
    put("prefs", "store", json.dumps({"ints": {"money": 120, "level": 3, "Dress_1": 1}, "texts": {"languageManual": "Russian"}}, indent=4, sort_keys=True))
    put("prefs", "empty", "{}")
    put("prefs", "wrong_types", '{"ints": {"money": "500", "level": 3.0, "big": 4294967296}, "texts": {"languageManual": 7}}')
    put("prefs", "not_object", '[1, 2, 3]')


def texts():
    bom = "\ufeff"
    put("texts", "english", bom + '<?xml version="1.0" encoding="utf-8"?>\n<Texts>\n  <text key="loading" value="Loading... " />\n'
        '  <text key="coins" value=" coins!" />\n  <text key="coins" value="twice" />\n</Texts>\n')
    put("texts", "nested", '<Texts><group><text key="a" value="&lt;b&gt;&amp;"/><group><text key="b" value="Загрузка"/></group></group></Texts>')
    put("texts", "missing_value", '<Texts><text key="a"/><text key="b" value="after"/></Texts>')
    put("texts", "wrong_root", '<?xml version="1.0"?><Strings><text key="a" value="b"/></Strings>')
    # Once a stack overflow in the dictionary walk (found by a hand-made input far deeper than this).
    put("texts", "deep_nesting", "<Texts>" + "<g>" * 450 + '<text key="k" value="v"/>' + "</g>" * 450 + "</Texts>")
    put("texts", "cdata", '<Texts><!-- note --><text key="c" value="x"><![CDATA[ignored]]></text></Texts>')


def scenes():
    seen = {}
    for scene in ("Game_Character1", "Map"):
        with open(os.path.join(ROOT, "assets", "scenes", scene + ".json"), encoding="utf-8") as f:
            doc = json.load(f)
        stack = list(doc["objects"])
        while stack:
            obj = stack.pop(0)
            stack.extend(obj.get("children", []))
            for comp in obj.get("components", []):
                kind = comp.get("type")
                if kind in seen:
                    continue
                text = json.dumps({"objects": [{"name": obj.get("name", "Object"), "position": obj.get("position", [0, 0, 0]),
                                               "components": [comp]}]})
                if len(text) <= 4000:
                    seen[kind] = text
    for kind, text in sorted(seen.items()):
        put("scenes", "component_" + kind, text)
    put("scenes", "tree", json.dumps({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
         "children": [{"name": "Panel", "active": False, "rotation": [0, 0, 45], "scale": [2, 2, 1]}]},
        {"name": "Holder", "components": [{"type": "SpriteRenderer", "enabled": False}]}]}))
    put("scenes", "templates", '{"objects": [{"template": "Templates/A", "name": "Copy"}, {"template": "Templates/B"}]}'
        '\n#template\n{"name": "A", "children": [{"template": "Templates/B"}]}'
        '\n#template\n{"name": "B", "components": [{"type": "Camera"}]}')
    put("scenes", "self_template", '{"objects": [{"template": "Templates/A"}]}\n#template\n'
        '{"name": "A", "children": [{"template": "Templates/A"}, {"template": "Templates/A"}]}')
    put("scenes", "not_scene", '{"objects": 3}')


def png(img, **kw):
    out = io.BytesIO()
    img.save(out, format="PNG", **kw)
    return out.getvalue()


def images():
    put("images", "rgba_2x2", png(Image.frombytes("RGBA", (2, 2), bytes(range(16)))))
    put("images", "rgb_3x1", png(Image.frombytes("RGB", (3, 1), bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))))
    pal = Image.new("P", (4, 2))
    pal.putpalette([0, 0, 0, 255, 255, 255, 10, 200, 30])
    pal.putdata([0, 1, 2, 1, 0, 2, 1, 0])
    put("images", "palette_trns", png(pal, transparency=0))
    put("images", "gray16", png(Image.frombytes("I;16", (2, 1), struct.pack("<HH", 0, 65535))))
    put("images", "gray_alpha", png(Image.frombytes("LA", (1, 2), bytes([10, 255, 200, 0]))))
    put("images", "rgb_8x8", png(Image.frombytes("RGB", (8, 8), bytes(range(192)))))


def wav_bytes(channels, width, rate, frames):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        sample = (b"\x80" if width == 1 else b"\x00\x10") * channels
        w.writeframes(sample * frames)
    return out.getvalue()


def sounds():
    put("wav", "mono8", wav_bytes(1, 1, 8000, 16))
    put("wav", "stereo16", wav_bytes(2, 2, 22050, 12))
    put("wav", "header_only", wav_bytes(1, 2, 44100, 0))
    with tempfile.TemporaryDirectory() as tmp:
        for name, channels, rate in (("mono", 1, 8000), ("stereo", 2, 22050)):
            src = os.path.join(tmp, name + ".wav")
            with open(src, "wb") as f:
                f.write(wav_bytes(channels, 2, rate, 400))
            dst = os.path.join(tmp, name + ".ogg")
            subprocess.run(["oggenc", "-Q", "-q", "-1", "-o", dst, src], check=True)
            with open(dst, "rb") as f:
                put("ogg", name, f.read())


def playscripts():
    put("playscripts", "dress", "wait 2\npress Dress_1\ndrag Slot_BodyDress 5\nrelease\nexpect-log \"Saved\"\nquit\n")
    put("playscripts", "buttons", "click ButtonNextLevel\ntap ButtonNextLevel\nkey Q\nkey F11\nwait 3\ndump state.json\n")
    put("playscripts", "quoted", "# a comment\r\nclick \"Button Next\"\r\nexpect-log \"a \\\"quoted\\\" text\"\r\nscreenshot shot.png\r\n")
    put("playscripts", "missing", "press Nobody\ndrag Hidden 1\nrelease\nwait 0\nwait 400\n")
    put("playscripts", "bad", "wait\nfly away\n")


if __name__ == "__main__":
    records()
    prefs()
    texts()
    scenes()
    images()
    sounds()
    playscripts()
