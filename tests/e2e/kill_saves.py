#!/usr/bin/env python3
"""kill -9 in the middle of a burst of saves, again and again: after each kill every outfit
(dropped onto, or emptied by the bin), colouring and preference file (purchases, video rewards,
the chosen background) reads back as a whole state and no coin is gone or paid without its item
or video.
Usage: kill_saves.py SAVE_BURST DIR [REPETITIONS] (the long form: 1000 or more)."""
import os, random, shutil, signal, subprocess, sys, time

binary, folder = sys.argv[1], sys.argv[2]
reps = int(sys.argv[3]) if len(sys.argv) > 3 else 40
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
rng = random.Random(1219)
saves = 0
for rep in range(reps):
    burst = subprocess.Popen([binary, "burst", folder], stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(0.005, 0.06))
    if burst.poll() is not None:
        sys.exit(f"repetition {rep}: the burst ended by itself ({burst.returncode})")
    burst.send_signal(signal.SIGKILL)
    burst.wait()
    check = subprocess.run([binary, "check", folder], capture_output=True, text=True)
    if check.returncode != 0:
        sys.exit(f"repetition {rep}: {check.stderr.strip()}")
    saves = int(check.stdout.strip() or 0)
print(f"{reps} kills, {saves} states saved, every file whole after each")
