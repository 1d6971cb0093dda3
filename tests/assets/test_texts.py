"""Checks of the four language assets, read the way the game reads them."""
import os
import re
import unittest
import json
import xml.etree.ElementTree as ET

from PIL import ImageFont

ROOT = os.environ.get("DRESSUP_ROOT") or os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
TEXTS = os.path.join(ROOT, "assets", "Resources", "Texts")
SCENES = os.path.join(ROOT, "assets", "scenes")
FONT = os.path.join(ROOT, "assets", "fonts", "Andika-Bold.ttf")
LANGUAGES = ["English", "Russian", "Spanish", "Portuguese"]
REQUIRED = ["loading", "need_Level", "Notenoughcoins", "WatchvideoADtoget", "coins",
            "coins_one", "coins_few", "coins_many", "level_Label", "coins_Collected"]
# Texts the game fills with a number at "{0}".
NUMBERED = ["level_Label", "coins_Collected"]
# Offers are three times a price, and 0 once everything is bought; 21 and 1002 catch Russian
# agreement (21 монета, 1002 монеты) if a wording ever puts the noun right after the number.
OFFERS = [0, 3, 21, 30, 45, 1002]


def coins_key(language, n):
    """The key of the words after a number of coins, as the offer text must choose it."""
    if language == "Russian":
        if n % 10 == 1 and n % 100 != 11:
            return "coins_one"
        if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14:
            return "coins_few"
        return "coins_many"
    return "coins_one" if n == 1 else "coins_many"


# What a child reads after "... get " / "... получи ": the number and the agreeing noun.
AGREEMENT = {
    "English": {1: "1 coin!", 2: "2 coins!", 0: "0 coins!", 21: "21 coins!"},
    "Spanish": {1: "1 moneda!", 3: "3 monedas!", 0: "0 monedas!", 21: "21 monedas!"},
    "Portuguese": {1: "1 moeda!", 3: "3 moedas!", 0: "0 moedas!", 21: "21 moedas!"},
    "Russian": {1: "1 монетку!", 2: "2 монетки!", 4: "4 монетки!", 5: "5 монеток!", 0: "0 монеток!",
                11: "11 монеток!", 12: "12 монеток!", 14: "14 монеток!", 21: "21 монетку!",
                22: "22 монетки!", 111: "111 монеток!", 1002: "1002 монетки!"},
}


def load(language):
    """(raw bytes, list of (key, value)) with the first character skipped, as the game does."""
    with open(os.path.join(TEXTS, language + ".xml"), "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8")[1:]
    root = ET.fromstring(text)
    entries = [(e.get("key"), e.get("value")) for e in root.iter("text")]
    return raw, root, entries


