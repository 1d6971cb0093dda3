"""Checks that the clothing items fit their characters' slots, that every sprite is usable, and
that every text the game builds fits its box on the rendered picture in every language.

The game centres each item's sprite on its slot rectangle's centre (assets/art/characters.json),
so an item drawn outside that rectangle, a colourable item whose line art does not match its
picture, or a missing item shows up as clothes floating beside the character or an empty slot.
A text that runs past its box runs over the window art around it.
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from PIL import Image, ImageChops

ROOT = os.environ.get("DRESSUP_ROOT") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "assets", "Resources")
SPRITES = os.path.join(RES, "Sprites")
GEOMETRY = os.path.join(ROOT, "assets", "art", "characters.json")

SLOTS = ["Hair", "Pants", "Body", "Foot", "Face", "BodyDress", "Head", "Neck"]
DEC_TYPE = {"Hair": 0, "Pants": 1, "Body": 2, "Foot": 3, "Face": 4, "BodyDress": 6, "Head": 7,
            "Neck": 8}
COLOURABLE_SLOTS = ["Body", "BodyDress", "Pants", "Head"]
MIN_ITEMS = 5
MIN_COLOURABLE = 3
VISIBLE = 32          # alpha above this counts as a visible pixel
MARGIN = 2            # pixels an item may stray outside its slot rectangle
WHITE_SHARE = 0.30    # share of near-white pixels among the opaque ones of a line-art image
SAME_SHAPE = 0.97     # overlap of visible areas of a picture and its line art
HAIR_COVER = 0.995    # share of the base hair a hairstyle must hide

# Which slot must be drawn above which (a dress over trousers and tops, shoes over trousers, ...).
ABOVE = [("Body", "Pants"), ("BodyDress", "Body"), ("BodyDress", "Pants"), ("Foot", "Pants"),
         ("Neck", "Body"), ("Neck", "BodyDress"), ("Head", "Hair")]
ABOVE_BASE = ["Hair", "Face", "Head"]


# ---------------------------------------------------------------- image measurements

def load(path):
    img = Image.open(path)
    img.load()
    return img.convert("RGBA")


def visible_mask(img):
    return img.getchannel("A").point(lambda a: 255 if a > VISIBLE else 0)


def visible_box(img):
    """Bounding box of the visible pixels, or None for an empty image."""
    return visible_mask(img).getbbox()


def overflow(img, rect):
    """How many pixels the visible part strays outside rect when centred on rect's centre."""
    box = visible_box(img)
    if box is None:
        return 0
    x, y, w, h = rect
    left = x + w / 2.0 - img.width / 2.0
    top = y + h / 2.0 - img.height / 2.0
    x0, y0, x1, y1 = left + box[0], top + box[1], left + box[2], top + box[3]
    return max(0.0, x - x0, y - y0, x1 - (x + w), y1 - (y + h))


def count(mask):
    return mask.histogram()[255]


def white_share(img):
    """Share of near-white pixels among the clearly opaque ones."""
    r, g, b, a = img.split()
    lowest = ImageChops.darker(ImageChops.darker(r, g), b)
    opaque = a.point(lambda v: 255 if v > 200 else 0)
    white = lowest.point(lambda v: 255 if v >= 235 else 0)
    n = count(opaque)
    return count(ImageChops.multiply(opaque, white)) / n if n else 0.0


def dark_share(img):
    r, g, b, a = img.split()
    highest = ImageChops.lighter(ImageChops.lighter(r, g), b)
    opaque = a.point(lambda v: 255 if v > 200 else 0)
    dark = highest.point(lambda v: 255 if v <= 120 else 0)
    n = count(opaque)
    return count(ImageChops.multiply(opaque, dark)) / n if n else 0.0


def shape_overlap(a, b):
    ma, mb = visible_mask(a), visible_mask(b)
    both = count(ImageChops.multiply(ma, mb))
    either = count(ImageChops.lighter(ma, mb))
    return both / either if either else 1.0


def colour_mask(img, hex_colour, tolerance=4):
    """Opaque pixels within `tolerance` of the colour in every channel."""
    rgb = tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    diff = ImageChops.difference(img.convert("RGB"), Image.new("RGB", img.size, rgb))
    r, g, b = diff.split()
    near = ImageChops.lighter(ImageChops.lighter(r, g), b).point(
        lambda v: 255 if v <= tolerance else 0)
    return ImageChops.multiply(near, img.getchannel("A").point(lambda v: 255 if v == 255 else 0))


