#!/usr/bin/env python3
"""check_drag_dump.py STATE.json: the drag demo's dump after its play script: the dress sits on
its slot, the shoe is back home, and every drag component shows its fields and runtime state."""
import json
import math
import sys

FIELDS = {
    "DragGame": ["curCamera", "isDebug", "mas_DragDebug", "list_TargetParents", "isAllowMultipleParentUse",
                 "list_targetChilds", "currentDragGameType", "isEasy", "game", "hitDoubleClick", "HIT", "pressed",
                 "partsLeft",
                 # runtime state, in dumps only
                 "isGetByName", "nameChild", "delayClick", "startClickPos", "IeNullHit", "helperTimer", "ieHelper",
                 "helperDelay", "list_ActiveChildsHelpers"],
    "DragGame_Child": ["curDragChildType", "isMultipleUse", "srcDragObject", "list_TargetParents", "currentState",
                       "defaultPosition", "currentParentHoldMe", "placed", "busyBack", "list_orderParams",
                       "useDragParentOrder", "dragOrderInLayer", "size_CurrentTarget", "vDeltaDragPos",
                       "speedMoveToCorrectPlace",
                       "ieCurrentMover", "size_Default", "animHelper", "defaultScale", "isIeHelperActiveNow",
                       "pauseIEHelper", "deltaScelaHelper"],
    "DragGame_Parent": ["currentParentUseType", "number", "isAllowMultipleUse", "isParentTaken",
                        "currentHoldedChild", "defaultScale", "tempHolderDropPos", "anim", "ieAnimScaler"],
    "DragGame_SpriteMask": ["matBase", "matChild", "matDefault", "spriteMaskBase"],
    "DragGameParentHelper": ["useOriginalParentAlpha", "activeHelperAlpha", "NotActiveHelperAlpha",
                             "list_DragGame_Parent"],
}

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def main(path):
    objects = json.load(open(path))
    by_name = {o["name"]: o for o in objects}

    def comp(name, kind):
        for c in by_name[name]["components"]:
            if c["type"] == kind:
                return c
        raise SystemExit(f"{name} has no {kind}")

    def world(name):
        p = by_name[name]["worldPosition"]
        return p["x"], p["y"]

    seen = set()
    for o in objects:
        for c in o["components"]:
            if c["type"] in FIELDS:
                seen.add(c["type"])
                missing = [f for f in FIELDS[c["type"]] if f not in c]
                check(not missing, f"{o['path']} ({c['type']}) lacks {missing}")
    check(seen == set(FIELDS), f"components in the dump: {sorted(seen)}")

    dress = comp("Dress", "DragGame_Child")
    check(dress["currentState"] == 1 and dress["placed"], f"dress not placed: {dress['currentState']}")
    check(dress["currentParentHoldMe"] == "Slots/Slot_Dress", f"dress held by {dress['currentParentHoldMe']}")
    check(math.dist(world("Dress"), world("Slot_Dress")) <= 0.005, "dress not on its slot")
    slot = comp("Slot_Dress", "DragGame_Parent")
    check(slot["currentHoldedChild"] == "Slots/Dress" and slot["isParentTaken"], "slot does not hold the dress")
    order = comp("Dress", "SpriteRenderer")["sortingOrder"]
    check(order == 21, f"dress drawn at {order}, not just above its slot's 20")

    shoe = comp("Shoe", "DragGame_Child")
    check(shoe["currentState"] == 0 and not shoe["placed"] and not shoe["busyBack"], "shoe not back home")
    check(math.dist(world("Shoe"), world("Shoe_defaultPosition")) <= 0.05, "shoe not within 0.05 of home")

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
