#!/usr/bin/python3
"""The photo and the sound switches as a player uses them: each flow runs its play scripts
(tests/e2e/game/) on a fresh data folder, then checks the dumps, the data folder and, for the
photo, the pixels of the saved file against an offscreen frame of the same moment.
Usage: photo_sound_flows.py DRESSUP ASSETS WORKDIR FLOW   (FLOW: sound_switches or photo)"""
import json
import os
import re
import shutil
import subprocess
import sys

binary, assets, work = (os.path.abspath(a) for a in sys.argv[1:4])
HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 600


def run(folder, script, mode):
    proc = subprocess.run([binary, mode, "--dev", "--assets", assets, "--data-dir", os.path.join(folder, "data"),
                           "--script", os.path.join(HERE, "game", script)],
                          cwd=folder, capture_output=True, text=True, timeout=TIMEOUT,
                          env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if proc.returncode != 0:
        raise SystemExit(f"{script} exited {proc.returncode}:\n{proc.stderr[-3000:]}")
    return proc.stderr


def dump(folder, name):
    with open(os.path.join(folder, name)) as f:
        return {o["path"]: o for o in json.load(f)}


def prefs(folder):
    with open(os.path.join(folder, "data", "prefs.json")) as f:
        return json.load(f).get("ints", {})


def sounds(d):
    return sorted(p.split("/")[-1] for p in d if p.split("/")[-1].startswith("__SOUND["))


def active(d, suffix):
    found = [o for p, o in d.items() if p == suffix or p.endswith("/" + suffix)]
    return bool(found) and found[0]["activeInHierarchy"]


def check_sound_switches(folder):
    out = []
    run(folder, "sound_off.script", "--headless")
    p = prefs(folder)
    if p.get("SoundMusicOff") != 1 or p.get("SoundEffectsOff") != 1:
        out.append(f"the switches are not kept off in the preferences: {p}")
    if sounds(dump(folder, "off.json")):
        out.append(f"sound objects after switching both off: {sounds(dump(folder, 'off.json'))}")
    run(folder, "sound_restart.script", "--headless")
    for name, what in [("restart.json", "on the map after the restart"), ("game_muted.json", "in the game scene")]:
        if sounds(dump(folder, name)):
            out.append(f"sound objects {what} while both are off: {sounds(dump(folder, name))}")
    panel = dump(folder, "panel.json")
    for mark in ("OffMark_ButtonMusic", "OffMark_ButtonEffects"):
        if not active(panel, mark):
            out.append(f"{mark} does not show the kept switch after the restart")
    on = sounds(dump(folder, "on.json"))
    if not any(s.startswith("__SOUND[music_") for s in on):
        out.append(f"no music after switching it on again: {on}")
    if "__SOUND[btn_1]" not in on:
        out.append(f"no click sound after switching the effects on again: {on}")
    p = prefs(folder)
    if p.get("SoundMusicOff") != 0 or p.get("SoundEffectsOff") != 0:
        out.append(f"the switches are not kept on in the preferences: {p}")
    return out


# Boxes of a 1280 x 720 frame (left, top, right, bottom).
CHARACTER = (560, 240, 740, 670)
TORSO = (610, 400, 710, 500)  # inside the top: the outfit's own colours
TOP_BAR = (250, 15, 1030, 105)
SIDE_PANEL = (40, 30, 155, 680)
PANEL_CREAM = (255, 244, 220)


def check_photo(folder):
    from PIL import Image, ImageChops, ImageStat

    out = []
    log = run(folder, "photo.script", "--offscreen")
    photos_dir = os.path.join(folder, "data", "Photos")
    names = sorted(os.listdir(photos_dir)) if os.path.isdir(photos_dir) else []
    if len(names) != 2:
        return [f"two photos in a row left {names} in Photos/"]
    pattern = re.compile(r"^Character1_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.png$")
    out += [f"{n} is not named by character, date and time" for n in names if not pattern.match(n)]
    if "Photo saved: " not in log:
        out.append("the log does not say where the photo went")

    photo = Image.open(os.path.join(photos_dir, names[0]))
    photo.verify()  # a real PNG, checksums and all
    photo = Image.open(os.path.join(photos_dir, names[0])).convert("RGB")
    frame = Image.open(os.path.join(folder, "frame.png")).convert("RGB")
    if photo.size != frame.size:
        return out + [f"the photo is {photo.size}, the frame {frame.size}"]

    def diff(box):
        return sum(ImageStat.Stat(ImageChops.difference(photo.crop(box), frame.crop(box))).mean) / 3

    def cream_share(image, box):
        px = list(image.crop(box).getdata())
        return sum(all(abs(c - w) < 8 for c, w in zip(p, PANEL_CREAM)) for p in px) / len(px)

    def far_share(box):
        # Outlines may differ by a resampling step; the colours inside must not.
        h = ImageChops.difference(photo.crop(box), frame.crop(box)).convert("L").histogram()
        return sum(h[41:]) / sum(h)

    if diff(CHARACTER) > 6:
        out.append(f"the character in the photo differs from the frame (mean difference {diff(CHARACTER):.1f})")
    if far_share(TORSO) > 0.05:
        out.append(f"the top in the photo is not the frame's ({far_share(TORSO):.0%} of {TORSO} differs)")
    for box, what in [(TOP_BAR, "top bar"), (SIDE_PANEL, "slot panel")]:
        if cream_share(frame, box) < 0.15:
            out.append(f"the frame shows no {what} at {box}: the comparison proves nothing")
        if cream_share(photo, box) > 0.01:
            out.append(f"the photo shows the {what} ({cream_share(photo, box):.0%} of {box} is panel)")
        if diff(box) < 15:
            out.append(f"the photo is like the frame where the {what} is ({diff(box):.1f})")

    flash = dump(folder, "flash.json")
    # The bonus target is no part of the photo either (the dump is two frames later: it has moved
    # a few pixels at most).
    at = flash["BonusTarget"]["worldPosition"]
    cx, cy = 640 + at["x"] * 100, 360 - at["y"] * 100
    bonus = (int(cx - 30), int(cy - 30), int(cx + 30), int(cy + 30))
    if diff(bonus) < 25:
        out.append(f"the bonus target is in the photo at {bonus} ({diff(bonus):.1f})")
    if not active(flash, "ModalCanvas/PhotoFlash"):
        out.append("no flash after the photo")
    if "__SOUND[shutter]" not in sounds(flash):
        out.append(f"no shutter sound after the photo: {sounds(flash)}")
    if not any(p.endswith("Character1/Body_1") for p in flash):
        out.append("the top is not worn when the photo is taken")

    m = dump(folder, "map.json")
    for k, want in [(1, True), (2, True), (3, False)]:
        if active(m, f"Gallery_Character1/Photo_Character1_{k}") != want:
            out.append(f"the map's gallery frame {k} is {'hidden' if want else 'shown'} with two photos")
    if any(active(m, f"Gallery_Character2/Photo_Character2_{k}") for k in (1, 2, 3)):
        out.append("Character2's gallery shows a photo it never took")
    if not active(dump(folder, "viewer.json"), "MapCanvas/PhotoViewer"):
        out.append("tapping the newest photo did not show it large")
    if active(dump(folder, "closed.json"), "MapCanvas/PhotoViewer"):
        out.append("a tap on the large photo did not close it")
    return out


FLOWS = {"sound_switches": check_sound_switches, "photo": check_photo}


def main(flow):
    folder = os.path.join(work, flow)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    problems = FLOWS[flow](folder)
    for p in problems:
        print(f"{flow}: {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[4]))