def covered_share(mask, item, pos):
    """Share of the mask's pixels hidden by the item's opaque pixels when pasted at pos."""
    total = count(mask)
    if not total:
        return 1.0
    layer = Image.new("L", mask.size, 0)
    layer.paste(item.getchannel("A"), pos)
    hidden = ImageChops.multiply(mask, layer.point(lambda v: 255 if v > 200 else 0))
    return count(hidden) / total


def all_sprites():
    for dirpath, _, files in os.walk(SPRITES):
        for fn in sorted(files):
            if fn.lower().endswith(".png"):
                yield os.path.join(dirpath, fn)


# ---------------------------------------------------------------- the measurements themselves

class MeasurementTest(unittest.TestCase):
    """The measurements catch the faults they are meant to catch, on small made-up images."""

    def test_overflow(self):
        cases = [
            # (image size, filled box, slot rect, expected overflow)
            ((20, 10), (0, 0, 20, 10), (100, 100, 20, 10), 0),     # exact fit
            ((40, 10), (0, 0, 40, 10), (100, 100, 20, 10), 10),    # twice too wide
            ((40, 10), (10, 0, 30, 10), (100, 100, 20, 10), 0),    # wide canvas, centred drawing
            ((20, 10), (0, 0, 5, 10), (100, 100, 20, 10), 0),      # drawing off-centre inside
            ((20, 30), (0, 26, 20, 30), (100, 100, 20, 10), 10),   # drawn below the slot
            ((20, 10), None, (100, 100, 20, 10), 0),               # nothing drawn
        ]
        for size, box, rect, expected in cases:
            with self.subTest(size=size, box=box):
                img = Image.new("RGBA", size, (0, 0, 0, 0))
                if box:
                    img.paste((200, 30, 30, 255), box)
                self.assertAlmostEqual(overflow(img, rect), expected)

    def test_faint_pixels_are_not_visible(self):
        img = Image.new("RGBA", (10, 10), (255, 0, 0, VISIBLE))
        self.assertIsNone(visible_box(img))
        img.putpixel((3, 4), (255, 0, 0, VISIBLE + 1))
        self.assertEqual(visible_box(img), (3, 4, 4, 5))

    def test_cover_measure(self):
        base = Image.new("RGBA", (10, 10), (0, 0, 0, 0))
        base.paste((242, 181, 68, 255), (0, 0, 10, 4))      # "hair": top four rows
        base.paste((242, 181, 90, 255), (0, 4, 10, 5))      # a near colour that is not hair
        mask = colour_mask(base, "#F2B544")
        self.assertEqual(count(mask), 40)
        cases = [((10, 10), (0, 0), 1.0), ((10, 2), (0, 0), 0.5), ((10, 4), (0, 6), 0.0)]
        for size, pos, expected in cases:
            with self.subTest(size=size, pos=pos):
                item = Image.new("RGBA", size, (10, 10, 10, 255))
                self.assertAlmostEqual(covered_share(mask, item, pos), expected)

    def test_white_and_shape_measures(self):
        line_art = Image.new("RGBA", (10, 10), (0, 0, 0, 0))
        line_art.paste((255, 255, 255, 255), (0, 0, 10, 8))
        line_art.paste((74, 59, 92, 255), (0, 8, 10, 10))
        self.assertAlmostEqual(white_share(line_art), 0.8)
        self.assertAlmostEqual(dark_share(line_art), 0.2)
        coloured = line_art.copy()
        coloured.paste((240, 84, 92, 255), (0, 0, 10, 8))
        self.assertEqual(white_share(coloured), 0.0)
        self.assertEqual(shape_overlap(line_art, coloured), 1.0)
        half = Image.new("RGBA", (10, 10), (0, 0, 0, 0))
        half.paste((255, 255, 255, 255), (0, 0, 10, 5))
        self.assertAlmostEqual(shape_overlap(line_art, half), 0.5)


# ---------------------------------------------------------------- the real assets

class FitTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(GEOMETRY, encoding="utf-8") as fh:
            cls.geo = json.load(fh)
        cls.chars = cls.geo["characters"]

    def test_both_characters_with_base(self):
        self.assertEqual(sorted(self.chars), ["Character1", "Character2"])
        self.assertIn("_about", self.geo)
        for name, ch in self.chars.items():
            with self.subTest(character=name):
                base = ch["base"]
                self.assertEqual(base["file"], "Sprites/Characters/%s/Base.png" % name)
                img = load(os.path.join(RES, base["file"]))
                self.assertEqual(img.size, (base["width"], base["height"]))
                self.assertEqual(base["pivot"], [0.5, 0.5])

    def test_slots_complete_and_inside_base(self):
        for name, ch in self.chars.items():
            self.assertEqual(sorted(ch["slots"]), sorted(SLOTS), name)
            for slot, s in ch["slots"].items():
                with self.subTest(character=name, slot=slot):
                    self.assertEqual(s["decType"], DEC_TYPE[slot])
                    self.assertGreater(s["width"], 0)
                    self.assertGreater(s["height"], 0)
                    self.assertGreaterEqual(s["x"], 0)
                    self.assertGreaterEqual(s["y"], 0)
                    self.assertLessEqual(s["x"] + s["width"], ch["base"]["width"])
                    self.assertLessEqual(s["y"] + s["height"], ch["base"]["height"])
                    self.assertEqual(s["center"], [s["x"] + s["width"] / 2.0,
                                                   s["y"] + s["height"] / 2.0])
                    ppu = self.geo["pixelsPerUnit"]
                    self.assertAlmostEqual(s["localPosition"][0],
                                           (s["center"][0] - ch["base"]["width"] / 2.0) / ppu, 3)
                    self.assertAlmostEqual(s["localPosition"][1],
                                           (ch["base"]["height"] / 2.0 - s["center"][1]) / ppu, 3)

    def test_drawing_order(self):
        for name, ch in self.chars.items():
            order = {slot: s["order"] for slot, s in ch["slots"].items()}
            for upper, lower in ABOVE:
                with self.subTest(character=name, upper=upper, lower=lower):
                    self.assertGreater(order[upper], order[lower])
            for slot in ABOVE_BASE:
                with self.subTest(character=name, slot=slot):
                    self.assertGreater(order[slot], 0)

    def test_items_listed_present_and_numbered(self):
        for name, ch in self.chars.items():
            for slot, s in ch["slots"].items():
                with self.subTest(character=name, slot=slot):
                    items = s["items"]
                    self.assertGreaterEqual(len(items), MIN_ITEMS)
                    names = ["%s_%d" % (slot, n) for n in range(1, len(items) + 1)]
                    self.assertEqual([it["name"] for it in items], names)
                    folder = os.path.join(SPRITES, "Items", name, slot)
                    for it in items:
                        self.assertEqual(it["file"], "Sprites/Items/%s/%s/%s.png" % (name, slot, it["name"]))
                        self.assertTrue(os.path.isfile(os.path.join(RES, it["file"])), it["file"])
                    expected = set()
                    for it in items:
                        expected.add(os.path.basename(it["file"]))
                        if "editable" in it:
                            expected.add(os.path.basename(it["editable"]))
                    on_disk = {fn for fn in os.listdir(folder) if fn.endswith(".png")}
                    self.assertEqual(on_disk, expected, "unlisted or missing files in " + folder)

    def test_items_fit_their_slot(self):
        for name, ch in self.chars.items():
            for slot, s in ch["slots"].items():
                rect = (s["x"], s["y"], s["width"], s["height"])
                for it in s["items"]:
                    for key in ("file", "editable"):
                        if key not in it:
                            continue
                        with self.subTest(item=it[key]):
                            img = load(os.path.join(RES, it[key]))
                            self.assertEqual(img.size, (s["width"], s["height"]))
                            self.assertLessEqual(overflow(img, rect), MARGIN)
                            self.assertIsNotNone(visible_box(img), "empty item")

    def test_colourable_items(self):
        for name, ch in self.chars.items():
            for slot, s in ch["slots"].items():
                listed = s["colourable"]
                with_art = [it["name"] for it in s["items"] if "editable" in it]
                with self.subTest(character=name, slot=slot):
                    self.assertEqual(listed, with_art)
                    if slot in COLOURABLE_SLOTS:
                        self.assertGreaterEqual(len(listed), MIN_COLOURABLE)
                for it in s["items"]:
                    if "editable" not in it:
                        continue
                    with self.subTest(item=it["editable"]):
                        self.assertEqual(it["editable"], it["file"][:-4] + "_Editable.png")
                        img = load(os.path.join(RES, it["file"]))
                        art = load(os.path.join(RES, it["editable"]))
                        self.assertEqual(art.size, img.size)
                        self.assertGreaterEqual(white_share(art), WHITE_SHARE)
                        self.assertGreater(dark_share(art), 0.01, "line art without its outline")
                        self.assertGreaterEqual(shape_overlap(img, art), SAME_SHAPE)
                        self.assertLess(white_share(img), white_share(art))

    def test_hairstyles_hide_the_base_hair(self):
        for name, ch in self.chars.items():
            base = load(os.path.join(RES, ch["base"]["file"]))
            mask = colour_mask(base, ch["base"]["hair"])
            self.assertGreater(count(mask), 1000, "no base hair found for " + name)
            s = ch["slots"]["Hair"]
            for it in s["items"]:
                with self.subTest(item=it["file"]):
                    img = load(os.path.join(RES, it["file"]))
                    pos = (int(round(s["center"][0] - img.width / 2.0)),
                           int(round(s["center"][1] - img.height / 2.0)))
                    self.assertGreaterEqual(covered_share(mask, img, pos), HAIR_COVER)

    def test_every_sprite_has_visible_pixels(self):
        files = list(all_sprites())
        self.assertTrue(files)
        for path in files:
            with self.subTest(sprite=os.path.relpath(path, SPRITES)):
                self.assertIsNotNone(visible_box(load(path)), "empty sprite")



