// The page around the game: fits the canvas to the window at the game's aspect, loads the program
// and the first scene's asset packages behind a loading bar, keeps the data folder in the
// browser's IndexedDB, fetches the other scenes' packages once the first frame shows.
//
// Query parameters (for tests and bug reports): scene=NAME starts there, script=URL plays a
// play script (fetched into the program's files), dev=1 turns the developer tools on, pauseOn=PATH
// holds the frames once the program has written that file (a test's screenshot moment),
// holdRest=1 fetches the other scenes' packages only when dressup.releaseRest() is called (a
// test's slow network).
(function () {
  "use strict";
  const ASPECT = 1280 / 720;
  const DATA_DIR = "/data";
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const bar = document.querySelector("#bar > div");
  const statusLine = document.getElementById("status");
  const fullscreenButton = document.getElementById("fullscreen");
  const started = performance.now();

  // What a test or a person can read off the page.
  const state = (window.dressup = {
    timeline: {}, firstFrameMs: null, exitCode: null, saves: 0, syncing: false, errors: [],
    packagesLoaded: [], backgroundDone: false, frameStats: null, photos: [],
  });

  function mark(what) { state.timeline[what] = Math.round(performance.now() - started); }

  function fit() {
    const w = window.innerWidth, h = window.innerHeight;
    let cw = w, ch = Math.round(w / ASPECT);
    if (ch > h) { ch = h; cw = Math.round(h * ASPECT); }
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
  }
  fit();
  // Added before the program's own resize handler, so it reads the new size.
  window.addEventListener("resize", fit);

  function fail(message) {
    state.errors.push(message);
    statusLine.textContent = message;
    console.error(message);
  }

  // Audio may only start after a gesture: resume the context on the first touch, click or key.
  function resumeAudio() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, resumeAudio, true);

  fullscreenButton.addEventListener("click", () => {
    const stage = document.getElementById("stage");
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    else if (stage.webkitRequestFullscreen) stage.webkitRequestFullscreen();
    canvas.focus();
  });

  // Downloads with progress; `onBytes` gets each chunk's length.
  async function download(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ": " + response.status);
    if (!response.body || !response.body.getReader) {
      const buffer = await response.arrayBuffer();
      onBytes(buffer.byteLength);
      return new Uint8Array(buffer);
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes;
  }

  function install(pkg, bytes) {
    for (const [path, offset, size] of pkg.files) {
      const folder = path.substring(0, path.lastIndexOf("/"));
      if (folder) FS.mkdirTree(folder);
      FS.writeFile(path, bytes.subarray(offset, offset + size));
    }
    state.packagesLoaded.push(pkg.name);
  }

  // The data folder goes to IndexedDB after every write the program reports; writes that come
  // while a copy is under way are taken by one more copy after it.
  let syncAgain = false;
  function syncData() {
    if (state.syncing) { syncAgain = true; return; }
    state.syncing = true;
    FS.syncfs(false, (err) => {
      state.syncing = false;
      if (err) console.error("Saving to the browser's storage failed: " + err);
      else state.saves++;
      if (syncAgain) { syncAgain = false; syncData(); }
    });
  }
  // A drop whose snap has not arrived is saved first, as a quit saves it.
  window.addEventListener("pagehide", () => {
    if (window.Module && Module._dressup_page_closing) Module._dressup_page_closing();
    if (window.FS) syncData();
  });

  const args = ["--assets", "/assets", "--data-dir", DATA_DIR];
  if (params.get("scene")) args.push("--scene", params.get("scene"));
  if (params.get("dev") === "1") args.push("--dev");

  let dataReady = null;  // resolved with the first packages' bytes
  let lastFrameAt = null;
  const frameGaps = [];
  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    // The program's log goes to stderr; its error lines are the page's errors.
    printErr: (text) => (text.startsWith("[error]") ? console.error(text) : console.log(text)),
    preRun: [() => {
      FS.mkdir(DATA_DIR);
      FS.mount(IDBFS, {}, DATA_DIR);
      Module.addRunDependency("first-assets");
      const saved = new Promise((resolve) => FS.syncfs(true, (err) => {
        if (err) console.error("Reading the browser's storage failed: " + err);
        resolve();
      }));
      Promise.all([dataReady, saved]).then(async ([{ packages, script }]) => {
        mark("assets");
        for (const [pkg, bytes] of packages) install(pkg, bytes);
        // Saved outfits show on the first scene: their clothes come before it.
        const withSaved = savedOutfitPackages(firstScene);
        for (const pkg of rest.filter((p) => withSaved.includes(p.name))) {
          total += pkg.bytes;
          install(pkg, await download(pkg.url, onBytes));
          rest = rest.filter((p) => p !== pkg);
        }
        if (script !== null) {
          FS.writeFile("/play.script", script);
          Module.arguments.push("--script", "/play.script");
        }
        mark("main");
        Module.removeRunDependency("first-assets");
      }).catch((e) => fail("Loading failed: " + e.message));
    }],
    // Called by the program: after its first frame, after each file it wrote, at its end.
    onFirstFrame() {
      if (params.get("pauseOn")) watchForPause(params.get("pauseOn"));
      state.firstFrameMs = performance.now() - started;
      mark("firstFrame");
      state.firstPackages = state.packagesLoaded.slice();
      document.getElementById("loading").style.display = "none";
      fullscreenButton.classList.add("shown");
      canvas.focus();
      loadRest();
    },
    onDataWritten(path) {
      syncData();
      if (typeof path === "string" && /\/Photos\/[^/]+\.png$/.test(path)) offerPhoto(path);
    },
    // Time the program takes per frame (its own report) and between frames (the display's pace).
    onFrameStats(frames, meanMs, maxMs) {
      const gaps = frameGaps.splice(0);
      const gapMean = gaps.reduce((a, b) => a + b, 0) / Math.max(1, gaps.length);
      state.frameStats = { frames, meanMs, maxMs, intervalMs: gapMean, intervalMaxMs: Math.max(0, ...gaps) };
    },
    preMainLoop() {
      const now = performance.now();
      if (lastFrameAt !== null) frameGaps.push(now - lastFrameAt);
      lastFrameAt = now;
      if (frameGaps.length > 240) frameGaps.shift();
    },
    onGameEnd(code) {
      state.exitCode = code;
      syncData();
    },
  };

  // A photo the game has just saved (the camera button): offered to the share sheet where the
  // browser has one, else as a download. Its names are listed in dressup.photos.
  function offerPhoto(path) {
    const name = path.slice(path.lastIndexOf("/") + 1);
    const blob = new Blob([FS.readFile(path)], { type: "image/png" });
    state.photos.push(name);
    const file = typeof File === "function" ? new File([blob], name, { type: "image/png" }) : null;
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      // Cancelling the sheet is the player's choice; only a refused share falls back.
      navigator.share({ files: [file] }).catch((e) => { if (!e || e.name !== "AbortError") saveFile(blob, name); });
      return;
    }
    saveFile(blob, name);
  }
  function saveFile(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Stops the frames right after the one in which the program wrote `path`.
  function watchForPause(path) {
    Module.postMainLoop = () => {
      if (state.paused || !FS.analyzePath(path).exists) return;
      Module.pauseMainLoop();
      state.paused = true;
    };
  }

  let manifest = null, firstScene = null, rest = [], total = 0, got = 0;
  const onBytes = (n) => {
    got += n;
    bar.style.width = Math.min(100, (100 * got) / total).toFixed(1) + "%";
  };

  // The packages holding the clothes that the outfits saved in the data folder wear on `scene`.
  // An outfit file that cannot be read brings all its character's clothes (the game reports it).
  function savedOutfitPackages(scene) {
    const folder = DATA_DIR + "/" + manifest.savedOutfits;
    if (!FS.analyzePath(folder).exists) return [];
    const byCharacter = (manifest.scenesWithSavedOutfits || {})[scene] || {};
    const out = new Set();
    for (const file of FS.readdir(folder).filter((n) => n.endsWith(".json"))) {
      const items = byCharacter[file.slice(0, -".json".length)] || {};
      let worn = Object.keys(items);
      try {
        const outfit = JSON.parse(FS.readFile(folder + "/" + file, { encoding: "utf8" }));
        worn = outfit.list_Clothes.map((c) => c.clothName);
      } catch (e) { /* worn stays every item */ }
      for (const item of worn) for (const name of items[item] || []) out.add(name);
    }
    return [...out];
  }
  // The program asks before it loads a scene in the background: false holds its loading screen
  // at 0, and that scene's packages jump the queue.
  Module.sceneReady = (scene) => {
    const needs = manifest.scenes[scene] || [];
    const waiting = savedOutfitPackages(scene).concat(needs).filter((name) => !state.packagesLoaded.includes(name));
    if (waiting.length === 0) return true;
    rest.sort((a, b) => waiting.includes(b.name) - waiting.includes(a.name));
    return false;
  };
  let released = params.get("holdRest") !== "1";
  let onRelease = null;
  state.releaseRest = () => { released = true; if (onRelease) onRelease(); };
  async function loadRest() {
    if (!released) await new Promise((resolve) => { onRelease = resolve; });
    while (rest.length > 0) {
      const pkg = rest[0];
      try {
        const bytes = await download(pkg.url, () => {});
        rest = rest.filter((p) => p !== pkg);
        install(pkg, bytes);
        if (pkg.files.some(([path]) => path.startsWith("/assets/Resources/Sounds/"))) Module._dressup_sounds_arrived();
      } catch (e) {
        fail("Loading " + pkg.name + " failed: " + e.message);
        return;
      }
    }
    state.backgroundDone = true;
  }

  async function start() {
    manifest = await (await fetch("packages.json", { cache: "no-cache" })).json();
    const pkgs = manifest.packages;
    // The packages the first scene reads come first; the rest follows its first frame.
    firstScene = params.get("scene") || Object.keys(manifest.scenes)[0];
    const needs = manifest.scenes[firstScene] || pkgs.map((p) => p.name);
    const first = pkgs.filter((p) => needs.includes(p.name));
    rest = pkgs.filter((p) => !first.includes(p));
    total = manifest.wasmBytes + first.reduce((n, p) => n + p.bytes, 0);
    const scriptUrl = params.get("script");
    dataReady = Promise.all([
      Promise.all(first.map(async (p) => [p, await download(p.url, onBytes)])),
      scriptUrl ? fetch(scriptUrl, { cache: "no-cache" }).then((r) => r.text()) : Promise.resolve(null),
    ]).then(([packages, script]) => ({ packages, script }));
    dataReady.catch(() => {});
    // The program compiles while it downloads; the bar counts its bytes on the way.
    Module.instantiateWasm = (imports, receive) => {
      const counted = fetch(manifest.wasm).then((response) => {
        if (!response.ok) throw new Error(manifest.wasm + ": " + response.status);
        const reader = response.body.getReader();
        const stream = new ReadableStream({
          async pull(controller) {
            const { done, value } = await reader.read();
            if (done) return controller.close();
            onBytes(value.length);
            controller.enqueue(value);
          },
        });
        return new Response(stream, { headers: { "Content-Type": "application/wasm" } });
      });
      const compiled = WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(counted, imports)
        : counted.then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, imports));
      compiled.then((result) => {
        mark("program");
        receive(result.instance);
      }, (e) => fail("Loading the program failed: " + e.message));
      return {};
    };
    const tag = document.createElement("script");
    tag.src = manifest.program;
    tag.onerror = () => fail("Loading the program failed");
    document.body.appendChild(tag);
  }
  start().catch((e) => fail("Loading failed: " + e.message));
})();
