#!/usr/bin/python3
"""Writes the slot outline sprite: a 128x128 frame, 2 px wide, white (tinted by the renderer).
Usage: /usr/bin/python3 make_outline.py OUT.png"""
import sys

from PIL import Image, ImageDraw

im = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
ImageDraw.Draw(im).rectangle([0, 0, 127, 127], outline=(255, 255, 255, 255), width=2)
im.save(sys.argv[1], optimize=False)
