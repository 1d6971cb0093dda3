#!/usr/bin/python3
"""Plays the web build in headless Chromium, the way a child would reach it from a link.

  tests/web/browser_test.py --site build/web/site --native build/release/dressup --assets assets

1. A play script drags the demo's spinner onto the character; the game's screenshot and the
   canvas itself are compared with the native offscreen build's picture of the same frame.
2. After a reload the spinner is where it was dropped (the data folder lives in IndexedDB).
3. With the window at another size, real mouse and touch drags through the scaled canvas move it
   again; each drop is saved without the run ending, and the next reload finds the last one.
No page may log an error. Then the time to the first frame is measured with the network held
to 20 Mbit/s, and the frame time read off the running page.
Prints "N passed, N failed" and exits non-zero on any failure.
"""
import argparse
import base64
import functools
import http.server
import io
import os
import re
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
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
import serve  # noqa: E402

SCREEN = (1280, 720)
ORTHO = 3.75  # the demo camera's half height in world units

results = []


def check(name, ok, detail=""):
    results.append(ok)
    print(("PASS " if ok else "FAIL ") + name + (f": {detail}" if detail else ""), flush=True)
    return ok


def world_to_css(canvas_rect, x, y):
    """CSS pixel of a world point on the canvas (the camera is at the origin)."""
    left, top, w, h = canvas_rect
    ppu = h / (2 * ORTHO)
    return left + w / 2 + x * ppu, top + h / 2 - y * ppu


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

    def errors(self, allowed=()):
        """The page's error messages, less the game's error lines in `allowed`."""
        out = []
        for e in self.logs():
            if e["level"] != "SEVERE":
                continue
            line = re.search(r'"(\[error\] .*)"$', e["message"])
            if line and line.group(1).replace('\\"', '"') in allowed:
                continue
            out.append(e["message"])
        return out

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

    def drag(self, start, end, touch=False):
        if touch:
            finger = PointerInput(interaction.POINTER_TOUCH, "finger")
            actions = ActionBuilder(self.driver, mouse=finger)
        else:
            actions = ActionBuilder(self.driver)
        p = actions.pointer_action
        p.move_to_location(round(start[0]), round(start[1]))
        p.pointer_down()
        p.pause(0.1)
        for k in range(1, 11):
            t = k / 10
            p.move_to_location(round(start[0] + (end[0] - start[0]) * t), round(start[1] + (end[1] - start[1]) * t))
            p.pause(0.03)
        p.pause(0.1)
        p.pointer_up()
        actions.perform()

    def close(self):
        self.driver.quit()


def dropped_at(text):
    """The last "dropped Spinner at X Y" of the log, in hundredths of a unit."""
    found = re.findall(r"dropped Spinner at (-?\d+) (-?\d+)", text)
    return tuple(map(int, found[-1])) if found else None