# ---------------------------------------------------------------- built texts on the picture

BINARY = os.environ.get("DRESSUP_BINARY")
LANGUAGES = ["English", "Russian", "Spanish", "Portuguese"]
TEXT_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fit", "texts.script")
MOMENTS = ["map", "game", "offer", "complete"]
SCREEN = (1280, 720)
# A difference above this is dark ink against the light wells the texts sit on; the softer
# differences a slow machine's picture can show (a scaled copy of a picture drawn while its full
# size is still being made) stay below it.
CHANGED = 150
INSET = 1      # ink must keep this many pixels inside its box: touching the edge is too close
RING = 32      # how far past its box a text's ink is looked for, pixels
DRAWN = 40     # a text under a window's dim shows fainter: any clear change inside its box is its ink


def text_boxes(dump):
    """{path: (left, top, right, bottom) in picture pixels, text} of every shown, non-empty text."""
    out = {}
    for o in dump:
        if not o["activeInHierarchy"]:
            continue
        kinds = {c["type"]: c for c in o["components"]}
        t, r = kinds.get("UIText"), kinds.get("RectTransform")
        if t and r and t.get("enabled", True) and t.get("text"):
            b = r["screenRect"]
            top = SCREEN[1] - (b["y"] + b["height"])
            out[o["path"]] = ((b["x"], top, b["x"] + b["width"], top + b["height"]), t["text"])
    return out


