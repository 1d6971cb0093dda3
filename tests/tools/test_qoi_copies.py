"""qoi_copies writes a QOI copy beside each PNG, leaves current copies alone, redoes stale ones
and reports a PNG it cannot read without leaving a copy of it behind."""
import os
import subprocess
import tempfile
import unittest

from PIL import Image

TOOL = os.environ.get("QOI_COPIES", "")


def qoi_pixels(path):
    """An independent QOI reader (the format's four-byte ops), to check the tool's output."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"qoif" and data[-8:] == b"\0" * 7 + b"\1", path
    w, h = int.from_bytes(data[4:8], "big"), int.from_bytes(data[8:12], "big")
    px, index, out, p = [0, 0, 0, 255], [[0, 0, 0, 0]] * 64, [], 14
    while len(out) < w * h:
        op = data[p]
        p += 1
        if op == 0xFE:
            px = list(data[p:p + 3]) + [px[3]]
            p += 3
        elif op == 0xFF:
            px = list(data[p:p + 4])
            p += 4
        elif op >> 6 == 0:
            px = list(index[op])
        elif op >> 6 == 1:
            px = [(px[0] + ((op >> 4) & 3) - 2) % 256, (px[1] + ((op >> 2) & 3) - 2) % 256,
                  (px[2] + (op & 3) - 2) % 256, px[3]]
        elif op >> 6 == 2:
            nxt, g = data[p], (op & 0x3F) - 32
            p += 1
            px = [(px[0] + g - 8 + (nxt >> 4)) % 256, (px[1] + g) % 256, (px[2] + g - 8 + (nxt & 15)) % 256, px[3]]
        else:
            out += [tuple(px)] * ((op & 0x3F) + 1)
            continue
        index = index[:]
        index[(px[0] * 3 + px[1] * 5 + px[2] * 7 + px[3] * 11) % 64] = list(px)
        out.append(tuple(px))
    assert p == len(data) - 8, f"{path}: {len(data) - 8 - p} bytes left over"
    return (w, h), out[:w * h]


@unittest.skipUnless(TOOL, "QOI_COPIES names the built tool")
class QoiCopies(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        os.makedirs(os.path.join(self.root, "deep", "er"))
        # A gradient with clear and half-clear parts; a palette picture with transparency.
        grad = Image.new("RGBA", (67, 5))
        grad.putdata([(x * 3, y * 40, (x * y) % 256, 0 if x < 3 else (255 if x > 40 else 128))
                      for y in range(5) for x in range(67)])
        pal = Image.new("P", (9, 4))
        pal.putpalette([10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120])
        pal.putdata([(x + y) % 4 for y in range(4) for x in range(9)])
        self.pngs = {"grad.png": grad, "deep/er/pal.png": pal}
        grad.save(os.path.join(self.root, "grad.png"))
        pal.save(os.path.join(self.root, "deep/er/pal.png"), transparency=bytes([255, 128, 0, 255]))

    def tearDown(self):
        self.dir.cleanup()

    def run_tool(self):
        return subprocess.run([TOOL, self.root], capture_output=True, text=True, timeout=60)

    def test_copies_hold_the_png_pixels_and_only_stale_ones_are_redone(self):
        r = self.run_tool()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("2 written, 0 already current, 0 failed", r.stdout)
        for rel in self.pngs:
            png = Image.open(os.path.join(self.root, rel)).convert("RGBA")
            size, pixels = qoi_pixels(os.path.join(self.root, rel[:-4] + ".qoi"))
            self.assertEqual(size, png.size, rel)
            self.assertEqual(pixels, list(png.getdata()), rel)

        self.assertIn("0 written, 2 already current", self.run_tool().stdout)
        grad = os.path.join(self.root, "grad.png")
        later = os.stat(os.path.join(self.root, "grad.qoi")).st_mtime + 5
        os.utime(grad, (later, later))
        self.assertIn("1 written, 1 already current", self.run_tool().stdout)

    def test_an_unreadable_png_fails_the_run_and_gets_no_copy(self):
        with open(os.path.join(self.root, "broken.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + b"\0" * 20)
        r = self.run_tool()
        self.assertEqual(r.returncode, 1)
        self.assertIn("broken.png", r.stderr)
        self.assertIn("2 written, 0 already current, 1 failed", r.stdout)
        left = sorted(f for _, _, fs in os.walk(self.root) for f in fs if "broken" in f)
        self.assertEqual(left, ["broken.png"])


if __name__ == "__main__":
    unittest.main()
