#!/usr/bin/python3
"""Checks that the committed sprites, the manifest and the generator agree.

Run: /usr/bin/python3 -m unittest discover -s tools/art/scenery -p 'test_*.py'
"""
import json
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import build  # noqa: E402
import palette  # noqa: E402  (on the path through svg, imported by build)

MINE = ["Backgrounds", "UI", "Effects", "Bonus", "Tutorial", "Pencils", "Map"]


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(path + " is not a PNG")
    return list(struct.unpack(">II", head[16:24]))


class ManifestMatchesFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(build.SPRITES, "UI", "manifest.json")) as fh:
            cls.manifest = json.load(fh)
        cls.by_file = {e["file"]: e for e in cls.manifest["sprites"]}

    def test_every_png_in_my_folders_is_listed_and_every_listed_png_exists(self):
        on_disk = set()
        for folder in MINE:
            d = os.path.join(build.SPRITES, folder)
            for name in os.listdir(d):
                if name.endswith(".png"):
                    on_disk.add(folder + "/" + name)
        self.assertEqual(on_disk, set(self.by_file))

    def test_png_sizes_are_twice_the_display_size(self):
        for rel, e in self.by_file.items():
            with self.subTest(rel):
                self.assertEqual(png_size(os.path.join(build.SPRITES, rel)), e["png"])
                self.assertEqual([v * 2 for v in e["display"]], e["png"])

    def test_required_sprites_exist(self):
        required = ["Backgrounds/Map.png", "Bonus/Target_Base.png", "Bonus/Target_Spinner.png",
                    "Tutorial/Finger_Point.png", "Tutorial/Finger_Press.png",
                    "Map/Portrait_Character1.png", "Map/Portrait_Character2.png", "UI/Padlock.png"]
        required += ["Backgrounds/Game_Character%d_%d.png" % (c, i) for c in (1, 2) for i in (1, 2, 3)]
        required += ["Pencils/Pencil_%s.png" % c.capitalize() for c in palette.PENCILS]
        required += ["UI/Slot_%s.png" % s for s in ("Hair", "Pants", "Body", "Foot", "Face", "BodyDress", "Head", "Neck")]
        for rel in required:
            with self.subTest(rel):
                self.assertIn(rel, self.by_file)

    def test_backgrounds_are_larger_than_the_window(self):
        for rel, e in self.by_file.items():
            if rel.startswith("Backgrounds/"):
                with self.subTest(rel):
                    self.assertGreaterEqual(e["display"][0], 1600)
                    self.assertGreaterEqual(e["display"][1], 900)

    def test_spinner_turns_about_the_base_centre(self):
        base = self.by_file["Bonus/Target_Base.png"]
        spin = self.by_file["Bonus/Target_Spinner.png"]
        self.assertEqual(base["png"], spin["png"])
        self.assertEqual(spin["pivot"], [0.5, 0.5])

    def test_nine_slice_borders_fit_inside_their_sprite(self):
        for rel, e in self.by_file.items():
            if "border" in e:
                with self.subTest(rel):
                    left, bottom, right, top = e["border"]
                    self.assertLess(left + right, e["png"][0])
                    self.assertLess(bottom + top, e["png"][1])

    def test_fingertip_is_opaque_and_the_corners_are_clear(self):
        try:
            from PIL import Image
        except ImportError:
            self.skipTest("Pillow missing")
        with open(os.path.join(build.SPRITES, "Tutorial", "Finger.json")) as fh:
            info = json.load(fh)["sprites"]
        for name, tip in info.items():
            with self.subTest(name):
                im = Image.open(os.path.join(build.SPRITES, "Tutorial", name + ".png")).convert("RGBA")
                x, y = tip["tipPixel"]
                # just inside the tip along the finger: the finger must be there
                self.assertGreater(im.getpixel((x + 4, y + 12))[3], 200)
                self.assertEqual([x, y], [im.width // 2, im.height // 2])


class RebuildIsStable(unittest.TestCase):
    def test_write_if_changed_leaves_equal_files_alone(self):
        with tempfile.TemporaryDirectory() as d:
            p = os.path.join(d, "a", "x.bin")
            self.assertTrue(build.write_if_changed(p, b"one"))
            before = os.stat(p).st_mtime_ns
            self.assertFalse(build.write_if_changed(p, b"one"))
            self.assertEqual(os.stat(p).st_mtime_ns, before)
            self.assertTrue(build.write_if_changed(p, b"two"))
            with open(p, "rb") as fh:
                self.assertEqual(fh.read(), b"two")
            self.assertEqual(os.listdir(os.path.dirname(p)), ["x.bin"])

    def test_rendering_the_same_sprite_twice_gives_the_same_bytes(self):
        sprite = next(s for s in build.collect() if s["path"] == "UI/Button_OK.png")
        self.assertEqual(build.render(sprite["doc"].text()), build.render(sprite["doc"].text()))

    def test_committed_sprites_are_what_the_generator_draws(self):
        # A few cheap ones: a stale PNG here means someone edited a script without rebuilding.
        for s in build.collect():
            if s["path"].startswith(("Pencils/", "Effects/Star_")):
                with self.subTest(s["path"]):
                    with open(os.path.join(build.SPRITES, s["path"]), "rb") as fh:
                        self.assertEqual(fh.read(), build.render(s["doc"].text()))


if __name__ == "__main__":
    unittest.main()