class BuiltTextFitTest(unittest.TestCase):
    """Each moment is rendered in every language from the same start; what differs between two
    languages' pictures is their texts' ink, which must lie inside the texts' boxes."""

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def setUpClass(cls):
        if not BINARY:
            raise unittest.SkipTest("DRESSUP_BINARY names the game that renders the pictures")
        cls.work = tempfile.mkdtemp(prefix="dressup_text_fit_")
        runs = {}
        for lang in LANGUAGES:
            folder = os.path.join(cls.work, lang)
            os.makedirs(os.path.join(folder, "data"))
            # A few coins: the drawing mode's price opens the full offer ("Not enough coins!").
            with open(os.path.join(folder, "data", "prefs.json"), "w") as f:
                json.dump({"ints": {"money": 5}, "texts": {"languageManual": lang}}, f)
            env = dict(os.environ, SDL_AUDIODRIVER="dummy")
            runs[lang] = subprocess.Popen(
                # One seed for every language: only the texts may differ between the pictures.
                [BINARY, "--offscreen", "--seed", "5489", "--assets", os.path.join(ROOT, "assets"), "--scene", "Map",
                 "--screen", "%dx%d" % SCREEN, "--data-dir", "data", "--script", TEXT_SCRIPT],
                cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        cls.shots = {}
        for lang, run in runs.items():
            _, err = run.communicate(timeout=600)
            if run.returncode != 0:
                raise AssertionError(f"{lang}: the text run exited {run.returncode}: {err[-800:]}")
            folder = os.path.join(cls.work, lang)
            cls.shots[lang] = {}
            for m in MOMENTS:
                with open(os.path.join(folder, m + ".json"), encoding="utf-8") as f:
                    dump = json.load(f)
                cls.shots[lang][m] = (load(os.path.join(folder, m + ".png")).convert("RGB"), text_boxes(dump))

    def test_the_built_texts_speak_each_language(self):
        want = {"Map/LevelLabel": "level_Label", "LevelWindow/TextLevel": "level_Label",
                "LevelWindow/TextCoinsCollected": "coins_Collected"}
        import xml.etree.ElementTree as ET
        for lang in LANGUAGES:
            with open(os.path.join(RES, "Texts", lang + ".xml"), "rb") as f:
                t = {e.get("key"): e.get("value") for e in ET.fromstring(f.read().decode("utf-8")[1:]).iter("text")}
            shown = {p: text for m in MOMENTS for p, (_, text) in self.shots[lang][m][1].items()}
            for suffix, key in want.items():
                with self.subTest(lang=lang, text=suffix):
                    found = [text for p, text in shown.items() if p.endswith(suffix.split("/", 1)[1]) and
                             (suffix.startswith("Map/") or ("/" + suffix.split("/")[0] + "/") in "/" + p)]
                    self.assertTrue(found, f"{suffix} not shown")
                    head = t[key].split("{0}")[0]
                    self.assertTrue(all(text.startswith(head) for text in found), (found, t[key]))

    def test_every_built_text_stays_inside_its_box(self):
        for m in MOMENTS:
            for i, lang in enumerate(LANGUAGES):
                other = LANGUAGES[(i + 1) % len(LANGUAGES)]
                (a, boxes_a), (b, boxes_b) = self.shots[lang][m], self.shots[other][m]
                with self.subTest(moment=m, languages=(lang, other)):
                    self.assertEqual(sorted(boxes_a), sorted(boxes_b), "the two runs show different texts")
                    difference = ImageChops.difference(a, b).convert("L")
                    changed = difference.point(lambda v: 255 if v > CHANGED else 0)
                    drawn = difference.point(lambda v: 255 if v > DRAWN else 0)
                    allowed, around = Image.new("L", a.size, 0), Image.new("L", a.size, 0)
                    for path, (box, _) in boxes_a.items():
                        around.paste(255, tuple(int(round(v)) for v in
                                                (box[0] - RING, box[1] - RING, box[2] + RING, box[3] + RING)))
                    for path, (box, _) in boxes_a.items():
                        allowed.paste(255, tuple(int(round(v)) for v in
                                                 (box[0] + INSET, box[1] + INSET, box[2] - INSET, box[3] - INSET)))
                    # Ink that ran past a box lies next to it: what changed around the texts, outside them.
                    stray = ImageChops.subtract(ImageChops.multiply(changed, around), allowed)
                    where = stray.getbbox()
                    if where:
                        near = min(boxes_a, key=lambda p: distance(boxes_a[p][0], where))
                        self.fail(f"ink at {where} is outside every text box; nearest {near} "
                                  f"{tuple(round(v) for v in boxes_a[near][0])}: "
                                  f"{boxes_a[near][1]!r} / {boxes_b[near][1]!r}")
                    # Each text that differs between the languages was drawn, inside its box.
                    for path, (box, text) in boxes_a.items():
                        if text != boxes_b[path][1]:
                            inside = drawn.crop(tuple(int(round(v)) for v in box)).getbbox()
                            self.assertIsNotNone(inside, f"{path} ({text!r}) left no ink in its box")


def distance(box, other):
    dx = max(0, box[0] - other[2], other[0] - box[2])
    dy = max(0, box[1] - other[3], other[1] - box[3])
    return dx + dy


if __name__ == "__main__":
    unittest.main()