class TextAssetTest(unittest.TestCase):
    def setUp(self):
        self.assets = {lang: load(lang) for lang in LANGUAGES}

    def test_starts_with_byte_order_mark(self):
        for lang, (raw, _, _) in self.assets.items():
            with self.subTest(lang):
                self.assertTrue(raw.startswith(b"\xef\xbb\xbf"), "the game drops the first character")

    def test_document_element_is_texts(self):
        for lang, (_, root, entries) in self.assets.items():
            with self.subTest(lang):
                self.assertEqual(root.tag, "Texts")
                self.assertTrue(entries)

    def test_entries_have_key_and_value_and_no_duplicates(self):
        for lang, (_, _, entries) in self.assets.items():
            with self.subTest(lang):
                for key, value in entries:
                    self.assertTrue(key, f"entry without key (value {value!r})")
                    self.assertTrue(value and value.strip(), f"empty value for {key!r}")
                    self.assertNotRegex(value, "[\n\r\t]", f"{key!r}: layout characters in value")
                keys = [k for k, _ in entries]
                duplicates = sorted({k for k in keys if keys.count(k) > 1})
                self.assertEqual(duplicates, [])

    def test_all_languages_hold_the_same_keys_including_the_required_ones(self):
        english = {k for k, _ in self.assets["English"][2]}
        for key in REQUIRED:
            self.assertIn(key, english)
        for lang, (_, _, entries) in self.assets.items():
            with self.subTest(lang):
                self.assertEqual({k for k, _ in entries}, english)

    def test_texts_built_by_the_game_read_cleanly(self):
        for lang, (_, _, entries) in self.assets.items():
            t = dict(entries)
            built = {
                "loading caption": t["loading"] + "50" + "%",
                "map level": t["need_Level"] + " " + "2",
                "level label": t["level_Label"].replace("{0}", "3"),
                "coins collected": t["coins_Collected"].replace("{0}", "45"),
            }
            for n in OFFERS:
                coins = t[coins_key(lang, n)]
                built[f"offer {n}"] = t["Notenoughcoins"] + "\n" + t["WatchvideoADtoget"] + str(n) + coins
                built[f"add coins {n}"] = t["WatchvideoADtoget"] + str(n) + coins
                built[f"plain plural {n}"] = t["WatchvideoADtoget"] + str(n) + t["coins"]
            for name, text in built.items():
                with self.subTest(lang=lang, text=name):
                    for line in text.split("\n"):
                        self.assertEqual(line, line.strip(), f"stray blank at an edge: {line!r}")
                        self.assertNotIn("  ", line)
                    number = re.search(r"\d+", text)
                    before, after = text[:number.start()], text[number.end():]
                    # The number must not be glued to a word on either side.
                    self.assertRegex(before, r"(^|\s|:)$")
                    self.assertRegex(after, r"^(\s|[%!.]|$)")

    def test_numbered_texts_hold_one_place_for_the_number(self):
        for lang, (_, _, entries) in self.assets.items():
            t = dict(entries)
            for key in NUMBERED:
                with self.subTest(lang=lang, key=key):
                    self.assertEqual(t[key].count("{0}"), 1, t[key])

    def test_the_noun_after_the_number_agrees_with_it(self):
        for lang, cases in AGREEMENT.items():
            t = dict(self.assets[lang][2])
            for n, expected in cases.items():
                with self.subTest(lang=lang, n=n):
                    words = t[coins_key(lang, n)]
                    # A no-break space keeps the number and its noun on one line when the offer wraps.
                    self.assertTrue(words.startswith("\u00a0"), repr(words))
                    self.assertEqual((str(n) + words).replace("\u00a0", " "), expected)
            with self.subTest(lang=lang, form="coins"):
                # The plain key stays the plural that fits most numbers, for code that has no rule.
                self.assertEqual(t["coins"], t["coins_many"])


def text_box(scene, name):
    """(width, height, font size) of the named text object of a scene file."""
    with open(os.path.join(SCENES, scene + ".json"), encoding="utf-8") as f:
        todo = list(json.load(f)["objects"])
    while todo:
        o = todo.pop()
        if o["name"] == name:
            comps = {c["type"]: c for c in o["components"]}
            w, h = comps["RectTransform"]["sizeDelta"]
            return w, h, comps["UIText"]["fontSize"]
        todo.extend(o.get("children", []))
    raise KeyError(f"{name} in {scene}")


def wrap(text, font, width):
    """The lines the text is drawn in: broken at spaces as the game's text drawing wraps."""
    lines = []
    for paragraph in text.split("\n"):
        line = ""
        for word in paragraph.split(" "):
            longer = line + " " + word if line else word
            if line and font.getlength(longer) > width:
                lines.append(line)
                line = word
            else:
                line = longer
        lines.append(line)
    return lines


class TextFitTest(unittest.TestCase):
    """The texts the game builds stay inside the art drawn around them, in every language."""

    def fits(self, text, box, max_lines, max_width=None):
        width, _, size = box
        font = ImageFont.truetype(FONT, size)
        lines = wrap(text, font, width)
        self.assertLessEqual(len(lines), max_lines, lines)
        for line in lines:
            self.assertLessEqual(font.getlength(line), max_width or width, line)

    def test_the_coin_offer_stays_in_the_video_windows_well(self):
        box = text_box("Game_Character1", "TextMessage")
        for lang in LANGUAGES:
            t = dict(load(lang)[2])
            for n in (45, 75, 999):  # three times a price
                with self.subTest(lang=lang, coins=n):
                    offer = t["Notenoughcoins"] + "\n" + t["WatchvideoADtoget"] + str(n) + t[coins_key(lang, n)]
                    self.fits(offer, box, max_lines=3)  # the well holds three lines at this size

    def test_the_map_caption_stays_between_the_plates_rivets(self):
        box = text_box("Map", "LevelText_Character2")
        for lang in LANGUAGES:
            with self.subTest(lang):
                # Two lines fill the plate; its rivets stand 168 px apart at the plate's size.
                self.fits(dict(load(lang)[2])["need_Level"] + " 2", box, max_lines=2, max_width=168)


if __name__ == "__main__":
    unittest.main()
