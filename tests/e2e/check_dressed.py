#!/usr/bin/python3
"""check_dressed.py DATA_DIR MAP_DUMP: after dress_character1.script, the outfit file lists the seven
items in the order they were put on, the priced item and the priced slot panel are bought with the
coins they cost, and the map shows every item of the outfit on Character1's slots."""
import json
import sys

OUTFIT = [("Hair", "Hair_2"), ("Face", "Face_1"), ("Head", "Head_4"), ("Neck", "Neck_1"),
          ("Body", "Body_2"), ("Pants", "Pants_1"), ("Foot", "Foot_3")]
PRICES = {"Game_Character1Head_4": 20, "Game_Character1Button_Neck": 25}


def main(data_dir, map_dump):
    problems = []
    outfit = json.load(open(f"{data_dir}/Characters/Character1.json", encoding="utf-8"))
    names = [entry["clothName"] for entry in outfit["list_Clothes"]]
    if names != [item for _, item in OUTFIT]:
        problems.append(f"outfit file lists {names}")
    prefs = json.load(open(f"{data_dir}/prefs.json", encoding="utf-8"))["ints"]
    for key in PRICES:
        if prefs.get(key) != 1:
            problems.append(f"{key} is not bought")
    # Q adds 500..1110 coins; the two purchases took their prices and nothing else.
    spent_from = prefs.get("money", 0) + sum(PRICES.values())
    if not 500 <= spent_from <= 1110:
        problems.append(f"money {prefs.get('money')} is not the test coins less the two prices")
    state = json.load(open(map_dump, encoding="utf-8"))
    shown = {o["path"]: o for o in state if o["scene"] == "Map"}
    for slot, item in OUTFIT:
        o = shown.get(f"Character1/Slot_{slot}/{item}")
        if not o or not o["activeInHierarchy"]:
            problems.append(f"the map does not show {item} on Character1's {slot} slot")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
