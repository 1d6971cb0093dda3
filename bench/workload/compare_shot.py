#!/usr/bin/python3
"""Checks that the workload draws the picture the plain C implementation draws.

Usage: compare_shot.py STAMP WORKLOAD PEER ASSETS_BENCH_DIR OUT_DIR [FRAMES]
Runs both for FRAMES frames (default 600), takes a screenshot of the last one from each and
compares them in 16x16 blocks: the two scale and rotate with different filters, so single pixels
may differ at shape edges, but every block's mean colour must agree within BLOCK_TOLERANCE and
the whole picture within MEAN_TOLERANCE. A picture mirrored, shifted by a few pixels or with a
missing or extra sprite fails. Exit 0 when they agree; else 1 with the worst block.
"""
import os
import subprocess
import sys

from PIL import Image, ImageChops

BLOCK = 16
BLOCK_TOLERANCE = 24.0  # mean absolute difference of one block, per channel (0..255); 1 px off gives 36
MEAN_TOLERANCE = 1.5    # over the whole picture


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        print(f"FAIL: {' '.join(cmd)} exited {r.returncode}\n{r.stdout}{r.stderr[-3000:]}")
        sys.exit(1)


def main():
    if len(sys.argv) not in (6, 7):
        sys.exit(__doc__)
    stamp, workload, peer, bench, out = sys.argv[1:6]
    frames = sys.argv[6] if len(sys.argv) == 7 else "600"
    os.makedirs(out, exist_ok=True)
    ours_png, peer_png = os.path.join(out, "ours.png"), os.path.join(out, "peer.png")
    for p in (ours_png, peer_png):
        if os.path.exists(p):
            os.remove(p)
    run([stamp, workload, "--drawn", "--frames", frames, "--screenshot", ours_png])
    run([stamp, peer, bench, "--frames", frames, "--screenshot", peer_png])
    ours, theirs = Image.open(ours_png).convert("RGB"), Image.open(peer_png).convert("RGB")
    if ours.size != theirs.size:
        print(f"FAIL: sizes differ: ours {ours.size}, the peer's {theirs.size}")
        sys.exit(1)
    w, h = ours.size
    diff = ImageChops.difference(ours, theirs)
    # Box-averaging the difference gives each block's mean absolute difference.
    blocks = diff.resize((w // BLOCK, h // BLOCK), Image.Resampling.BOX)
    worst, where = 0.0, (0, 0)
    for by in range(blocks.height):
        for bx in range(blocks.width):
            v = max(blocks.getpixel((bx, by)))
            if v > worst:
                worst, where = v, (bx * BLOCK, by * BLOCK)
    pixels = list(diff.getdata())
    mean = sum(sum(p) for p in pixels) / (len(pixels) * 3)
    print(f"frame {frames}: mean difference {mean:.3f}, worst {BLOCK}x{BLOCK} block {worst} at {where}")
    if worst > BLOCK_TOLERANCE or mean > MEAN_TOLERANCE:
        diff.save(os.path.join(out, "difference.png"))
        print(f"FAIL: the pictures differ (block tolerance {BLOCK_TOLERANCE}, mean tolerance {MEAN_TOLERANCE}); "
              f"see {out}/difference.png")
        sys.exit(1)


if __name__ == "__main__":
    main()