def near(got, want, tolerance):
    return got is not None and all(abs(g - w) <= tolerance for g, w in zip(got, want))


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
    for name in os.listdir(HERE):
        if name.endswith(".script"):
            shutil.copy(os.path.join(HERE, name), os.path.join(site, "test", name))

    native_dir = os.path.join(work, "native")
    os.makedirs(native_dir)

    def native_shot(scene, script):
        """The native offscreen build's picture of the script's screenshot frame."""
        folder = os.path.join(native_dir, scene)
        os.makedirs(folder)
        run = subprocess.run([os.path.abspath(args.native), "--offscreen", "--assets", args.assets, "--scene", scene,
                              "--screen", f"{SCREEN[0]}x{SCREEN[1]}", "--data-dir", os.path.join(folder, "data"),
                              "--script", os.path.join(HERE, script)],
                             cwd=folder, env={**os.environ, "SDL_AUDIODRIVER": "dummy"},
                             capture_output=True, text=True, timeout=120)
        check(f"native offscreen run of {script}", run.returncode == 0, run.stderr[-400:])
        return Image.open(os.path.join(folder, "shot.png"))

    first_scene = subprocess.run([os.path.abspath(args.native), "--headless", "--assets", args.assets, "--frames", "30",
                                  "--data-dir", os.path.join(native_dir, "data-first")],
                                 cwd=native_dir, capture_output=True, text=True, timeout=120)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(serve.Handler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"

    browser = Browser(os.path.join(work, "profile"), *SCREEN)
    try:
        # 1. Scripted drags, the game's screenshot and the canvas against the native pictures:
        # the demo's spinner onto the character, the drag engine's dress onto its slot.
        def scripted(scene, script):
            native = native_shot(scene, script)
            ok = browser.open(base + f"?scene={scene}&script=test/{script}&pauseOn=/shot.png")
            check(f"{scene}: page shows its first frame", ok, "; ".join(browser.errors()))
            browser.wait("the screenshot frame", lambda: browser.state("paused"))
            rect = browser.canvas_rect()
            check(f"{scene}: canvas fills the window at the game's aspect",
                  abs(rect[2] - SCREEN[0]) < 1 and abs(rect[3] - SCREEN[1]) < 1, str(rect))
            shot = Image.open(io.BytesIO(browser.read_file("/shot.png")))
            shot.save(os.path.join(work, f"{scene}-game-shot.png"))
            diff = difference(shot, native)
            # A window's screenshot is the CPU painter's first paint of the frame, sampling each
            # picture directly; warm offscreen frames draw resampled copies: edges differ a little.
            check(f"{scene}: game screenshot in the browser matches the native one",
                  diff is not None and diff[0] < 4 and diff[1] < 0.04,
                  f"mean {diff[0]:.3f}, {100 * diff[1]:.3f}% of pixels off" if diff else f"size {shot.size}")
            canvas = Image.open(io.BytesIO(browser.driver.find_element("id", "canvas").screenshot_as_png))
            canvas.save(os.path.join(work, f"{scene}-canvas.png"))
            diff = difference(canvas.resize(SCREEN), native)
            check(f"{scene}: drawn canvas matches the native picture", diff is not None and diff[0] < 4 and diff[1] < 0.03,
                  f"mean {diff[0]:.3f}, {100 * diff[1]:.3f}% of pixels off (canvas: {work})" if diff else "")
            browser.driver.execute_script("Module.resumeMainLoop();")
            browser.wait("the script's end", lambda: browser.state("exitCode") is not None)
            check(f"{scene}: play script's expectations hold in the browser", browser.state("exitCode") == 0,
                  browser.log_text()[-600:])
            check(f"{scene}: no error on the page", not browser.errors(), "; ".join(browser.errors()))

        scripted("DragDemo", "drag_demo_shoot.script")
        scripted("Demo", "drag_and_shoot.script")
        check("the drop is copied to IndexedDB", browser.saved_after(0))

        # 2. Reload: the drop is still there.
        browser.open(base + "?scene=Demo")
        browser.wait("the restore line", lambda: "Spinner restored at" in browser.log_text(), 10)
        check("after a reload the spinner is where it was dropped", "Spinner restored at 0 -35" in browser.log_text(),
              re.findall(r"restored at [-\d ]+", browser.log_text()))

        # 3. Another window size: real mouse, then touch, through the scaled canvas.
        before = browser.canvas_rect()
        browser.resize(1000, 700)
        browser.wait("the canvas to refit", lambda: browser.canvas_rect() != before)
        rect = browser.canvas_rect()
        check("canvas refits the window, keeping the aspect", abs(rect[2] / rect[3] - 16 / 9) < 0.01 and rect[2] <= 1000,
              str(rect))
        time.sleep(0.3)
        saves = browser.state("saves")
        browser.drag(world_to_css(rect, 0, -0.35), world_to_css(rect, -4, 1.5))
        browser.wait("the mouse drop", lambda: dropped_at(browser.log_text()) is not None, 10)
        unit = 100 * 2 * ORTHO / rect[3]  # hundredths of a unit per CSS pixel
        got = dropped_at(browser.log_text())
        check("a mouse drag through the scaled canvas lands where the pointer let go", near(got, (-400, 150), 3 * unit + 1),
              str(got))
        check("that drop is saved while the game runs on", browser.saved_after(saves))
        check("the first touch or click starts the sound",
              browser.driver.execute_script("const c = Module.SDL2 && Module.SDL2.audioContext;"
                                            "return c ? c.state : 'no audio context';") == "running")
        saves = browser.state("saves")
        browser.drag(world_to_css(rect, -4, 1.5), world_to_css(rect, 3, -1), touch=True)
        browser.wait("the touch drop", lambda: dropped_at(browser.log_text()) != got, 10)
        got = dropped_at(browser.log_text())
        check("a touch drag lands where the finger lifted", near(got, (300, -100), 3 * unit + 1), str(got))
        check("the touch drop is saved", browser.saved_after(saves))
        stats = browser.state("frameStats")
        check("no error on the page (pointer run)", not browser.errors(), "; ".join(browser.errors()))

        browser.resize(*SCREEN)
        browser.open(base + "?scene=Demo")
        browser.wait("the restore line", lambda: "Spinner restored at" in browser.log_text(), 10)
        restored = re.findall(r"Spinner restored at (-?\d+) (-?\d+)", browser.log_text())
        check("the next reload finds the last drop", bool(restored) and tuple(map(int, restored[-1])) == got,
              str(restored))
        time.sleep(2.5)
        stats = browser.state("frameStats") or stats
        check("no error on the page (reloaded)", not browser.errors(), "; ".join(browser.errors()))

        # Figures: first frame from an empty cache, local and at 20 Mbit/s; frame times.
        for label, throughput in (("local", None), ("20 Mbit/s", 20e6 / 8)):
            browser.driver.execute_cdp_cmd("Network.enable", {})
            browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 20 if throughput else 0,
                "downloadThroughput": throughput or -1, "uploadThroughput": throughput or -1})
            browser.open(base)
            print(f"FIGURE first frame ({label}, first scene of the build list): "
                  f"{browser.state('firstFrameMs'):.0f} ms; timeline {browser.state('timeline')}", flush=True)
        browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        browser.wait("the other scenes' packages", lambda: browser.state("backgroundDone"), 60)
        check("every scene's package arrives in the background", browser.state("backgroundDone"))
        # A saved outfit shows on the map: its clothes must arrive before the first frame; a first
        # visit (no outfit saved) starts without them.
        browser.open(base)
        check("a first visit's map waits for no saved outfit's clothes", "Map.outfits" not in browser.state("firstPackages"),
              str(browser.state("firstPackages")))
        browser.driver.execute_script(
            "FS.mkdirTree('/data/Characters');"
            "FS.writeFile('/data/Characters/Character1.json', '{\"list_Clothes\": []}');"
            "FS.syncfs(false, () => { window.dressup.outfitStored = true; });")
        browser.wait("the outfit stored", lambda: browser.state("outfitStored"), 10)
        browser.open(base)
        check("with a saved outfit the map's first frame waits for the clothes",
              "Map.outfits" in browser.state("firstPackages"), str(browser.state("firstPackages")))

        # Scenes whose components are not all built yet log the same errors natively.
        native_errors = set(line for line in first_scene.stderr.splitlines() if line.startswith("[error] "))
        errors = browser.errors(native_errors)
        check("no error on the page of its own (first scene)", not errors, "; ".join(errors[:5]))
        if stats:
            print(f"FIGURE frame time in the browser (demo, 1000x562 canvas): program {stats['meanMs']:.2f} ms "
                  f"mean, {stats['maxMs']:.2f} ms max; between frames {stats['intervalMs']:.2f} ms mean, "
                  f"{stats['intervalMaxMs']:.2f} ms max (120 frames)", flush=True)
        browser.wait("frame times on the map", lambda: browser.state("frameStats"), 10)
        stats = browser.state("frameStats")
        if stats:
            print(f"FIGURE frame time in the browser (first scene, 1280x720): program {stats['meanMs']:.2f} ms "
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
