#!/usr/bin/env python3
"""Every file the game reads from the data folder, corrupted in the ways that happen (cut off,
empty, binary garbage, wrong types, huge), read by the scene that reads it: the run goes on, a
log line names the file, the bad bytes are kept (in place or set aside), and nothing else the
player had is lost (the other character's outfit, the coins, the reached level).
Usage: corrupt_data.py DRESSUP ASSETS WORKDIR [--sanitized]"""
import json, os, random, shutil, subprocess, sys

binary, assets, work = sys.argv[1], sys.argv[2], sys.argv[3]
seconds = 240 if "--sanitized" in sys.argv else 60

OUTFIT1 = "Characters/Character1.json"
OUTFIT2 = "Characters/Character2.json"
COLOUR = "Game_Character1/Body/Body_2.json"
PREFS = "prefs.json"
GOOD = {
    OUTFIT1: json.dumps({"list_Clothes": [{"clothName": "Body_1"}, {"clothName": "Pants_1"}]}, indent=4),
    OUTFIT2: json.dumps({"list_Clothes": [{"clothName": "Hair_2"}]}, indent=4),
    COLOUR: json.dumps({"activeObjName": "ImgEditable", "color": {"r": 1, "g": 0, "b": 0, "a": 1}}, indent=4),
    PREFS: json.dumps({"ints": {"CurrentLevel": 3, "money": 57}, "texts": {"languageManual": "English"}}, indent=4),
}
WRONG_TYPES = {
    OUTFIT1: '{"list_Clothes": [{"clothName": 7}, "Body_1", null]}',
    COLOUR: '{"activeObjName": ["Img"], "color": "red"}',
    PREFS: '{"ints": {"money": "lots", "CurrentLevel": 2.5}, "texts": []}',
}
rng = random.Random(1900)
# One value damaged in itself, in each way a reader can meet: the rest of the file is kept.
DAMAGED_VALUES = {
    "invalid UTF-8": b'"Hat\xff"',
    "raw NUL": b'"Ha\x00t"',
    "lone surrogate": b'"\\udc00"',
    "bare NaN": b"NaN",
    "1e99999": b"1e99999",
    "nesting past the limit": b"[" * 600 + b"]" * 600,
}
# Each file with one damaged value among its good ones, and what must read back afterwards.
AMONG_GOOD = {
    OUTFIT1: (b'{"list_Clothes": [{"clothName": "Body_1"}, {"clothName": %s}, {"clothName": "Pants_1"}]}',
              lambda j: [c.get("clothName") for c in j["list_Clothes"]] == ["Body_1", "Pants_1"]),
    COLOUR: (b'{"activeObjName": "ImgEditable", "color": {"r": 1, "g": %s, "b": 0, "a": 1}}',
             lambda j: j["activeObjName"] == "ImgEditable" and (j["color"]["r"], j["color"]["b"], j["color"]["a"]) == (1, 0, 1)),
    PREFS: (b'{"ints": {"CurrentLevel": 3, "money": 57}, "texts": {"bad": %s, "languageManual": "English"}}',
            lambda j: j["ints"] == {"CurrentLevel": 3, "money": 57} and j["texts"] == {"languageManual": "English"}),
}


def huge(name):
    # Well-formed but 40 MB: a reader must neither hang nor take the memory for granted.
    if name == PREFS:
        return '{"ints": {"money": 57, "CurrentLevel": 3, "pad": "' + "x" * (40 << 20) + '"}, "texts": {}}'
    return '{"list_Clothes": [' + ",".join(['{"clothName": "Body_1"}'] * 1800000) + "]}" if name != COLOUR else \
        '{"activeObjName": "' + "I" * (40 << 20) + '", "color": {"r": 1, "g": 0, "b": 0, "a": 1}}'


def corruptions(name):
    good = GOOD[name].encode()
    yield "cut off", good[: len(good) // 2]
    yield "empty", b""
    yield "binary garbage", bytes(rng.randrange(256) for _ in range(3000))
    if name in WRONG_TYPES:
        yield "wrong types", WRONG_TYPES[name].encode()
    yield "huge", huge(name).encode()
    for label, value in DAMAGED_VALUES.items():
        yield "one damaged value: " + label, AMONG_GOOD[name][0] % value
    if name == OUTFIT1:
        yield "one damaged value: a number for a name", AMONG_GOOD[name][0] % b"7"


# The scene that reads each file.
READER = {OUTFIT1: "Map", COLOUR: "Game_Character1", PREFS: "Map"}


def kept(folder, name, bad):
    """The bad bytes are still there: in place, or under a name set aside beside it."""
    path = os.path.join(folder, name)
    base = os.path.dirname(path)
    for f in os.listdir(base):
        full = os.path.join(base, f)
        if (full == path or f.startswith(os.path.basename(name) + ".")) and os.path.isfile(full):
            with open(full, "rb") as h:
                if h.read() == bad:
                    return True
    return False


failures = 0
env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
for name, scene in READER.items():
    for label, bad in corruptions(name):
        folder = os.path.join(work, (name.split(".")[0] + "-" + label).replace("/", "_").replace(" ", "_")
                              .replace(":", ""))
        shutil.rmtree(folder, ignore_errors=True)
        for f, text in GOOD.items():
            os.makedirs(os.path.dirname(os.path.join(folder, f)), exist_ok=True)
            with open(os.path.join(folder, f), "w") as h:
                h.write(text)
        with open(os.path.join(folder, name), "wb") as h:
            h.write(bad)
        what = f"{name} {label}"
        try:
            p = subprocess.run([binary, "--headless", "--assets", assets, "--scene", scene, "--frames", "30",
                                "--data-dir", folder], capture_output=True, timeout=seconds, env=env)
        except subprocess.TimeoutExpired:
            print(f"FAIL {what}: still running after {seconds} s")
            failures += 1
            continue
        err = p.stderr.decode("utf-8", "replace")
        problems = []
        if p.returncode != 0:
            problems.append(f"exit {p.returncode}")
        if os.path.basename(name) not in err:
            problems.append("no log line names the file")
        if not kept(folder, name, bad):
            problems.append("the bad bytes were not kept")
        for other, text in GOOD.items():
            if other == name or other == PREFS:
                continue
            with open(os.path.join(folder, other)) as h:
                if h.read() != text:
                    problems.append(f"{other} changed")
        if name != PREFS:
            with open(os.path.join(folder, PREFS)) as h:
                ints = json.load(h).get("ints", {})
            if ints.get("money") != 57 or ints.get("CurrentLevel") != 3:
                problems.append(f"the preferences lost their values: {ints}")
        if label.startswith("one damaged value"):
            said = "ignored damaged entries: texts.bad" if name == PREFS else "dropped what could not be read"
            if said not in err:
                problems.append(f"no line containing {said!r}")
            # The good values read back from the file in its place (saved again from what read).
            try:
                with open(os.path.join(folder, name), "rb") as h:
                    if not AMONG_GOOD[name][1](json.loads(h.read())):
                        problems.append(f"{name} lost good values")
            except (OSError, ValueError, KeyError, TypeError) as e:
                problems.append(f"{name} does not read back: {e}")
        if problems:
            failures += 1
            print(f"FAIL {what}: {'; '.join(problems)}\n{err[-1500:]}")
        else:
            print(f"ok   {what}")
            # A passing case's folder holds nothing to look at, and the huge files weigh 40 MB each.
            shutil.rmtree(folder, ignore_errors=True)
sys.exit(1 if failures else 0)
