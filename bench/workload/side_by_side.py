#!/usr/bin/python3
"""Runs the workload beside the plain C program and prints one table of medians and ranges.

Usage: side_by_side.py [BUILD_DIR] [--rounds N] [--only ROW,ROW...] [--core N]
BUILD_DIR is the workload's build folder (default: build-workload beside this checkout), holding
bench/workload/{stamp,dressup_workload,peer_c/workload_peer_c,assets}.

Each round runs every row once, one after another (round-robin, so a busy spell on the machine
falls on all rows alike rather than on one):
  drawn      our drawn mode, default drawing threads
  c          the C program
  drawn-1    our drawn mode on one core: taskset -c 0, --threads 1 (--core N picks another core)
  c-1        the C program on the same core
  logic      our logic mode (headless), default threads
Every run goes through `stamp` and /usr/bin/time -v (peak RSS); every row must report frames 1200,
hits 2058 and checksum 40389.9, or the script stops with the run's output (different work done).
Ratios compare each of our rows with the C row of the same core count (logic with `c`).
Exit 0 when every run was correct; 1 otherwise.
"""
import json
import os
import re
import statistics
import subprocess
import sys

FRAMES, HITS, CHECKSUM = 1200, 2058, "40389.9"
METRICS = (("startup_ms", "start-up ms", "{:.1f}"), ("frame_ms_mean", "frame mean ms", "{:.3f}"),
           ("frame_ms_p99", "frame p99 ms", "{:.3f}"), ("total_s", "total s", "{:.3f}"),
           ("rss_mb", "peak RSS MB", "{:.1f}"))
ONE_CORE = ["taskset", "-c", "0"]


def rows(wl):
    ours, peer = os.path.join(wl, "dressup_workload"), os.path.join(wl, "peer_c", "workload_peer_c")
    bench = os.path.join(wl, "assets", "Resources", "Bench")
    return [
        ("drawn", [], [ours, "--drawn"], "c"),
        ("c", [], [peer, bench], None),
        ("drawn-1", ONE_CORE, [ours, "--drawn", "--threads", "1"], "c-1"),
        ("c-1", ONE_CORE, [peer, bench], None),
        ("logic", [], [ours, "--logic"], "c"),
    ]


def run_once(wl, prefix, cmd):
    full = ["/usr/bin/time", "-v"] + prefix + [os.path.join(wl, "stamp")] + cmd
    r = subprocess.run(full, capture_output=True, text=True, timeout=300)
    if r.returncode != 0:
        return None, f"exit status {r.returncode}\n{r.stdout}{r.stderr[-3000:]}"
    lines = [l for l in r.stdout.splitlines() if l.strip()]
    try:
        res = json.loads(lines[-1])
    except (IndexError, json.JSONDecodeError):
        return None, f"no JSON line on stdout\n{r.stdout}{r.stderr[-3000:]}"
    printed = re.search(r'"checksum":\s*(-?[0-9.]+)', lines[-1])
    if res.get("frames") != FRAMES or res.get("hits") != HITS or not printed or printed.group(1) != CHECKSUM:
        return None, f"different work: {lines[-1]} (expected frames {FRAMES}, hits {HITS}, checksum {CHECKSUM})"
    peak = re.search(r"Maximum resident set size \(kbytes\):\s*(\d+)", r.stderr)
    if not peak:
        return None, "no peak RSS in /usr/bin/time's output\n" + r.stderr[-3000:]
    res["rss_mb"] = int(peak.group(1)) / 1024.0
    return res, None


def main():
    args = sys.argv[1:]
    rounds, only, build = 5, None, None
    while args:
        a = args.pop(0)
        if a == "--rounds" and args and args[0].isdigit() and int(args[0]) >= 1:
            rounds = int(args.pop(0))
        elif a == "--core" and args and args[0].isdigit():
            ONE_CORE[2] = args.pop(0)
        elif a == "--only" and args:
            only = set(args.pop(0).split(","))
        elif not a.startswith("-") and build is None:
            build = a
        else:
            sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    build = build or os.path.join(here, "..", "..", "build-workload")
    wl = os.path.join(build, "bench", "workload")
    table = [r for r in rows(wl) if only is None or r[0] in only]
    for _, _, cmd, _ in table:
        if not os.access(cmd[0], os.X_OK):
            sys.exit(f"{cmd[0]} is not built (cmake --build {build})")
    results = {name: [] for name, _, _, _ in table}
    for n in range(rounds):
        for name, prefix, cmd, _ in table:
            res, why = run_once(wl, prefix, cmd)
            if res is None:
                print(f"FAIL: {name}, round {n + 1}: {why}")
                return 1
            results[name].append(res)
        print(f"round {n + 1}/{rounds} done", file=sys.stderr)

    def med(name, key):
        return statistics.median(r[key] for r in results[name])

    print(f"{rounds} rounds; median [min..max]; every run: frames {FRAMES}, hits {HITS}, checksum {CHECKSUM}")
    width = max(len(label) for _, label, _ in METRICS)
    header = f"{'':<{width}}" + "".join(f"  {name:>24}" for name, _, _, _ in table)
    print(header)
    for key, label, fmt in METRICS:
        cells = []
        for name, _, _, _ in table:
            vals = [r[key] for r in results[name]]
            cells.append(f"{fmt.format(med(name, key))} [{fmt.format(min(vals))}..{fmt.format(max(vals))}]")
        print(f"{label:<{width}}" + "".join(f"  {c:>24}" for c in cells))
    print("ratios of medians to the C program (ours / C):")
    for name, _, _, peer in table:
        if peer is None or peer not in results:
            continue
        parts = [f"{label} {med(name, key) / med(peer, key):.3g}x" for key, label, _ in METRICS if med(peer, key) > 0]
        print(f"  {name} / {peer}: " + ", ".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
