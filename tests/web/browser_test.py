#!/usr/bin/python3
"""Plays the web build in headless Chromium, the way a child would reach it from a link.

  tests/web/browser_test.py --site build/web/site --native build/release/dressup --assets assets

1. From the map (the first scene) a play script opens Character1's scene and drags a hair item
   onto its slot; the game's screenshot and the canvas itself are compared with the native
   offscreen build's picture of the same frame.
2. After a reload the map shows the item on Character1 (the game's own dump; the data folder
   lives in IndexedDB).
3. With the window at another size, real mouse and touch input through the scaled canvas opens
   the scene again and puts two more items on; each is saved without the run ending, and the
   next reload's map shows them (a game scene starts undressed: its outfit replaces the saved one).
No page may log an error. Then the time to the first frame is measured with the network held
to 20 Mbit/s, for a returning child (a saved outfit) and a first visit, and the frame time read
off the running page.
Prints "N passed, N failed" and exits non-zero on any failure.
"""
import argparse
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.actions import interaction

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
sys.path.insert(0, E2E)
import serve  # noqa: E402
from check_map_shows import problems as outfit_problems  # noqa: E402

SCREEN = (1280, 720)

results = []


def check(name, ok, detail=""):
    results.append(ok)
    print(("PASS " if ok else "FAIL ") + name + (f": {detail}" if detail else ""), flush=True)
    return ok


def difference(a, b):
    a = np.asarray(a.convert("RGB"), dtype=np.int16)
    b = np.asarray(b.convert("RGB"), dtype=np.int16)
    if a.shape != b.shape:
        return None
    d = np.abs(a - b).max(axis=2)
    return float(d.mean()), float((d > 32).mean())


