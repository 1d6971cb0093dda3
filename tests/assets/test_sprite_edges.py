"""Checks that no sprite's drawing is cut by its image border.

A shape that reaches the edge of its PNG loses the outline there: the game shows a coin with a
flat bottom or a padlock standing on a straight cut. Sprites meant to fill or bleed to their
edges are listed below.
"""
import fnmatch
import os
import unittest

from PIL import Image

ROOT = os.environ.get("DRESSUP_ROOT") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "Resources", "Sprites")

VISIBLE = 32       # alpha above this counts as drawn
CLEAR_RING = 1     # pixels along every edge that must stay clear

# Sprites whose drawing reaches the border on purpose.
BLEEDING = [
    "Backgrounds/*",            # full-screen pictures
    "UI/Panel_Side.png",        # 9-slice frames: stretched, their borders are the slice margins
    "UI/Panel_Top.png",
    "UI/Window_Frame.png",
    "UI/ProgressBar_Frame.png",
    "UI/ProgressBar_Fill.png",  # bar fills: cut to the filled amount by the game
    "UI/LoadingBar_Fill.png",
]


def sprite_paths():
    for folder, _, files in os.walk(SPRITES):
        for name in sorted(files):
            if name.lower().endswith(".png"):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, SPRITES).replace(os.sep, "/"), path


def is_bleeding(relative):
    return any(fnmatch.fnmatch(relative, pattern) for pattern in BLEEDING)


def touched_edges(path, ring=CLEAR_RING):
    """Names of the image edges whose outer `ring` pixels hold a visible pixel."""
    img = Image.open(path)
    img.load()
    alpha = img.convert("RGBA").getchannel("A").point(lambda a: 255 if a > VISIBLE else 0)
    w, h = alpha.size
    strips = {"top": (0, 0, w, ring), "bottom": (0, h - ring, w, h),
              "left": (0, 0, ring, h), "right": (w - ring, 0, w, h)}
    return sorted(edge for edge, box in strips.items() if alpha.crop(box).getbbox())


class SpriteEdgeTest(unittest.TestCase):
    def test_the_check_sees_a_cut_drawing(self):
        # The detector itself, on a disc that runs off the bottom and one that fits.
        import tempfile
        from PIL import ImageDraw
        with tempfile.TemporaryDirectory() as tmp:
            cases = [((10, 10, 50, 64), ["bottom"]), ((10, 10, 50, 50), [])]
            for box, expected in cases:
                with self.subTest(box=box):
                    img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
                    ImageDraw.Draw(img).ellipse(box, fill=(255, 200, 0, 255))
                    path = os.path.join(tmp, "disc.png")
                    img.save(path)
                    self.assertEqual(touched_edges(path), expected)

    def test_exceptions_name_existing_sprites(self):
        # A renamed sprite must not leave a stale exception that hides nothing.
        names = [relative for relative, _ in sprite_paths()]
        for pattern in BLEEDING:
            with self.subTest(pattern):
                self.assertTrue(fnmatch.filter(names, pattern))

    def test_no_item_or_interface_sprite_is_cut_by_its_border(self):
        checked = 0
        for relative, path in sprite_paths():
            if is_bleeding(relative):
                continue
            checked += 1
            with self.subTest(relative):
                self.assertEqual(touched_edges(path), [], "drawing reaches the image edge")
        self.assertGreater(checked, 0)


if __name__ == "__main__":
    unittest.main()
