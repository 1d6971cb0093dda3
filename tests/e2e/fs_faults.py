#!/usr/bin/env python3
"""The file system at its worst: a data folder or Characters/ that cannot be examined (a loop of
links, which stops root as well as a user; a name part too long; a folder on the way that cannot
be searched), values outside their range, an oversized preferences file, a second copy on a held folder, and a
small full disk
(a 64 KiB tmpfs). Each run ends by itself with the exit status the case names, says what went
wrong in the line it names, and every good value the player had is still there afterwards.

Usage: fs_faults.py DRESSUP ASSETS WORKDIR [--full-disk] [--sanitized]
  --full-disk runs only the full-disk cases (they mount a tmpfs; where mounting is refused the
  run says so and exits 77, which CTest reports as skipped)."""
import fcntl
import json
import os
import shutil
import signal
import subprocess
import sys

binary, assets, work = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
FULL_DISK = "--full-disk" in sys.argv
SECONDS = 240 if "--sanitized" in sys.argv else 60
SKIP = 77

GOOD_PREFS = {"ints": {"CurrentLevel": 3, "money": 57, "Purchased_Hair_9": 1}, "texts": {"languageManual": "English"}}
GOOD_OUTFIT = {"list_Clothes": [{"clothName": "Body_1"}, {"clothName": "Pants_1"}]}
# A drop of Hair_2 on Character1 in its game scene, and nothing expected of its save.
DROP = """wait 30
click Play_Character1
wait 150
click Button_Hair
wait 50
press Hair_2
drag Slot_Hair 20
wait 10
release
wait 90
expect-log "CheckIsDropCorrect"
quit
"""
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
failures = 0


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content if isinstance(content, bytes) else content.encode())


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def prefs_of(folder):
    try:
        return json.loads(read(os.path.join(folder, "prefs.json")) or b"null")
    except ValueError:
        return None


def fresh(name):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def run(label, want, needles, args, env=None, scene="Map", check=None):
    """Runs one case; `check` returns a list of problems with what the player had."""
    global failures
    cmd = [binary, "--headless", "--assets", assets, "--scene", scene] + args
    if "--script" not in args:
        cmd += ["--frames", "30"]
    try:
        p = subprocess.run(cmd, capture_output=True, timeout=SECONDS, env=env or ENV)
    except subprocess.TimeoutExpired:
        failures += 1
        print("FAIL %s: still running after %d s" % (label, SECONDS))
        return
    err = p.stderr.decode("utf-8", "replace")
    problems = []
    if p.returncode < 0:
        problems.append("ended by signal %d" % -p.returncode)
    elif p.returncode != want:
        problems.append("exit %d, expected %d" % (p.returncode, want))
    for needle in needles:
        if needle not in err:
            problems.append("no line containing %r" % needle)
    for never in ("terminate called", "filesystem error", "ended with an exception"):
        if never in err:
            problems.append("the run said %r" % never)
    if check:
        problems += check()
    if problems:
        failures += 1
        print("FAIL %s: %s\n%s" % (label, "; ".join(problems), err[-3000:]))
    else:
        print("ok   %s" % label)


def loop(folder, name):
    """A link that points at itself: every question about a path through it fails (ELOOP)."""
    link = os.path.join(folder, name)
    os.symlink(link, link)
    return link


def prefs_kept(folder, **changed):
    """The good preferences, with `changed` (None: gone) in place of some of them."""
    def check():
        want = json.loads(json.dumps(GOOD_PREFS))
        for key, value in changed.items():
            section = "texts" if key == "languageManual" else "ints"
            if value is None:
                want[section].pop(key, None)
            else:
                want[section][key] = value
        got = prefs_of(folder)
        return [] if got == want else ["prefs.json holds %s, not %s" % (got, want)]
    return check


