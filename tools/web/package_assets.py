#!/usr/bin/python3
"""Packs the assets for the web page, a few packages per scene, so the first scene's pictures
and sounds arrive first and the others follow while it shows.

Usage: tools/web/package_assets.py ASSETS OUTDIR [--program JS --wasm WASM] [--png-cache DIR]

Writes OUTDIR/<name>.<hash>.pack (the files' bytes back to back) and OUTDIR/packages.json:
  {"program": JS, "wasm": WASM, "wasmBytes": N, "scenes": {scene: [package names it reads]},
   "savedOutfits": FOLDER, "scenesWithSavedOutfits": {scene: {character: {item: [more packages
   it reads when the character's saved outfit wears the item]}}},
   "packages": [{"name", "url", "bytes", "files": [[path, offset, size], ...]}, ...]}
(the second lists are needed only when the data folder holds FOLDER/<character>.json). The
packages are listed in the order to fetch them. "boot" holds what every run reads before its
first scene (the scene list, fonts, settings, what the start-up managers load, but the music);
"music" the tracks; then for each scene of scenes/build.json, in order, "<scene>" with every
resource its scene data names (templates followed) not already packed, but the clothes, which go
to "<scene>.clothes"; "rest" holds the files no scene names, so every asset is somewhere. The
first level's scene (the build list's second) comes right after the first scene, the music after
it: a browser plays no sound before the first touch anyway, and a child may press play at once.
"""
import argparse
import concurrent.futures
import hashlib
import json
import logging
import os
import shutil
import subprocess
import sys

# Resource folders the start-up managers load whole, before or right after the first scene.
BOOT_FOLDERS = ["Sounds", "Texts", "FingerTutorial", "Effects", "SpriteMask", "Animations"]
# The music tracks are not waited for before the first frame (see the order in main).
LATE_PREFIX = "Resources/Sounds/NonLanguage/music_"
# Resource paths code builds from a name found in scene data ("Clothes/" + character name): the
# saved outfits' clothes. A scene's files reached only through one item of a character's clothes
# ("Clothes/<character>/<item>.json") go to a package of their own, "<scene>.outfits.<character>.<item>"
# (files several items share, to "<scene>.outfits"), which the page fetches before the first frame
# only when the character's saved outfit ("Characters/<character>.json") wears the item; a first
# visit does without. The scenes that show the clothes carry them again in their own packages.
NAMED_FOLDERS = ["Clothes"]
SAVED_OUTFITS = "Characters"


def stems(rel):
    """The names a resource file answers to: its path with all, the last or no extensions."""
    base, name = os.path.split(rel)
    out = {rel}
    if "." in name:
        out.add(os.path.join(base, name.rsplit(".", 1)[0]))
        out.add(os.path.join(base, name.split(".", 1)[0]))
    return out


class Assets:
    def __init__(self, root):
        self.root = root
        self.res = os.path.join(root, "Resources")
        self.all = []
        for d, _, files in os.walk(root):
            for f in files:
                self.all.append(os.path.relpath(os.path.join(d, f), root))
        self.all.sort()
        self.by_name = {}
        self.folders = {}
        for rel in self.all:
            if not rel.startswith("Resources/"):
                continue
            r = rel[len("Resources/"):]
            for s in stems(r):
                self.by_name.setdefault(s, []).append(rel)
            parts = r.split("/")
            for i in range(1, len(parts)):
                self.folders.setdefault("/".join(parts[:i]), []).append(rel)

    def strings(self, node, out):
        if isinstance(node, str):
            out.append(node)
        elif isinstance(node, dict):
            for v in node.values():
                self.strings(v, out)
        elif isinstance(node, list):
            for v in node:
                self.strings(v, out)
        return out

    def closure(self, files, named=True):
        """The files plus every resource their JSON names, followed through templates (and the
        folders code builds from names, unless `named` is false)."""
        seen, todo = set(), list(files)
        while todo:
            rel = todo.pop()
            if rel in seen:
                continue
            seen.add(rel)
            if not rel.endswith(".json"):
                continue
            try:
                data = json.load(open(os.path.join(self.root, rel), encoding="utf-8"))
            except (OSError, ValueError):
                continue
            for s in self.strings(data, []):
                s = s.strip("/")
                if not s:
                    continue
                todo += self.by_name.get(s, [])
                todo += self.folders.get(s, [])
                for folder in NAMED_FOLDERS if named else []:
                    todo += self.folders.get(folder + "/" + s, [])
        return seen


