#!/usr/bin/python3
"""Writes the slot outline sprite: a 128x128 frame, 1 px wide, opaque white: the
1-px rectangle the other implementations draw around each slot.
Usage: /usr/bin/python3 make_outline.py OUT.png"""
import sys

from PIL import Image, ImageDraw

im = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
ImageDraw.Draw(im).rectangle([0, 0, 127, 127], outline=(255, 255, 255, 255), width=1)
im.save(sys.argv[1], optimize=False)