def general_cases():
    drop = os.path.join(work, "drop.script")
    write(drop, DROP)

    # The data folder itself cannot be examined: the run goes on without saving and says so.
    base = fresh("loop-data")
    run("data folder behind a loop of links", 3, ["Cannot create folder", "Too many levels of symbolic links"],
        ["--data-dir", os.path.join(loop(base, "a"), "data")])
    base = fresh("long-name")
    run("data folder with a name part of 300 characters", 3, ["Cannot create folder", "File name too long"],
        ["--data-dir", os.path.join(base, "x" * 300, "data")])
    base = fresh("loop-home")
    env = dict(ENV, HOME=os.path.join(loop(base, "home"), "child"))
    env.pop("XDG_DATA_HOME", None)
    run("default data folder under a HOME behind a loop of links", 3,
        ["Cannot create folder " + env["HOME"] + "/.local/share/dressup"], [], env=env)
    if os.geteuid() != 0:
        base = fresh("unsearchable")
        os.makedirs(os.path.join(base, "shut"))
        os.chmod(os.path.join(base, "shut"), 0)
        try:
            run("data folder under a folder that cannot be searched", 3, ["Cannot create folder"],
                ["--data-dir", os.path.join(base, "shut", "data")])
        finally:
            os.chmod(os.path.join(base, "shut"), 0o700)
    else:
        print("skip data folder under a folder that cannot be searched: root searches every folder")

    # Characters/ cannot be examined: the drop's save is a failed save, counted, and the rest of
    # the data is untouched.
    data = fresh("loop-characters")
    write(os.path.join(data, "prefs.json"), json.dumps(GOOD_PREFS, indent=4))
    loop(data, "Characters")
    run("Characters/ behind a loop of links, an item dropped", 3,
        ["Characters/Character1.json was not saved", "CheckIsDropCorrect"],
        ["--data-dir", data, "--script", drop], check=prefs_kept(data))

    # Values outside their range are set aside like a wrong type, never wrapped.
    for label, money, level in [("unsigned values beyond an int", "18446744073709551611", "18446744073709551615"),
                                ("money and level below 0", "-5", "-1")]:
        data = fresh("range-" + money)
        text = json.dumps(GOOD_PREFS, indent=4).replace('"money": 57', '"money": ' + money).replace(
            '"CurrentLevel": 3', '"CurrentLevel": ' + level)
        write(os.path.join(data, "prefs.json"), text)

        def check(data=data, text=text):
            found = prefs_kept(data, money=None, CurrentLevel=None)()
            if read(os.path.join(data, "prefs.json.skipped")) != text.encode():
                found.append("prefs.json.skipped does not hold the file as it was")
            return found
        run(label, 0, ["ignored entries out of range: ints.CurrentLevel (%s), ints.money (%s)" % (level, money)],
            ["--data-dir", data], check=check)

    # An oversized preferences file is set aside unread, whole; the outfits are untouched.
    data = fresh("oversized-prefs")
    big = json.dumps({"ints": {"money": 57}, "texts": {"pad": "x" * (2 << 20)}}).encode()
    write(os.path.join(data, "prefs.json"), big)
    write(os.path.join(data, "Characters/Character1.json"), json.dumps(GOOD_OUTFIT, indent=4))

    def oversized(data=data):
        found = []
        if read(os.path.join(data, "prefs.json.corrupt")) != big:
            found.append("prefs.json.corrupt does not hold the oversized file")
        if read(os.path.join(data, "Characters/Character1.json")) != json.dumps(GOOD_OUTFIT, indent=4).encode():
            found.append("the outfit changed")
        return found
    run("preferences file of 2 MiB", 0, ["more than a preferences file can be", "kept it as"], ["--data-dir", data],
        check=oversized)


    # A second copy on a folder another holds changes nothing there, a damaged outfit included.
    data = fresh("held")
    write(os.path.join(data, "Characters/Character1.json"), "{broken")
    held = os.open(data, os.O_RDONLY)
    fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
    try:
        def untouched(data=data):
            names = sorted(os.listdir(os.path.join(data, "Characters"))) + sorted(os.listdir(data))
            return [] if names == ["Character1.json", "Characters"] else ["the held folder changed: %s" % names]
        run("second copy on a held folder with a damaged outfit", 3,
            ["Another copy of the game is using the data folder", "Cannot rename " + data], ["--data-dir", data],
            check=untouched)
    finally:
        os.close(held)


def fill(folder):
    """Writes into `folder` until the disk is full; the filler's path."""
    path = os.path.join(folder, "filler")
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        while True:
            os.write(fd, b"\0" * 512)
    except OSError:
        pass
    finally:
        os.close(fd)
    return path


def full_disk_cases():
    mount = os.path.join(work, "tiny")
    os.makedirs(mount, exist_ok=True)
    subprocess.run(["umount", mount], capture_output=True)  # a mount an interrupted run left
    p = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mount], capture_output=True, text=True)
    if p.returncode != 0:
        print("SKIP the full-disk cases: a 64 KiB tmpfs cannot be mounted here (%s)" % p.stderr.strip())
        return SKIP
    # A stop from outside (CTest's timeout, ^C) still unmounts.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(1))
    try:
        drop = os.path.join(work, "drop.script")
        write(drop, DROP)

        # A long wrong-typed preference on a disk with room for the small file that would replace
        # it but not for the copy that keeps it: the original stays.
        data = os.path.join(mount, "prefs")
        text = json.dumps(dict(GOOD_PREFS, ints=dict(GOOD_PREFS["ints"], bad="lots" * 3000)), indent=4)
        write(os.path.join(data, "prefs.json"), text)
        filler = fill(mount)
        os.truncate(filler, max(0, (os.path.getsize(filler) // 4096 - 1) * 4096))  # a page or two free

        def unchanged():
            got = read(os.path.join(data, "prefs.json"))
            return [] if got == text.encode() else ["prefs.json changed on a full disk: %r" % got]
        run("full disk, a wrong-typed preference", 3, ["ignored entries of the wrong type: ints.bad",
                                                       "could not be copied aside", "was not replaced"],
            ["--data-dir", data], check=unchanged)
        os.remove(filler)

        def kept_both():
            found = prefs_kept(data)()
            if read(os.path.join(data, "prefs.json.skipped")) != text.encode():
                found.append("prefs.json.skipped does not hold the file as it was")
            return found
        run("the same folder once there is room", 0, ["ignored entries of the wrong type: ints.bad", "kept as"],
            ["--data-dir", data], check=kept_both)
        shutil.rmtree(data)

        # A drop on a full disk: the failed save is counted, the old outfit stays whole.
        data = os.path.join(mount, "outfit")
        outfit = json.dumps(GOOD_OUTFIT, indent=4)
        write(os.path.join(data, "prefs.json"), json.dumps(GOOD_PREFS, indent=4))
        write(os.path.join(data, "Characters/Character1.json"), outfit)
        filler = fill(mount)

        def outfit_whole():
            found = prefs_kept(data)()
            if read(os.path.join(data, "Characters/Character1.json")) != outfit.encode():
                found.append("the outfit changed on a full disk")
            return found
        run("full disk, an item dropped", 3, ["Character1.json was not saved; the previous file is kept"],
            ["--data-dir", data, "--script", drop], check=outfit_whole)
        os.remove(filler)
    finally:
        if subprocess.run(["umount", mount], capture_output=True).returncode != 0:
            subprocess.run(["umount", "-l", mount], capture_output=True)
    return 0


def main():
    os.makedirs(work, exist_ok=True)
    if FULL_DISK:
        if full_disk_cases() == SKIP:
            return SKIP
    else:
        general_cases()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
