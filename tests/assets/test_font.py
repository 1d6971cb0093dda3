"""Checks that the font the game loads can draw every character of its texts.

A character the font lacks is drawn as an empty box, so a child sees a hole in a word.
"""
import os
import re
import struct
import unittest
import xml.etree.ElementTree as ET

ROOT = os.environ.get("DRESSUP_ROOT") or os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
TEXTS = os.path.join(ASSETS, "Resources", "Texts")
BACKEND = os.path.join(ROOT, "src", "platform", "backend", "sdl", "SdlBackend.cpp")
# What the game writes next to the texts: counters, prices, percentages.
BUILT = "0123456789%:+-"
# Letter forms that decide whether a beginning reader recognises a Russian word.
RUSSIAN_ALPHABET = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"


def font_file():
    """The font the back end loads, read from its source so the two cannot drift apart."""
    with open(BACKEND, encoding="utf-8") as f:
        match = re.search(r'kFontFile\s*=\s*"([^"]+)"', f.read())
    if not match:
        raise AssertionError(f"no kFontFile in {BACKEND}")
    return os.path.join(ASSETS, match.group(1))


def tables(data):
    if data[:4] not in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
        raise ValueError("not a TrueType or OpenType font")
    count = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        out[tag.decode("latin-1")] = data[offset:offset + length]
    return out


def mapped_characters(path):
    """Code points with a glyph other than .notdef, from the font's Unicode cmap subtables."""
    with open(path, "rb") as f:
        cmap = tables(f.read())["cmap"]
    count = struct.unpack(">H", cmap[2:4])[0]
    chars = set()
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, encoding) not in ((0, 3), (0, 4), (3, 1), (3, 10)):
            continue
        sub = cmap[offset:]
        fmt = struct.unpack(">H", sub[:2])[0]
        if fmt == 4:
            segments = struct.unpack(">H", sub[6:8])[0] // 2
            ends = struct.unpack(f">{segments}H", sub[14:14 + 2 * segments])
            at = 16 + 2 * segments
            starts = struct.unpack(f">{segments}H", sub[at:at + 2 * segments])
            deltas = struct.unpack(f">{segments}h", sub[at + 2 * segments:at + 4 * segments])
            range_at = at + 4 * segments
            ranges = struct.unpack(f">{segments}H", sub[range_at:range_at + 2 * segments])
            for k in range(segments):
                for c in range(starts[k], ends[k] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[k] == 0:
                        glyph = (c + deltas[k]) & 0xFFFF
                    else:
                        where = range_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                        glyph = struct.unpack(">H", sub[where:where + 2])[0]
                        glyph = (glyph + deltas[k]) & 0xFFFF if glyph else 0
                    if glyph:
                        chars.add(c)
        elif fmt == 12:
            groups = struct.unpack(">I", sub[12:16])[0]
            for k in range(groups):
                start, end, glyph = struct.unpack(">III", sub[16 + 12 * k:28 + 12 * k])
                chars.update(c for c in range(start, end + 1) if glyph + c - start)
    return chars


def text_values(language_file):
    with open(language_file, "rb") as f:
        text = f.read().decode("utf-8")[1:]
    return [e.get("value") for e in ET.fromstring(text).iter("text")]


class FontCoverageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = font_file()
        cls.chars = mapped_characters(cls.path)

    def test_the_font_ships_with_its_licence(self):
        self.assertTrue(os.path.isfile(self.path), self.path)
        folder = os.path.dirname(self.path)
        stem = os.path.basename(self.path).split("-")[0]
        licences = [f for f in os.listdir(folder) if f.startswith(stem) and f.endswith(".txt")]
        self.assertTrue(licences, f"no licence next to {self.path}")
        with open(os.path.join(folder, licences[0]), encoding="utf-8") as f:
            self.assertIn("Open Font License", f.read())

    def test_reader_sees_a_real_font_table(self):
        # The parser itself: plain ASCII letters are in any font; a private-use code point is not.
        for c in "Aaz":
            self.assertIn(ord(c), self.chars)
        self.assertNotIn(0xE9F7, self.chars)

    def test_every_character_of_every_text_has_a_glyph(self):
        files = sorted(f for f in os.listdir(TEXTS) if f.endswith(".xml"))
        self.assertTrue(files)
        for name in files:
            with self.subTest(name):
                used = set("".join(text_values(os.path.join(TEXTS, name))))
                missing = sorted(c for c in used if ord(c) not in self.chars and c not in "\n")
                self.assertEqual(missing, [], f"{name}: characters the font cannot draw")

    def test_numbers_and_the_whole_russian_alphabet_have_glyphs(self):
        missing = sorted(c for c in BUILT + RUSSIAN_ALPHABET if ord(c) not in self.chars)
        self.assertEqual(missing, [])


if __name__ == "__main__":
    unittest.main()
