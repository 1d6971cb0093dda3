#!/usr/bin/python3
"""Packs the assets for the web page, one package per scene, so the first scene's pictures and
sounds arrive first and the others follow while it shows.

Usage: tools/web/package_assets.py ASSETS OUTDIR [--program JS --wasm WASM]

Writes OUTDIR/<name>.<hash>.pack (the files' bytes back to back) and OUTDIR/packages.json:
  {"program": JS, "wasm": WASM, "wasmBytes": N, "scenes": {scene: [package names it reads]},
   "savedOutfits": FOLDER, "scenesWithSavedOutfits": {scene: [more packages it reads then]},
   "packages": [{"name", "url", "bytes", "files": [[path, offset, size], ...]}, ...]}
(the second list is needed only when the data folder holds FOLDER).
in loading order. "boot" holds what every run reads before its first scene (the scene list, fonts,
settings, what the start-up managers load); then each scene of scenes/build.json in order, with
every resource its scene data names (templates followed), not already packed; "rest" holds the
files no scene names, so every asset is somewhere.
"""
import argparse
import hashlib
import json
import os
import sys

# Resource folders the start-up managers load whole, before or right after the first scene.
BOOT_FOLDERS = ["Sounds", "Texts", "FingerTutorial", "Effects", "SpriteMask", "Animations"]
# Resource paths code builds from a name found in scene data ("Clothes/" + character name): the
# saved outfits' clothes. A scene's files reached only through them go to a package of their own,
# "<scene>.outfits", which the page fetches before the first frame only when the data folder
# holds saved outfits (its "Characters" folder); a first visit does without.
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


def write_package(name, files, root, outdir):
    blob = bytearray()
    index = []
    for rel in sorted(files):
        data = open(os.path.join(root, rel), "rb").read()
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
    packed = set(boot)
    packages = [("boot", boot)]
    closures, direct = {}, {}
    for scene in scenes:
        closures[scene] = assets.closure([f"scenes/{scene}.json"])
        direct[scene] = assets.closure([f"scenes/{scene}.json"], named=False)
        files = direct[scene] - packed
        packed |= files
        packages.append((scene, files))
        outfits = closures[scene] - packed
        packed |= outfits
        packages.append((scene + ".outfits", outfits))
    packages.append(("rest", set(assets.all) - packed))
    packages = [(n, f) for n, f in packages if f]
    # The packages a scene reads from (it may share files with scenes packed before it), and
    # those it reads only for saved outfits.
    needs = {scene: [n for n, f in packages if n == "boot" or f & direct[scene]] for scene in scenes}
    saved = {scene: [n for n, f in packages if n not in needs[scene] and f & closures[scene]] for scene in scenes}

    wasm_path = os.path.join(outdir, args.wasm)
    manifest = {"program": args.program, "wasm": args.wasm,
                "wasmBytes": os.path.getsize(wasm_path) if os.path.exists(wasm_path) else 0,
                "scenes": needs, "savedOutfits": SAVED_OUTFITS, "scenesWithSavedOutfits": saved,
                "packages": [write_package(n, f, root, outdir) for n, f in packages]}
    tmp = os.path.join(outdir, "packages.json.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1)
    os.replace(tmp, os.path.join(outdir, "packages.json"))
    for p in manifest["packages"]:
        print(f"{p['name']:>16}: {len(p['files']):4} files, {p['bytes'] / 1e6:6.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
