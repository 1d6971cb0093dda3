#!/usr/bin/env python3
"""Runs the program on each kind of broken or hostile input, made here as small files.

Every run must end by itself (no signal), within a time and memory bound, with the exit status
and the one clear log line that the case names. Usage: bad_input.py DRESSUP_BINARY OGG_FIXTURE [--sanitized]
"""
import fcntl
import json
import os
import time
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

BINARY, OGG_FIXTURE = sys.argv[1], sys.argv[2]
SANITIZED = "--sanitized" in sys.argv
SECONDS = 120 if SANITIZED else 30
MEMORY = 3 << 30  # address space; the sanitizer reserves far more, so it is not bounded there


def png_claiming(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0" * 8)) + chunk(b"IEND", b"")


def ogg_with_final_granule(data, granule):
    """The fixture with its last page's stated length forged and the page checksum fixed."""
    data = bytearray(data)
    last = data.rfind(b"OggS")
    end = last + 27 + data[last + 26] + sum(data[last + 27:last + 27 + data[last + 26]])
    data[last + 6:last + 14] = struct.pack("<Q", granule)
    data[last + 22:last + 26] = b"\0\0\0\0"
    crc = 0
    for b in data[last:end]:
        crc ^= b << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    data[last + 22:last + 26] = struct.pack("<I", crc)
    return bytes(data)


def wav_cut_at_data():
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", 1000)
    return b"RIFF" + struct.pack("<I", len(body) + 1000) + body


def scene(*objects):
    return json.dumps({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}, *objects]})


def write(path, content):
    path = path.encode("latin-1")  # file names are bytes: one case names a scene in Latin-1
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content.encode("latin-1") if isinstance(content, str) else content)


def limits():
    if not SANITIZED:
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))


