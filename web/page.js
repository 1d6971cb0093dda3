// The page around the game: fits the canvas to the window at the game's aspect, loads the program
// and the first scene's asset packages behind a loading bar, keeps the data folder in the
// browser's IndexedDB (in memory, with a sign, where there is none), fetches the other packages
// once the first frame shows, and hands the site to a service worker for offline play.
//
// Sections: layout and buttons; sound; retries and the retry button; downloads; packages;
// storage; the program's callbacks; start-up.
//
// Nothing that fails to arrive stops anything else: every download is tried again with backoff,
// and after a few tries the retry button (an icon) shows wherever a child is waiting.
//
// Query parameters (for tests and bug reports): scene=NAME starts there, script=URL plays a
// play script (fetched into the program's files), dev=1 turns the developer tools on, pauseOn=PATH
// holds the frames once the program has written that file (a test's screenshot moment),
// holdRest=1 fetches the other scenes' packages only when dressup.releaseRest() is called (a
// test's slow network), sw=0 registers no service worker.
(function () {
  "use strict";
  const ASPECT = 1280 / 720;
  const DATA_DIR = "/data";
  // Waits between the tries of a download; after the last one the retry button shows.
  const RETRY_DELAYS_MS = [500, 1000, 2000, 4000];
  // A package nobody waits for keeps being tried this often once its tries are used up.
  const QUIET_RETRY_MS = 15000;
  // Background downloads at once (a waiting scene's packages take every slot).
  const PARALLEL = 2;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const loading = document.getElementById("loading");
  const bar = document.querySelector("#bar > div");
  const fullscreenButton = document.getElementById("fullscreen");
  const retryButton = document.getElementById("retry");
  const noStorageSign = document.getElementById("nostore");
  const started = performance.now();

  // What a test or a person can read off the page.
  const state = (window.dressup = {
    timeline: {}, firstFrameMs: null, exitCode: null, saves: 0, syncing: false, errors: [],
    packagesLoaded: [], packagesStarted: [], backgroundDone: false, frameStats: null, storage: null, retryShown: false,
    failures: 0, sceneWaits: [], barShown: [], photos: [],
  });

  function mark(what) { state.timeline[what] = Math.round(performance.now() - started); }

  function fail(message) {
    state.errors.push(message);
    console.error(message);
  }

  // ---- Layout and buttons ----------------------------------------------------------------

  if (matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0) {
    document.documentElement.classList.add("touch");
  }

  // The canvas keeps the game's aspect; the full-screen button goes into a letterbox band when
  // there is room for it, and otherwise sits small and faint over the game's corner.
  function fit() {
    const w = window.innerWidth, h = window.innerHeight;
    let cw = w, ch = Math.round(w / ASPECT);
    if (ch > h) { ch = h; cw = Math.round(h * ASPECT); }
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
    const size = 44, side = (w - cw) / 2, band = (h - ch) / 2;
    const s = fullscreenButton.style;
    fullscreenButton.classList.toggle("over", side < size + 8 && band < size + 8);
    if (side >= size + 8) {
      s.right = Math.round((side - size) / 2) + "px";
      s.bottom = Math.round(band + 10) + "px";
    } else if (band >= size + 8) {
      s.right = Math.round(side + 10) + "px";
      s.bottom = Math.round((band - size) / 2) + "px";
    } else {
      s.right = Math.round(side + 6) + "px";
      s.bottom = Math.round(band + 6) + "px";
    }
  }
  fit();
  // Added before the program's own resize handler, so it reads the new size.
  window.addEventListener("resize", fit);

  // The stage (canvas and buttons) goes full screen, so the button stays there to leave it.
  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  fullscreenButton.addEventListener("click", () => {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
      const asked = request && request.call(stage);
      // A phone turned on its side stays so in full screen where the browser allows it.
      if (asked && asked.then) {
        asked.then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
          .catch(() => {});
      }
    }
    canvas.focus();
  });
  function fullscreenChanged() { fullscreenButton.classList.toggle("leave", !!fullscreenElement()); }
  document.addEventListener("fullscreenchange", fullscreenChanged);
  document.addEventListener("webkitfullscreenchange", fullscreenChanged);

  // ---- Sound ----------------------------------------------------------------------------

  // Browsers let sound start only after a gesture: touchend, click or a key (a touch's
  // pointerdown or touchstart is none, and a resume tried then is refused with a console
  // warning). SDL tries on the first touchstart: a resume before the page's first gesture does
  // nothing here, and the page resumes on the gestures themselves.
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Base = window[name];
    if (typeof Base !== "function") continue;
    window[name] = class extends Base {
      resume() {
        const activation = navigator.userActivation;
        if (activation && !activation.hasBeenActive) return Promise.resolve();
        return super.resume();
      }
    };
  }
  function audioContext() { return window.Module && Module.SDL2 && Module.SDL2.audioContext; }
  let hiddenPaused = false;
  function resumeAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }
  for (const type of ["touchend", "click", "keydown"]) window.addEventListener(type, resumeAudio, true);
  // The music stops while the tab is hidden, and goes on when it shows again.
  document.addEventListener("visibilitychange", () => {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden && ctx.state === "running") {
      hiddenPaused = true;
      ctx.suspend();
    } else if (!document.hidden && hiddenPaused) {
      hiddenPaused = false;
      ctx.resume();
    }
  });

  // ---- Retries and the retry button -----------------------------------------------------

  // Whatever waits for a retry (a pause between tries, or the button) wakes on a press of the
  // button and when the browser says it is online again.
  let wakers = [];
  function wakeAll() {
    const w = wakers;
    wakers = [];
    for (const f of w) f();
  }
  window.addEventListener("online", wakeAll);
  function pause(ms) {
    return new Promise((resolve) => {
      const timer = setTimeout(done, ms);
      function done() { clearTimeout(timer); wakers = wakers.filter((f) => f !== done); resolve(); }
      wakers.push(done);
    });
  }
  let retryWaiters = 0;
  function showRetry(shown) {
    state.retryShown = shown;
    retryButton.hidden = !shown;
  }
  retryButton.addEventListener("click", () => {
    showRetry(false);
    retryPressed();
    wakeAll();
  });
  // Resolves on the next press of the retry button (shown until then), or when back online.
  function untilRetry() {
    retryWaiters++;
    showRetry(true);
    return new Promise((resolve) => wakers.push(() => {
      if (--retryWaiters === 0 && !stuckWaited()) showRetry(false);
      resolve();
    }));
  }
  function noteFailure(what, e, tries) {
    state.failures++;
    console.log("Loading " + what + " failed (" + (e && e.message) + "), try " + tries);
  }
  // Runs `attempt` until it succeeds: a few tries with pauses, then on each retry.
  async function withRetries(what, attempt) {
    for (let tries = 0; ;) {
      try {
        return await attempt();
      } catch (e) {
        noteFailure(what, e, tries + 1);
        if (tries < RETRY_DELAYS_MS.length) await pause(RETRY_DELAYS_MS[tries++]);
        else { await untilRetry(); tries = 0; }
      }
    }
  }

  // ---- Downloads ------------------------------------------------------------------------

  // Fetches `url` into job.chunks, counting each chunk with onBytes. A job stopped (job.abort)
  // or broken keeps what has arrived, and the next try asks for the rest only (a range), where
  // the server sends ranges; otherwise it starts again.
  async function download(url, job, onBytes) {
    const controller = new AbortController();
    job.abort = () => controller.abort();
    const headers = job.got > 0 ? { Range: "bytes=" + job.got + "-" } : {};
    try {
      const response = await fetch(url, { headers, signal: controller.signal });
      if (response.status === 206) {
        const range = /^bytes (\d+)-/.exec(response.headers.get("Content-Range") || "");
        if (!range || Number(range[1]) !== job.got) throw new Error(url + ": a range from elsewhere");
      } else if (response.ok) {
        onBytes(-job.got);
        job.chunks = [];
        job.got = 0;
      } else {
        throw new Error(url + ": " + response.status);
      }
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        job.chunks.push(value);
        job.got += value.length;
        onBytes(value.length);
      }
    } finally {
      job.abort = null;
    }
    const bytes = new Uint8Array(job.got);
    let at = 0;
    for (const c of job.chunks) { bytes.set(c, at); at += c.length; }
    job.chunks = [];
    job.got = 0;
    return bytes;
  }

  // ---- Packages -------------------------------------------------------------------------

  let manifest = null, firstScene = null;
  let fsReady = false;
  const installed = new Set();  // the files put into the program's file system
  const byName = new Map();     // package name -> its record (with the download's state)
  // What the first frame, or a scene pressed before its files arrived, waits for now; while it
  // is not empty nothing else downloads (a started download pauses and later goes on).
  let waitedFor = new Set();
  let held = params.get("holdRest") === "1";
  let beforeFirstFrame = true;
  let running = 0;
  let onArrival = [];

  // The loading bar before the first frame: the bytes of the program and the first packages.
  let total = 0, got = 0;
  function onBytes(n) {
    got += n;
    bar.style.width = Math.max(0, Math.min(100, (100 * got) / Math.max(1, total))).toFixed(1) + "%";
  }

  function isLoaded(pkg) { return pkg.status === "done"; }

  function install(pkg, bytes) {
    for (const [path, offset, size] of pkg.files) {
      const folder = path.substring(0, path.lastIndexOf("/"));
      if (folder) FS.mkdirTree(folder);
      FS.writeFile(path, bytes.subarray(offset, offset + size));
      installed.add(path);
    }
    state.packagesLoaded.push(pkg.name);
    if (pkg.files.some(([path]) => path.startsWith("/assets/Resources/Sounds/")) && !beforeFirstFrame) {
      Module._dressup_sounds_arrived();
    }
  }

  function arrived(pkg, bytes) {
    pkg.status = "done";
    if (fsReady) install(pkg, bytes);
    else pkg.bytesArrived = bytes;
    // Packages whose files have all come with others need no download of their own.
    for (const other of byName.values()) {
      if (other.status !== "done" && other.files.length > 0 && other.files.every(([p]) => installed.has(p))) {
        clearTimeout(other.timer);
        if (other.job.abort) other.job.abort();
        other.status = "done";
      }
    }
    const listeners = onArrival;
    onArrival = [];
    for (const f of listeners) f();
    if ([...byName.values()].every(isLoaded)) state.backgroundDone = true;
  }

  function installEarlyArrivals() {
    fsReady = true;
    for (const pkg of byName.values()) {
      if (pkg.bytesArrived) { install(pkg, pkg.bytesArrived); pkg.bytesArrived = null; }
    }
  }

  // Resolves once every package named has arrived.
  function whenArrived(names) {
    return new Promise((resolve) => {
      const check = () => (names.every((n) => isLoaded(byName.get(n))) ? resolve() : onArrival.push(check));
      check();
    });
  }

  function wanted(pkg) {
    if (held && !beforeFirstFrame) return false;
    if (waitedFor.size > 0) return waitedFor.has(pkg.name);
    return !beforeFirstFrame;
  }
  function stuckWaited() { return [...waitedFor].some((n) => byName.get(n).status === "stuck"); }

  // Starts what should download now, in the manifest's order with what is waited for first, and
  // pauses what should not.
  function schedule() {
    for (const pkg of byName.values()) {
      if (pkg.status === "loading" && !wanted(pkg) && pkg.job.abort) { pkg.paused = true; pkg.job.abort(); }
    }
    const limit = waitedFor.size > 0 ? Infinity : PARALLEL;
    const order = [...byName.values()].sort((a, b) => waitedFor.has(b.name) - waitedFor.has(a.name));
    // After a failure the background holds back a while (offline, until online again): a broken
    // line would otherwise use up every package's tries in a second. What is waited for goes on
    // with its own tries.
    const backingOff = !navigator.onLine || performance.now() < holdUntil;
    for (const pkg of order) {
      if (running >= limit) break;
      if (pkg.status === "queued" && wanted(pkg) && (waitedFor.size > 0 || !backingOff)) fetchPackage(pkg);
    }
    if (stuckWaited()) showRetry(true);
  }

  async function fetchPackage(pkg) {
    if (!state.packagesStarted.includes(pkg.name)) state.packagesStarted.push(pkg.name);
    pkg.status = "loading";
    pkg.paused = false;
    running++;
    const counting = beforeFirstFrame ? onBytes : () => {};
    try {
      const bytes = await download(pkg.url, pkg.job, (n) => { counting(n); });
      if (bytes.length !== pkg.bytes) throw new Error(pkg.url + ": " + bytes.length + " bytes, not " + pkg.bytes);
      running--;
      arrived(pkg, bytes);
    } catch (e) {
      running--;
      if (pkg.status === "done") {
        // Its files came with another package.
      } else if (pkg.paused) {
        pkg.status = "queued";
      } else {
        pkg.tries++;
        noteFailure(pkg.name, e, pkg.tries);
        tryAgainLater(pkg);
      }
    }
    schedule();
  }

  let holdUntil = 0, holdTimer = null;
  function holdBackground(ms) {
    holdUntil = Math.max(holdUntil, performance.now() + ms);
    clearTimeout(holdTimer);
    holdTimer = setTimeout(schedule, holdUntil - performance.now() + 1);
  }
  window.addEventListener("online", () => { holdUntil = 0; schedule(); });

  function tryAgainLater(pkg) {
    holdBackground(RETRY_DELAYS_MS[Math.min(pkg.tries, RETRY_DELAYS_MS.length) - 1]);
    const again = () => {
      if (pkg.status !== "waiting" && pkg.status !== "stuck") return;
      pkg.status = "queued";
      schedule();
    };
    if (pkg.tries <= RETRY_DELAYS_MS.length) {
      pkg.status = "waiting";
      pkg.timer = setTimeout(again, RETRY_DELAYS_MS[pkg.tries - 1]);
    } else {
      pkg.status = "stuck";
      // Nobody waits for it: it keeps being tried, quietly. Someone waits: the retry button.
      pkg.timer = setTimeout(again, QUIET_RETRY_MS);
    }
    wakers.push(() => { clearTimeout(pkg.timer); again(); });
  }

  // The retry button gives every package its tries again.
  function retryPressed() {
    for (const pkg of byName.values()) {
      if (pkg.status === "stuck" || pkg.status === "waiting") pkg.tries = 0;
    }
  }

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

  // The program asks every frame before it loads a scene in the background: how much of that
  // scene's files has arrived, 1 when all have. Until then its packages are all that downloads,
  // and its loading bar shows their bytes.
  let waitingScene = null, waitingNames = [];
  function sceneReady(scene) {
    if (scene !== waitingScene) {
      waitingScene = scene;
      waitingNames = (manifest.scenes[scene] || []).concat(savedOutfitPackages(scene)).filter((n) => byName.has(n));
      const missing = waitingNames.filter((n) => !isLoaded(byName.get(n)));
      if (missing.length === 0) { waitingScene = null; return 1; }
      state.sceneWaits.push({ scene, at: Math.round(performance.now() - started), missing });
      waitedFor = new Set(missing);
      // What failed while nobody waited is asked for again at once.
      for (const n of missing) {
        const pkg = byName.get(n);
        if (pkg.status === "stuck" || pkg.status === "waiting") {
          clearTimeout(pkg.timer);
          pkg.tries = 0;
          pkg.status = "queued";
        }
      }
      schedule();
    }
    let all = 0, have = 0;
    for (const n of waitingNames) {
      const pkg = byName.get(n);
      all += pkg.bytes;
      have += isLoaded(pkg) ? pkg.bytes : Math.min(pkg.job.got, pkg.bytes);
    }
    if (waitingNames.every((n) => isLoaded(byName.get(n)))) {
      waitingScene = null;
      waitedFor = new Set();
      if (retryWaiters === 0) showRetry(false);
      schedule();
      return 1;
    }
    const share = Math.min(0.99, have / Math.max(1, all));
    const shown = Math.round(share * 100) / 100;
    if (state.barShown[state.barShown.length - 1] !== shown) state.barShown.push(shown);
    return share;
  }
  state.releaseRest = () => { held = false; schedule(); };

  // ---- Storage --------------------------------------------------------------------------

  // The data folder lives in IndexedDB where the browser has one that opens; otherwise in
  // memory, and a sign says that play is not kept.
  function indexedDbOpens() {
    return new Promise((resolve) => {
      try {
        if (!window.indexedDB) return resolve(false);
        const request = indexedDB.open("dressup-probe");
        request.onsuccess = () => { request.result.close(); resolve(true); };
        request.onerror = () => resolve(false);
        request.onblocked = () => resolve(false);
      } catch (e) {
        resolve(false);
      }
    });
  }
  function inMemory(why) {
    if (state.storage !== "memory") console.log("Play is not kept: " + why);
    state.storage = "memory";
    noStorageSign.hidden = false;
  }
  async function mountStorage() {
    if (!(await indexedDbOpens())) return inMemory("this browser opens no IndexedDB");
    try {
      FS.mount(IDBFS, {}, DATA_DIR);
    } catch (e) {
      return inMemory("IndexedDB cannot hold the data folder (" + e.message + ")");
    }
    const err = await new Promise((resolve) => FS.syncfs(true, resolve));
    if (err) {
      FS.unmount(DATA_DIR);
      return inMemory("reading the browser's storage failed (" + err + ")");
    }
    state.storage = "indexeddb";
  }

  // The data folder goes to IndexedDB after every write the program reports; writes that come
  // while a copy is under way are taken by one more copy after it.
  let syncAgain = false;
  function syncData() {
    if (state.storage !== "indexeddb") return;
    if (state.syncing) { syncAgain = true; return; }
    state.syncing = true;
    FS.syncfs(false, (err) => {
      state.syncing = false;
      if (err) {
        console.error("Saving to the browser's storage failed: " + err);
        noStorageSign.hidden = false;
      } else {
        state.saves++;
      }
      if (syncAgain) { syncAgain = false; syncData(); }
    });
  }
  // A drop whose snap has not arrived is saved first, as a quit saves it.
  window.addEventListener("pagehide", () => {
    if (window.Module && Module._dressup_page_closing) Module._dressup_page_closing();
    if (window.FS) syncData();
  });

  // ---- The program's callbacks ----------------------------------------------------------

  const args = ["--assets", "/assets", "--data-dir", DATA_DIR];
  if (params.get("scene")) args.push("--scene", params.get("scene"));
  if (params.get("dev") === "1") args.push("--dev");
  // A replay's seed (digits only: the page's address is outside input).
  if (/^[0-9]{1,10}$/.test(params.get("seed") || "")) args.push("--seed", params.get("seed"));

  let firstReady = null;  // resolves when the first packages and the script are in
  let wasmMemory = null;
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
      Module.addRunDependency("first-assets");
      (async () => {
        await mountStorage();
        installEarlyArrivals();
        mark("storage");
        // Saved outfits show on the first scene: their clothes come before it.
        const saved = savedOutfitPackages(firstScene).filter((n) => byName.has(n) && !isLoaded(byName.get(n)));
        for (const n of saved) { waitedFor.add(n); total += byName.get(n).bytes; }
        schedule();
        const script = await firstReady;
        await whenArrived([...waitedFor]);
        mark("assets");
        if (script !== null) {
          FS.writeFile("/play.script", script);
          Module.arguments.push("--script", "/play.script");
        }
        mark("main");
        Module.removeRunDependency("first-assets");
      })().catch((e) => fail("Loading failed: " + e.message));
    }],
    // Called by the program: after its first frame, after each file it wrote, at its end.
    onFirstFrame() {
      if (params.get("pauseOn")) watchForPause(params.get("pauseOn"));
      state.firstFrameMs = performance.now() - started;
      mark("firstFrame");
      state.firstPackages = state.packagesLoaded.slice();
      loading.style.display = "none";
      showRetry(false);
      fullscreenButton.classList.add("shown");
      canvas.focus();
      beforeFirstFrame = false;
      waitedFor = new Set();
      schedule();
      registerServiceWorker();
    },
    onDataWritten(path) {
      syncData();
      if (typeof path === "string" && /\/Photos\/[^/]+\.png$/.test(path)) offerPhoto(path);
    },
    // Time the program takes per frame (its own report) and between frames (the display's pace).
    onFrameStats(frames, meanMs, maxMs) {
      const gaps = frameGaps.splice(0);
      const gapMean = gaps.reduce((a, b) => a + b, 0) / Math.max(1, gaps.length);
      state.frameStats = {
        frames, meanMs, maxMs, intervalMs: gapMean, intervalMaxMs: Math.max(0, ...gaps),
        canvas: [canvas.width, canvas.height], memoryMB: wasmMemory ? wasmMemory.buffer.byteLength / 1048576 : null,
      };
    },
    sceneReady,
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

  // ---- Start-up -------------------------------------------------------------------------

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const tag = document.createElement("script");
      tag.src = url;
      tag.onload = resolve;
      tag.onerror = () => { tag.remove(); reject(new Error(url + " did not load")); };
      document.body.appendChild(tag);
    });
  }

  async function fetchOk(url, how) {
    const response = await fetch(url, how);
    if (!response.ok) throw new Error(url + ": " + response.status);
    return response;
  }

  // The program compiles while it downloads; the bar counts its bytes on the way. A try that
  // breaks takes its bytes off the bar again.
  function compileProgram(imports) {
    let counted = 0;
    const streamed = fetchOk(manifest.wasm).then((response) => {
      const reader = response.body.getReader();
      const stream = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) return controller.close();
          counted += value.length;
          onBytes(value.length);
          controller.enqueue(value);
        },
      });
      return new Response(stream, { headers: { "Content-Type": "application/wasm" } });
    });
    const compiled = WebAssembly.instantiateStreaming
      ? WebAssembly.instantiateStreaming(streamed, imports)
      : streamed.then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, imports));
    return compiled.catch((e) => { onBytes(-counted); throw e; });
  }

  function registerServiceWorker() {
    if (params.get("sw") === "0" || !("serviceWorker" in navigator) || !window.isSecureContext) return;
    const hashed = [manifest.program, manifest.wasm].concat(manifest.packages.map((p) => p.url));
    // What this page fetched before the worker took it over goes into its cache as well (from the
    // browser's cache, mostly); what it fetches from then on passes through the worker. `keep`
    // lets it drop what an older build left.
    const handOver = () => {
      const worker = navigator.serviceWorker.controller;
      const before = [manifest.program, manifest.wasm]
        .concat(manifest.packages.filter((p) => p.status === "loading" || state.packagesLoaded.includes(p.name)).map((p) => p.url));
      if (worker) worker.postMessage({ keep: hashed, cache: before });
    };
    navigator.serviceWorker.addEventListener("controllerchange", handOver);
    navigator.serviceWorker.register("sw.js").then(() => {
      if (navigator.serviceWorker.controller) handOver();
    }).catch((e) => console.log("No offline play: " + e.message));
  }

  async function start() {
    manifest = await withRetries("packages.json", async () => (await fetchOk("packages.json", { cache: "no-cache" })).json());
    for (const p of manifest.packages) {
      byName.set(p.name, Object.assign(p, { status: "queued", tries: 0, job: { chunks: [], got: 0, abort: null } }));
    }
    // The packages the first scene reads come first; the rest follows its first frame.
    firstScene = params.get("scene") || Object.keys(manifest.scenes)[0];
    const needs = manifest.scenes[firstScene] || manifest.packages.map((p) => p.name);
    waitedFor = new Set(needs);
    total = manifest.wasmBytes + needs.reduce((n, name) => n + byName.get(name).bytes, 0);
    schedule();
    const scriptUrl = params.get("script");
    firstReady = scriptUrl
      ? withRetries(scriptUrl, async () => (await fetchOk(scriptUrl, { cache: "no-cache" })).text())
      : Promise.resolve(null);
    Module.instantiateWasm = (imports, receive) => {
      withRetries(manifest.wasm, () => compileProgram(imports)).then((result) => {
        mark("program");
        wasmMemory = result.instance.exports.memory;
        receive(result.instance);
      });
      return {};
    };
    await withRetries(manifest.program, () => loadScript(manifest.program));
  }
  start().catch((e) => fail("Loading failed: " + e.message));
})();
