#!/usr/bin/python3
"""Draws the web page's icons from the game's own art: Character1's head on the page's colours.

Usage: tools/web/make_icons.py ASSETS OUTDIR

Writes favicon-32.png, icon-180.png (home screens of iPhones), icon-192.png, icon-512.png and
icon-maskable-512.png (full bleed, the head inside the middle 80% that launchers keep).
"""
import os
import sys

from PIL import Image, ImageDraw

BACKGROUND = (29, 20, 40, 255)   # the page's background, #1d1428
RING = (255, 184, 77, 255)       # the loading bar's colour, #ffb84d
ART = "Resources/Sprites/Characters/Character1/Base.png"
# The head (hair to chin) in the art's pixels.
HEAD = (128, 222, 552, 592)


def head(assets):
    return Image.open(os.path.join(assets, ART)).convert("RGBA").crop(HEAD)


def icon(face, size, full_bleed):
    """`size` square: a rounded square (or, full bleed, the whole square) with the ring and head."""
    scale = 4  # drawn larger and scaled down: smooth edges
    big = size * scale
    out = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(out)
    if full_bleed:
        draw.rectangle([0, 0, big, big], fill=BACKGROUND)
        inner = big * 0.8
    else:
        draw.rounded_rectangle([0, 0, big - 1, big - 1], radius=big * 0.22, fill=BACKGROUND)
        inner = big * 0.94
    margin = (big - inner) / 2
    ring = inner * 0.86
    at = (big - ring) / 2
    draw.ellipse([at, at, at + ring, at + ring], fill=RING)
    fit = inner * 0.9 / max(face.size)
    picture = face.resize((round(face.width * fit), round(face.height * fit)), Image.LANCZOS)
    out.alpha_composite(picture, (round((big - picture.width) / 2), round(margin + (inner - picture.height) / 2)))
    return out.resize((size, size), Image.LANCZOS)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    assets, outdir = argv[1], argv[2]
    os.makedirs(outdir, exist_ok=True)
    face = head(assets)
    for name, size, full in [("favicon-32.png", 32, False), ("icon-180.png", 180, True), ("icon-192.png", 192, False),
                             ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)]:
        icon(face, size, full).save(os.path.join(outdir, name), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