def optimised_pngs(root, files, cache):
    """Lossless smaller copies of the PNGs (optipng), kept in `cache` by their content's hash, so
    each picture is worked on once. Without optipng (or a cache) the files stay as they are."""
    out = {}
    if not cache or not shutil.which("optipng"):
        return out
    os.makedirs(cache, exist_ok=True)

    def one(rel):
        data = open(os.path.join(root, rel), "rb").read()
        kept = os.path.join(cache, hashlib.sha256(data).hexdigest() + ".png")
        if not os.path.exists(kept):
            tmp = kept + f".{os.getpid()}.tmp"
            done = subprocess.run(["optipng", "-quiet", "-o2", "-out", tmp, os.path.join(root, rel)],
                                  capture_output=True)
            if done.returncode != 0 or not os.path.exists(tmp) or os.path.getsize(tmp) >= len(data):
                with open(tmp, "wb") as f:
                    f.write(data)
            os.replace(tmp, kept)
        return rel, kept

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for rel, kept in pool.map(one, sorted(f for f in files if f.endswith(".png"))):
            out[rel] = kept
    return out


# Characters any text may need beyond those the game's own texts and scenes hold: Latin with the
# accents of the game's languages, Cyrillic, punctuation and a few signs.
FONT_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x400, 0x45F), (0x2010, 0x202F), (0x20AC, 0x20AC), (0x2116, 0x2116)]
# A font cut down to those characters is a modified font: it goes under a name of its own.
FONT_NAME = "Dress Up Text"


def subset_fonts(root, files, outdir):
    """The fonts cut down to the characters the game can show (fontTools); the font a page
    downloads before its first frame is mostly glyphs no text uses. {} without fontTools."""
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        print("fontTools is missing: the fonts go whole", file=sys.stderr)
        return {}
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are not the game's
    chars = set()
    for rel in files:
        if rel.endswith((".xml", ".json")) and rel.startswith(("Resources/", "scenes/")):
            chars |= set(open(os.path.join(root, rel), encoding="utf-8", errors="replace").read())
    unicodes = {ord(c) for c in chars} | {u for a, b in FONT_RANGES for u in range(a, b + 1)}
    out = {}
    for rel in sorted(f for f in files if f.startswith("fonts/") and f.endswith(".ttf")):
        font = TTFont(os.path.join(root, rel))
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=unicodes)
        cutter.subset(font)
        style = font["name"].getDebugName(2) or "Regular"
        for record in font["name"].names:
            if record.nameID in (1, 16):
                record.string = FONT_NAME
            elif record.nameID in (3, 4):
                record.string = f"{FONT_NAME} {style}"
            elif record.nameID == 6:
                record.string = FONT_NAME.replace(" ", "") + "-" + style.replace(" ", "")
        path = os.path.join(outdir, os.path.basename(rel) + ".subset")
        font.save(path)
        out[rel] = path
    return out


def write_package(name, files, root, outdir, smaller):
    blob = bytearray()
    index = []
    for rel in sorted(files):
        data = open(smaller.get(rel, os.path.join(root, rel)), "rb").read()
        index.append(["/assets/" + rel, len(blob), len(data)])
        blob += data
    digest = hashlib.sha256(blob).hexdigest()[:12]
    url = f"{name}.{digest}.pack"
    with open(os.path.join(outdir, url), "wb") as f:
        f.write(blob)
    return {"name": name, "url": url, "bytes": len(blob), "files": index}


