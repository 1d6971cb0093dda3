#!/usr/bin/env python3
"""Every run draws its own random choices, and a --dev run prints the seed that replays it: two
runs without --seed get different seeds and different camera drifts; a run given the printed seed
makes the same choices (the camera's first drift target and speed, the music playing); a run
without --dev prints no seed.
Usage: seed_runs.py DRESSUP ASSETS WORKDIR"""
import json, os, re, shutil, subprocess, sys

binary, assets, work = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
script = os.path.join(work, "look.script")
with open(script, "w") as f:
    f.write("wait 3\ndump look.json\nquit\n")
SEED = re.compile(r"Random seed (\d+) \(--seed \1 plays this run again\)")


def run(name, *extra):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    p = subprocess.run([binary, "--headless", "--assets", assets, "--scene", "Game_Character1", "--data-dir",
                        os.path.join(folder, "data"), "--script", script, *extra],
                       cwd=folder, capture_output=True, text=True, timeout=120, env=env)
    if p.returncode != 0:
        sys.exit(f"{name}: exit {p.returncode}: {p.stderr[-800:]}")
    with open(os.path.join(folder, "look.json")) as f:
        dump = json.load(f)
    camera = next(c for o in dump for c in o["components"] if c["type"] == "CameraController")
    audio = next(c for o in dump for c in o["components"] if c["type"] == "AudioController")
    seeds = SEED.findall(p.stderr)
    return {"seeds": seeds, "target": camera["posTarget"], "speed": camera["speedMove"],
            "music": [c for c in audio["list_CurClips"] if c and c.startswith("__SOUND[music_")]}


problems = []
first, second = run("first", "--dev"), run("second", "--dev")
for name, r in (("first", first), ("second", second)):
    if len(r["seeds"]) != 1:
        problems.append(f"the {name} --dev run printed {len(r['seeds'])} seed lines")
if not problems:
    if first["seeds"] == second["seeds"]:
        problems.append(f"two runs got the same seed {first['seeds'][0]}")
    if first["target"] == second["target"]:
        problems.append(f"two runs drifted to the same point {first['target']}")
    again = run("again", "--dev", "--seed", first["seeds"][0])
    if again["seeds"] != first["seeds"]:
        problems.append(f"--seed {first['seeds'][0]} printed {again['seeds']}")
    for what in ("target", "speed", "music"):
        if again[what] != first[what]:
            problems.append(f"--seed {first['seeds'][0]} gave {what} {again[what]}, the first run {first[what]}")
    if not first["music"]:
        problems.append("no music plays at the start")
quiet = run("quiet")
if quiet["seeds"]:
    problems.append("a run without --dev printed its seed")
print("\n".join(problems) if problems else f"seeds {first['seeds'][0]} and {second['seeds'][0]}; the first replayed")
sys.exit(1 if problems else 0)
