#!/usr/bin/python3
"""Builds every sound of the game into assets/Resources/Sounds/NonLanguage.

Run: /usr/bin/python3 tools/audio/build.py [--only NAME ...] [--report]
Files whose bytes would not change are left alone.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import audiolib  # noqa: E402
import effects   # noqa: E402
import music     # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "Resources", "Sounds", "NonLanguage")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", nargs="*", help="build only these clip names")
    parser.add_argument("--report", action="store_true", help="print measured loudness of the files")
    args = parser.parse_args()
    wanted = set(args.only) if args.only else None

    jobs = [(name, lambda x=x: effects.finish(x), effects.QUALITY)
            for name, x in effects.all_effects().items()]
    for make in music.PIECES:
        piece = make()
        jobs.append((piece.name, lambda p=piece: music.render(p), music.QUALITY))

    for name, job, quality in jobs:
        if wanted and name not in wanted:
            continue
        data = audiolib.encode_ogg(job(), quality)
        path = os.path.join(OUT, name + ".ogg")
        written = audiolib.write_if_changed(path, data)
        print(f"{'wrote' if written else 'same '} {os.path.relpath(path, ROOT)}")

    if args.report:
        for name, _, _ in jobs:
            x, rate = audiolib.decode_ogg(os.path.join(OUT, name + ".ogg"))
            block = 0.4 if name.startswith("music_") else 0.1
            print(f"{name:22s} {len(x) / rate:6.2f} s  {x.shape[1]} ch  "
                  f"{audiolib.loudness(x, rate, block):6.2f} LUFS  peak {audiolib.peak_dbfs(x):6.2f} dBFS")


if __name__ == "__main__":
    main()
