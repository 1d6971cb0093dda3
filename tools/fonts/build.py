#!/usr/bin/python3
"""Copies the game's font and its licence from the Debian package into assets/fonts.

Andika was drawn for beginning readers: plain upright letter forms in Latin and Cyrillic
(т, д, и, л read as children learn them at school), round and open. The file is shipped
unchanged, as its licence asks for a font that keeps its name.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "fonts")
FILES = [
    ("/usr/share/fonts/truetype/andika/Andika-Bold.ttf", "Andika-Bold.ttf"),
    ("/usr/share/doc/fonts-sil-andika/copyright", "Andika-copyright.txt"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for source, name in FILES:
        if not os.path.isfile(source):
            sys.exit(f"missing {source}: install the Debian package fonts-sil-andika")
        with open(source, "rb") as f:
            data = f.read()
        path = os.path.join(OUT, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    print(f"same  {os.path.relpath(path, ROOT)}")
                    continue
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
        print(f"wrote {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main()
