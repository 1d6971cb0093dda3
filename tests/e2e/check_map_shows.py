#!/usr/bin/python3
"""check_map_shows.py MAP_DUMP DATA_DIR CHARACTER ITEM...: the character's outfit file lists the
items (in that order) and the map's dump shows each on the character's slot of its name."""
import json
import sys


def problems(state, outfit, character, items):
    """What is wrong, given the map's dump and the outfit file's contents (None: no file)."""
    found = []
    names = [entry.get("clothName") for entry in (outfit or {}).get("list_Clothes", [])]
    if names != items:
        found.append(f"the outfit file of {character} lists {names}, not {items}")
    shown = {o["path"]: o for o in state if o.get("scene") == "Map"}
    for item in items:
        o = shown.get(f"{character}/Slot_{item.split('_')[0]}/{item}")
        if not o or not o["activeInHierarchy"]:
            found.append(f"the map does not show {item} on {character}")
    return found


def main(dump, data_dir, character, *items):
    state = json.load(open(dump, encoding="utf-8"))
    try:
        outfit = json.load(open(f"{data_dir}/Characters/{character}.json", encoding="utf-8"))
    except OSError:
        outfit = None
    found = problems(state, outfit, character, list(items))
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
