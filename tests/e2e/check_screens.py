#!/usr/bin/python3
"""check_screens.py FOLDER: the pictures screens.script took show what each moment must show, so a
blank, black or broken scene fails. Each check averages a small box (pixels of a 1280x720 frame)
and asks for the colour that only the right picture has there."""
import sys

from PIL import Image

# picture, what it shows, box (left, top, right, bottom), test on the box's mean (r, g, b)
CHECKS = [
    ("outfit.png", "brown hair put on", (600, 250, 740, 280), lambda r, g, b: r > b + 50 and r < 200),
    ("outfit.png", "the striped blue shirt", (620, 410, 710, 480), lambda r, g, b: b > r + 50),
    ("outfit.png", "the blue jeans", (625, 540, 705, 600), lambda r, g, b: b > r + 80),
    ("drawing.png", "the jeans coloured red", (625, 540, 705, 600), lambda r, g, b: r > b + 80),
    ("drawing.png", "the red pencil in the colour panel", (1080, 100, 1100, 170), lambda r, g, b: r > g + 100),
    ("video.png", "the offer window's screen", (590, 170, 690, 230), lambda r, g, b: b > r + 40 and b > 200),
    ("video.png", "the offer text", (520, 318, 712, 332), lambda r, g, b: r + g + b < 700),
    ("video.png", "the light well behind the offer text", (690, 298, 740, 310), lambda r, g, b: r + g + b > 720),
    ("levelcomplete.png", "the pink ribbon", (470, 230, 810, 260), lambda r, g, b: r > 230 and g < 170),
    ("levelcomplete.png", "the green next-level button", (600, 470, 680, 550), lambda r, g, b: g > r + 50),
    ("map.png", "the green play button", (290, 100, 320, 140), lambda r, g, b: g > r + 50),
    ("map.png", "Character1 in the saved shirt", (310, 450, 390, 500), lambda r, g, b: b > r + 50),
    # Coloured red in the drawing mode: the map shows the jeans in their stored colouring.
    ("map.png", "Character1 in the saved jeans, coloured red", (325, 520, 375, 570), lambda r, g, b: r > b + 80),
]


def mean(path, box):
    pixels = list(Image.open(path).convert("RGB").crop(box).getdata())
    return tuple(sum(p[i] for p in pixels) / len(pixels) for i in range(3))


def main(folder):
    failed = 0
    for picture, what, box, ok in CHECKS:
        r, g, b = mean(f"{folder}/{picture}", box)
        if not ok(r, g, b):
            print(f"{picture}: no {what} at {box} (mean colour {r:.0f}, {g:.0f}, {b:.0f})")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