def main(argv):
    parser = argparse.ArgumentParser(description="Packs the assets for the web page.")
    parser.add_argument("assets")
    parser.add_argument("outdir")
    parser.add_argument("--program", default="dressup.js")
    parser.add_argument("--wasm", default="dressup.wasm")
    parser.add_argument("--png-cache", help="folder for the PNGs made smaller (optipng); none: as they are")
    args = parser.parse_args(argv[1:])
    root, outdir = args.assets, args.outdir
    os.makedirs(outdir, exist_ok=True)
    for old in os.listdir(outdir):
        if old.endswith(".pack"):
            os.remove(os.path.join(outdir, old))
    assets = Assets(root)
    scenes = json.load(open(os.path.join(root, "scenes", "build.json"), encoding="utf-8"))["scenes"]

    # art/ is the generators' input, never read by the game: it goes with the rest. A scene's file
    # comes with its scene's package (the program waits for a scene's packages before loading it).
    boot = {rel for rel in assets.all if not rel.startswith(("Resources/", "art/", "scenes/"))}
    boot |= {rel for rel in assets.all if rel.startswith("scenes/") and not rel.endswith(".json")}
    boot.add("scenes/build.json")
    for folder in BOOT_FOLDERS:
        boot |= set(assets.folders.get(folder, []))
    boot = assets.closure(boot - {rel for rel in boot if rel.startswith("scenes/")}) | boot
    music = {rel for rel in boot if rel.startswith(LATE_PREFIX)}
    boot -= music
    packed = boot | music
    packages = [("boot", boot), ("music", music)]
    # The items a saved outfit may wear: (character, item) for each Clothes/<character>/<item>.json,
    # with the files each brings.
    owners = sorted({tuple(rel[:-len(".json")].split("/")[2:4]) for folder in NAMED_FOLDERS
                     for rel in assets.folders.get(folder, []) if rel.count("/") == 3 and rel.endswith(".json")})
    wears = {(c, item): assets.closure([f"Resources/{folder}/{c}/{item}.json"], named=False)
             for folder in NAMED_FOLDERS for c, item in owners}
    closures, direct = {}, {}
    clothes = set().union(set(), *wears.values())
    per_item = set()  # the saved outfits' packages: fetched only for what an outfit wears
    outfit_files = set()
    for scene in scenes:
        closures[scene] = assets.closure([f"scenes/{scene}.json"])
        direct[scene] = assets.closure([f"scenes/{scene}.json"], named=False)
        own = direct[scene] - packed
        packed |= own
        # A scene's pictures and its clothes, in two packages (a scene that shows clothes reads
        # them all: the saved outfits' small packages would each cost a round trip).
        packages.append((scene, own - clothes))
        packages.append((scene + ".clothes", own & clothes))
        # Files a scene reads only for a saved outfit go to one package per item worn (files
        # several items share to "<scene>.outfits"); they stay unpacked for the scenes after it,
        # whose own packages carry them again.
        outfits = closures[scene] - direct[scene] - packed - outfit_files
        outfit_files |= outfits
        mine = {o: wears[o] & outfits for o in owners}
        shared = {rel for o in mine for rel in mine[o] if sum(rel in m for m in mine.values()) > 1}
        packages.append((scene + ".outfits", outfits - set().union(set(), *mine.values()) | shared))
        per_item.add(scene + ".outfits")
        for c, item in owners:
            packages.append((f"{scene}.outfits.{c}.{item}", mine[(c, item)] - shared))
            per_item.add(f"{scene}.outfits.{c}.{item}")
    packages.append(("rest", set(assets.all) - packed - outfit_files))
    packages = [(n, f) for n, f in packages if f]
    # Fetch order after the first frame: the first level's scene (the build list's second), then
    # the music, the other scenes, the rest; the saved outfits' packages last (by then their
    # files have mostly come with the scenes' own, and the page skips them).
    first_level = scenes[1] if len(scenes) > 1 else None
    def rank(name):
        if name in per_item:
            return 5
        if name == "boot" or name.split(".")[0] == scenes[0]:
            return 0
        if first_level and name.split(".")[0] == first_level:
            return 1
        return {"music": 2, "rest": 4}.get(name, 3)
    packages.sort(key=lambda p: rank(p[0]))  # stable: the build list's order within a rank
    # The packages a scene reads from (it may share files with scenes packed before it), and
    # those it reads only for a character's saved outfit.
    needs = {scene: [n for n, f in packages if n not in per_item and (n == "boot" or f & direct[scene])]
             for scene in scenes}
    saved = {}
    for scene in scenes:
        covered = set().union(set(), *(f for n, f in packages if n in needs[scene]))
        for c, item in owners:
            worn = closures[scene] & wears[(c, item)] - covered
            names = [n for n, f in packages if n in per_item and n.startswith(scene + ".") and f & worn]
            if names:
                saved.setdefault(scene, {}).setdefault(c, {})[item] = names

    smaller = optimised_pngs(root, set(assets.all), args.png_cache)
    smaller.update(subset_fonts(root, assets.all, outdir))
    wasm_path = os.path.join(outdir, args.wasm)
    manifest = {"program": args.program, "wasm": args.wasm,
                "wasmBytes": os.path.getsize(wasm_path) if os.path.exists(wasm_path) else 0,
                "scenes": needs, "savedOutfits": SAVED_OUTFITS, "scenesWithSavedOutfits": saved,
                "packages": [write_package(n, f, root, outdir, smaller) for n, f in packages]}
    tmp = os.path.join(outdir, "packages.json.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1)
    os.replace(tmp, os.path.join(outdir, "packages.json"))
    for path in smaller.values():
        if path.endswith(".subset"):
            os.remove(path)
    for p in manifest["packages"]:
        print(f"{p['name']:>16}: {len(p['files']):4} files, {p['bytes'] / 1e6:6.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