def main():
    root = tempfile.mkdtemp(prefix="dressup-bad-input-")
    assets = os.path.join(root, "assets")
    deep = "[" * 60000 + "]" * 60000
    write(os.path.join(assets, "project.json"), json.dumps({"sortingLayers": ["Default", "UI"]}))
    scenes = {
        "Ok": scene(),
        "Deep": '{"objects": [{"name": "A", "position": ' + deep + "}]}",
        "NotJson": '{"objects": [\n  {"name": }]}',
        "SelfTemplate": scene({"template": "Templates/Two"}),
        "Caf\xe9": scene({"name": "Table"}),
        "HugePicture": scene({"name": "Big", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Big"}]}),
        "ForgedOgg": scene({"name": "Music", "components": [{"type": "AudioSource", "clip": "Sounds/Forged",
                                                             "playOnAwake": True}]}),
        "CutWav": scene({"name": "Beep", "components": [{"type": "AudioSource", "clip": "Sounds/Cut"}]}),
        "Outside": scene({"name": "Thief", "components": [
            {"type": "SpriteRenderer", "sprite": "../../../../../../etc/hostname"},
            {"type": "AudioSource", "clip": "/etc/hostname"}]}, {"template": "Templates/../../scenes/Ok"}),
        "ManyKeys": '{"objects": [{"name": "A", "components": [{"type": "Camera"'
                    + "".join(', "k%d": 1' % i for i in range(9999)) + "}]}]}",
    }
    for name, text in scenes.items():
        write(os.path.join(assets, "scenes", name + ".json"), text)
    write(os.path.join(assets, "Resources/Templates/Two.json"),
          '{"name": "Two", "children": [{"template": "Templates/Two"}, {"template": "Templates/Two"}]}')
    write(os.path.join(assets, "Resources/Sprites/Big.png"), png_claiming(16384, 16384))
    with open(OGG_FIXTURE, "rb") as f:
        write(os.path.join(assets, "Resources/Sounds/Forged.ogg"), ogg_with_final_granule(f.read(), 1 << 40))
    write(os.path.join(assets, "Resources/Sounds/Cut.wav"), wav_cut_at_data())

    dump = os.path.join(root, "state.json")
    write(os.path.join(root, "dump.script"), "wait 2\ndump " + dump + "\n")
    write(os.path.join(root, "wait.script"), "wait 3\n")
    write(os.path.join(root, "file-not-folder"), "x")
    write(os.path.join(root, "prefs-folder/prefs.json/inside"), "x")
    # As many keys as fit the size a preferences file may have (1 MiB).
    write(os.path.join(root, "many-prefs/prefs.json"),
          '{"ints": {' + ", ".join('"flag%d": %d' % (i, i) for i in range(40000)) + '}, "texts": {"a": 1}}')
    write(os.path.join(root, "corrupt-prefs/prefs.json"), '{"ints": {"money": 12')
    os.makedirs(os.path.join(root, "locked"))

    def data(name):
        return os.path.join(root, name)

    # (label, scene, extra arguments, exit status, a text the error output must hold)
    cases = [
        ("deeply nested scene", "Deep", [], 2, "nested more than 512 deep"),
        ("scene that is not JSON", "NotJson", [], 2, "Scene NotJson: the file is not valid JSON (line 2, column 12"),
        ("template that holds itself", "SelfTemplate", [], 0, "template Templates/Two contains itself"),
        ("scene named in Latin-1, dumped", "Caf\xe9", ["--script", os.path.join(root, "dump.script")], 0, ""),
        ("resource names that point outside the folder", "Outside", [], 0, "../../../../../../etc/hostname"),
        ("component with 9,999 unknown members", "ManyKeys", [], 0, "9899 more errors not shown"),
        ("picture claiming 16384x16384", "HugePicture", ["--offscreen"], 0, "larger than the 33554432 allowed"),
        ("OGG with a forged length", "ForgedOgg", [], 0, ""),
        ("WAV cut off at its data chunk", "CutWav", [], 0, "cut off at its data chunk"),
        ("data folder that is a file", "Ok", ["--data-dir", data("file-not-folder")], 3, "Cannot create folder"),
        ("prefs.json that is a folder", "Ok", ["--data-dir", data("prefs-folder")], 3, "is a folder, not a file"),
        ("40,000 preference keys", "Ok", ["--data-dir", data("many-prefs")], 0, "ignored entries of the wrong type"),
        ("corrupt preferences", "Ok", ["--data-dir", data("corrupt-prefs")], 0, "kept it as"),
    ]
    failures = 0
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")

    def run(label, scene_name, extra, want, needle):
        nonlocal failures
        args = [BINARY, "--headless", "--assets", assets, "--scene", scene_name, "--frames", "5"]
        if "--offscreen" in extra:
            args.remove("--headless")
        if "--data-dir" not in extra:
            args += ["--data-dir", data("data-" + str(len(label)))]
        args += extra
        started = time.monotonic()
        try:
            p = subprocess.run([a.encode("latin-1") for a in args], capture_output=True, timeout=SECONDS,
                               preexec_fn=limits, env=env)
        except subprocess.TimeoutExpired:
            print("FAIL %s: still running after %d s" % (label, SECONDS))
            failures += 1
            return
        err = p.stderr.decode("utf-8", "replace")
        problem = None
        if p.returncode < 0:
            problem = "ended by signal %d" % -p.returncode
        elif p.returncode != want:
            problem = "exit %d, expected %d" % (p.returncode, want)
        elif needle and needle not in err:
            problem = "no line containing %r" % needle
        if problem:
            failures += 1
            print("FAIL %s: %s\n%s" % (label, problem, err[-3000:]))
        else:
            print("ok   %s (%.1f s)" % (label, time.monotonic() - started))

    for case in cases:
        run(*case)

    # Each corruption is kept under its own name.
    write(os.path.join(root, "corrupt-prefs/prefs.json"), "[]")
    run("second corruption", "Ok", ["--data-dir", data("corrupt-prefs")], 0, "prefs.json.corrupt-2")
    kept = sorted(f for f in os.listdir(data("corrupt-prefs")) if ".corrupt" in f)
    if kept != ["prefs.json.corrupt", "prefs.json.corrupt-2"]:
        failures += 1
        print("FAIL corrupt copies kept: %s" % kept)
    if not os.path.exists(dump):
        failures += 1
        print("FAIL the Latin-1 scene's dump was not written")

    # A second copy on a data folder that a first one (this script, here) holds.
    held = os.open(data("locked"), os.O_RDONLY)
    fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
    try:
        run("second copy on a held data folder", "Ok", ["--data-dir", data("locked")], 3,
            "Another copy of the game is using the data folder")
        if os.path.exists(os.path.join(data("locked"), "prefs.json")):
            failures += 1
            print("FAIL the second copy wrote prefs.json")
    finally:
        os.close(held)

    shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