class Browser:
    def __init__(self, profile, width, height):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for a in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", f"--user-data-dir={profile}",
                  f"--window-size={width},{height}", "--force-device-scale-factor=1",
                  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--hide-scrollbars"]:
            options.add_argument(a)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                       options=options)
        self.console = []
        self.resize(width, height)

    def resize(self, width, height):
        """Makes the page's viewport width x height."""
        self.driver.set_window_size(width, height)
        inner = self.driver.execute_script("return [window.innerWidth, window.innerHeight];")
        if inner != [width, height]:
            self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def logs(self):
        for entry in self.driver.get_log("browser"):
            self.console.append(entry)
        return self.console

    def errors(self):
        """The page's error messages since it was opened."""
        return [e["message"] for e in self.logs() if e["level"] == "SEVERE"]

    def log_text(self):
        return "\n".join(e["message"] for e in self.logs())

    def state(self, key):
        return self.driver.execute_script(f"return window.dressup && window.dressup.{key};")

    def wait(self, what, condition, timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            if condition():
                return True
            time.sleep(0.05)
        print(f"  timed out waiting for {what}", flush=True)
        return False

    def open(self, url):
        self.console = []
        self.driver.get(url)
        return self.wait("the first frame", lambda: self.state("firstFrameMs") is not None)

    def canvas_rect(self):
        return self.driver.execute_script(
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")

    def read_file(self, path):
        data = self.driver.execute_script(
            "const b = FS.readFile(arguments[0]); let s = '';"
            "for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
            "return btoa(s);", path)
        return base64.b64decode(data)

    def saved_after(self, count):
        return self.wait("the data folder copied to IndexedDB",
                         lambda: (self.state("saves") or 0) > count and not self.state("syncing"), 20)

    def point(self, name):
        """CSS pixel of the named object, where a play script's press would aim (None: not shown)."""
        found = self.driver.execute_script(
            "const p = Module.ccall('dressup_screen_point', 'string', ['string'], [arguments[0]]);"
            "const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
            "return p ? [p, c.width, c.height, r.left, r.top, r.width, r.height] : null;", name)
        if not found:
            return None
        x, y = map(float, found[0].split())
        width, height, left, top, w, h = found[1:]
        return left + x * w / width, top + (height - y) * h / height

    def pointer(self, touch):
        if touch:
            return ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        return ActionBuilder(self.driver)

    def tap(self, at, touch=False):
        actions = self.pointer(touch)
        p = actions.pointer_action
        p.move_to_location(round(at[0]), round(at[1]))
        p.pointer_down()
        p.pause(0.1)
        p.pointer_up()
        actions.perform()

    def drag(self, start, end, touch=False):
        actions = self.pointer(touch)
        p = actions.pointer_action
        p.move_to_location(round(start[0]), round(start[1]))
        p.pointer_down()
        p.pause(0.1)
        for k in range(1, 21):
            t = k / 20
            p.move_to_location(round(start[0] + (end[0] - start[0]) * t), round(start[1] + (end[1] - start[1]) * t))
            p.pause(0.02)
        p.pause(0.2)
        p.pointer_up()
        actions.perform()

    def close(self):
        self.driver.quit()


def outfit_check(browser, items):
    """What the map's dump (written by map_dump.script) and the outfit file say is wrong."""
    state = json.loads(browser.read_file("/map_state.json"))
    try:
        outfit = json.loads(browser.read_file("/data/Characters/Character1.json"))
    except Exception:  # no such file in the page's data folder
        outfit = None
    return outfit_problems(state, outfit, "Character1", items)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--native", required=True)
    ap.add_argument("--assets", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="dressup-web-")
    site = os.path.join(work, "site")
    shutil.copytree(args.site, site)
    os.makedirs(os.path.join(site, "test"))
    for folder, name in [(HERE, "dress_and_shoot.script"), (E2E, "map_dump.script")]:
        shutil.copy(os.path.join(folder, name), os.path.join(site, "test", name))

    native_dir = os.path.join(work, "native")
    os.makedirs(native_dir)
    native = subprocess.run([os.path.abspath(args.native), "--offscreen", "--assets", args.assets,
                             "--screen", f"{SCREEN[0]}x{SCREEN[1]}", "--data-dir", os.path.join(native_dir, "data"),
                             "--script", os.path.join(HERE, "dress_and_shoot.script")],
                            cwd=native_dir, env={**os.environ, "SDL_AUDIODRIVER": "dummy"},
                            capture_output=True, text=True, timeout=120)
    if not check("native offscreen run of dress_and_shoot.script", native.returncode == 0, native.stderr[-400:]):
        return 1
    native_shot = Image.open(os.path.join(native_dir, "shot.png"))

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(serve.Handler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"

    browser = Browser(os.path.join(work, "profile"), *SCREEN)
    try:
        # 1. The scripted game from the map: its screenshot and the canvas against the native picture.
        ok = browser.open(base + "?script=test/dress_and_shoot.script&pauseOn=/shot.png")
        check("the page shows the map's first frame", ok, "; ".join(browser.errors()))
        check("the screenshot frame comes", browser.wait("the screenshot frame", lambda: browser.state("paused")),
              browser.log_text()[-600:])
        rect = browser.canvas_rect()
        check("canvas fills the window at the game's aspect",
              abs(rect[2] - SCREEN[0]) < 1 and abs(rect[3] - SCREEN[1]) < 1, str(rect))
        shot = Image.open(io.BytesIO(browser.read_file("/shot.png")))
        shot.save(os.path.join(work, "game-shot.png"))
        diff = difference(shot, native_shot)
        # A window's screenshot is the CPU painter's first paint of the frame, sampling each
        # picture directly; warm offscreen frames draw resampled copies: edges differ a little.
        # The tutorial's finger and the bonus wheel's turn may differ too: the C++ libraries of
        # the two builds turn the same random draws into different whole numbers.
        check("game screenshot in the browser matches the native one",
              diff is not None and diff[0] < 4 and diff[1] < 0.04,
              f"mean {diff[0]:.3f}, {100 * diff[1]:.3f}% of pixels off ({work})" if diff else f"size {shot.size}")
        canvas = Image.open(io.BytesIO(browser.driver.find_element("id", "canvas").screenshot_as_png))
        canvas.save(os.path.join(work, "canvas.png"))
        diff = difference(canvas.resize(SCREEN), native_shot)
        check("drawn canvas matches the native picture", diff is not None and diff[0] < 4 and diff[1] < 0.03,
              f"mean {diff[0]:.3f}, {100 * diff[1]:.3f}% of pixels off ({work})" if diff else "")
        browser.driver.execute_script("Module.resumeMainLoop();")
        browser.wait("the script's end", lambda: browser.state("exitCode") is not None)
        check("play script's expectations hold in the browser", browser.state("exitCode") == 0,
              browser.log_text()[-600:])
        check("the outfit is copied to IndexedDB", browser.saved_after(0))
        check("no error on the page (scripted run)", not browser.errors(), "; ".join(browser.errors()))

        # 2. Reload: the map shows the item on Character1, its clothes loaded before the first frame.
        def reload_and_dump():
            browser.open(base + "?script=test/map_dump.script")
            browser.wait("the map's dump", lambda: browser.state("exitCode") is not None, 30)
            return browser.state("exitCode") == 0

        ok = reload_and_dump()
        found = outfit_check(browser, ["Hair_2"]) if ok else ["the dump script failed"]
        check("after a reload the map shows the hair on Character1", not found, "; ".join(found))
        check("a saved outfit's clothes arrive before the map's first frame, only the worn ones",
              set(browser.state("firstPackages") or []) == {"boot", "Map", "Map.outfits.Character1.Hair_2"},
              str(browser.state("firstPackages")))
        check("no error on the page (reloaded)", not browser.errors(), "; ".join(browser.errors()))

        # 3. Another window size: real mouse, then touch, through the scaled canvas.
        # The game scene's packages are held back, as on a slow network: a play press waits on
        # the loading screen until they arrive.
        browser.resize(1000, 700)
        browser.open(base + "?holdRest=1")
        rect = browser.canvas_rect()
        check("canvas fits the window, keeping the aspect", abs(rect[2] / rect[3] - 16 / 9) < 0.01 and rect[2] <= 1000,
              str(rect))
        time.sleep(0.5)
        play = browser.point("Play_Character1")
        check("the map shows Character1's play button", play is not None)
        browser.tap(play or (0, 0))
        time.sleep(1.5)
        check("a scene pressed before its files arrive waits for them",
              "CameraController Awake" not in browser.log_text() and not browser.errors()
              and "Game_Character1" not in browser.state("packagesLoaded"),
              "; ".join(browser.errors()[:3]) + f" packages {browser.state('packagesLoaded')}")
        browser.driver.execute_script("window.dressup.releaseRest();")
        check("a click on the scaled canvas presses the play button",
              browser.wait("the game scene", lambda: "CameraController Awake" in browser.log_text(), 20))
        check("the first touch or click starts the sound",
              browser.driver.execute_script("const c = Module.SDL2 && Module.SDL2.audioContext;"
                                            "return c ? c.state : 'no audio context';") == "running")

        def put_on(slot, item, touch):
            how = "touch" if touch else "mouse"
            time.sleep(1.5)  # the scene's panels settle
            browser.tap(browser.point(f"Button_{slot}") or (0, 0), touch)
            time.sleep(1.0)  # the slot's strip slides in
            placed = f"CheckIsDropCorrect  @ Character1/Slot_{slot}"
            drops = browser.log_text().count(placed)
            saves = browser.state("saves")
            start, end = browser.point(item), browser.point(f"Slot_{slot}")
            if not check(f"{item} and its slot are shown", start is not None and end is not None, f"{start} {end}"):
                return
            browser.drag(start, end, touch)
            check(f"a {how} drag puts {item} on its slot",
                  browser.wait(f"the {how} drop", lambda: browser.log_text().count(placed) > drops, 10),
                  browser.log_text()[-400:])
            check(f"the {how} drop is saved while the game runs on", browser.saved_after(saves))

        put_on("Body", "Body_2", touch=False)
        put_on("Pants", "Pants_1", touch=True)
        stats = browser.state("frameStats")
        check("no error on the page (pointer run)", not browser.errors(), "; ".join(browser.errors()))

        browser.resize(*SCREEN)
        ok = reload_and_dump()
        # The game scene started undressed, so its outfit replaced the saved one.
        found = outfit_check(browser, ["Body_2", "Pants_1"]) if ok else ["the dump script failed"]
        check("the next reload's map shows the two items put on by pointer", not found, "; ".join(found))
        check("no error on the page (reloaded again)", not browser.errors(), "; ".join(browser.errors()))

        # Figures: first frame from an empty cache, local and at 20 Mbit/s, for a child coming back
        # (a saved outfit: the map waits for its clothes) and, with the storage cleared, a first visit.
        browser.driver.execute_cdp_cmd("Network.enable", {})
        browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})

        def first_frames(visit):
            for label, throughput in (("local", None), ("20 Mbit/s", 20e6 / 8)):
                browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 20 if throughput else 0,
                    "downloadThroughput": throughput or -1, "uploadThroughput": throughput or -1})
                browser.open(base)
                print(f"FIGURE first frame ({visit}, {label}): {browser.state('firstFrameMs'):.0f} ms; "
                      f"packages {browser.state('firstPackages')}; timeline {browser.state('timeline')}", flush=True)
            browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

        first_frames("saved outfit")
        browser.driver.get("about:blank")
        browser.driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                       {"origin": base.rstrip("/"), "storageTypes": "indexeddb"})
        first_frames("first visit")
        check("a first visit's map waits for no saved outfit's clothes",
              not any(n.startswith("Map.outfits") for n in browser.state("firstPackages")), str(browser.state("firstPackages")))
        browser.wait("the other scenes' packages", lambda: browser.state("backgroundDone"), 60)
        check("every scene's package arrives in the background", browser.state("backgroundDone"))
        loaded, first = browser.state("packagesLoaded"), browser.state("firstPackages")
        check("the music is not waited for, and comes first after the first frame",
              "music" not in first and loaded[len(first)] == "music", f"{first} then {loaded}")
        check("no error on the page (first visit)", not browser.errors(), "; ".join(browser.errors()[:5]))
        if stats:
            print(f"FIGURE frame time in the browser (Game_Character1, 1000x562 canvas): program {stats['meanMs']:.2f} ms "
                  f"mean, {stats['maxMs']:.2f} ms max; between frames {stats['intervalMs']:.2f} ms mean, "
                  f"{stats['intervalMaxMs']:.2f} ms max (120 frames)", flush=True)
        browser.wait("frame times on the map", lambda: browser.state("frameStats"), 10)
        stats = browser.state("frameStats")
        if stats:
            print(f"FIGURE frame time in the browser (Map, 1280x720): program {stats['meanMs']:.2f} ms "
                  f"mean, {stats['maxMs']:.2f} ms max; between frames {stats['intervalMs']:.2f} ms mean", flush=True)
    finally:
        browser.close()
        server.shutdown()
    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    if failed == 0:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
