#!/usr/bin/python3
"""Runs the workload binary once (through stamp) and checks its JSON line.

Usage: check_run.py STAMP WORKLOAD MODE [SCREENSHOT|-] [OPTION...]
(OPTIONs go to the workload as they stand, e.g. --deferred --threads 1.)
Exit 0 when the line has every field, sane timings and the reference results; else 1 with why.
"""
import json
import math
import os
import re
import subprocess
import sys

FRAMES, HITS, CHECKSUM = 1200, 2058, "40389.9"
FIELDS = ("startup_ms", "frame_ms_mean", "frame_ms_p99", "total_s", "frames", "hits", "checksum")


def fail(why, run=None):
    print(f"FAIL: {why}")
    if run is not None:
        print("--- stdout\n" + run.stdout + "--- stderr\n" + run.stderr[-4000:])
    sys.exit(1)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    stamp, binary, mode = sys.argv[1:4]
    shot = sys.argv[4] if len(sys.argv) >= 5 and sys.argv[4] != "-" else None
    extra = sys.argv[5:]
    cmd = [stamp, binary, "--" + mode] + (["--screenshot", shot] if shot else []) + extra
    if shot and os.path.exists(shot):
        os.remove(shot)
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        fail(f"exit status {run.returncode}", run)
    lines = [l for l in run.stdout.splitlines() if l.strip()]
    if len(lines) != 1:
        fail(f"expected exactly one line on stdout, got {len(lines)}", run)
    line = lines[0]
    try:
        r = json.loads(line)
    except json.JSONDecodeError as e:
        fail(f"not JSON ({e}): {line}", run)
    missing = [f for f in FIELDS if f not in r]
    if missing:
        fail(f"missing fields {missing}: {line}", run)
    for f in FIELDS:
        if not isinstance(r[f], (int, float)) or isinstance(r[f], bool) or not math.isfinite(r[f]):
            fail(f"{f} is not a finite number: {line}", run)
    if r["frames"] != FRAMES:
        fail(f"frames {r['frames']}, expected {FRAMES}", run)
    if r["hits"] != HITS:
        fail(f"hits {r['hits']}, expected {HITS}: different work was done", run)
    # The checksum is compared as printed: exactly one decimal.
    printed = re.search(r'"checksum":\s*(-?[0-9.]+)', line).group(1)
    if printed != CHECKSUM:
        fail(f"checksum printed as {printed}, expected {CHECKSUM}", run)
    if not 0 < r["startup_ms"] < 60000:
        fail(f"startup_ms {r['startup_ms']} is not a positive time under a minute", run)
    # (The mean may exceed the p99: frame 0 converts every texture and can outweigh the rest.)
    if not (0 < r["frame_ms_mean"] < 1000 and 0 < r["frame_ms_p99"] < 1000):
        fail(f"frame times mean {r['frame_ms_mean']} / p99 {r['frame_ms_p99']} are not sane", run)
    # The run lasts at least its start-up, and at least all its frames.
    lower = max(r["startup_ms"] / 1000, FRAMES * r["frame_ms_mean"] / 1000)
    if not lower * 0.999 - 1e-3 <= r["total_s"] < 600:
        fail(f"total_s {r['total_s']} is shorter than the start-up or the frames ({lower:.3f} s)", run)
    if shot:
        with open(shot, "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or int.from_bytes(head[16:20], "big") != 1280 \
                or int.from_bytes(head[20:24], "big") != 720:
            fail(f"{shot} is not a 1280x720 PNG", run)
    print(line)


if __name__ == "__main__":
    main()
