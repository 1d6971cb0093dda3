#!/usr/bin/python3
"""Writes the game's scenes and the resources they name.

Scenes: assets/scenes/Map.json, Game_Character1.json, Game_Character2.json.
Resources: Clothes/<Character>/<Item>.json (the clothes templates the map dresses its characters
from), Effects/*.json, FingerTutorial/Prefabs/Finger.json and the animator controllers under
Animations/.

Everything is placed from the slot geometry in assets/art/characters.json and the sprite sizes in
assets/Resources/Sprites/UI/manifest.json, so the scenes follow the art when it is regenerated.
World units: 200 sprite pixels per unit; the camera shows 12.8 x 7.2 units at 16:9 (100 screen
pixels per unit in a 1280 x 720 window).

Usage: /usr/bin/python3 tools/scenes/game_scenes.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import (RESOURCES, ROOT, SCENES, comp, image, obj, rect, sprite, sprite_path,  # noqa: E402
                      text, write_json)

GEOMETRY = os.path.join(ROOT, "assets", "art", "characters.json")
PPU = 200.0
ORTHO = 3.6

# Slot names in DecType order (NONE has no items).
DEC_TYPES = {"Hair": 0, "Pants": 1, "Body": 2, "Foot": 3, "Face": 4, "BodyDress": 6, "Head": 7, "Neck": 8}
# Top-to-bottom order of the slot buttons in the "MenuItems" panel, following the body.
MENU_ORDER = ["Hair", "Face", "Head", "Neck", "Body", "BodyDress", "Pants", "Foot"]
# Scene x of each character and its scale in a game scene (the top bar and panels keep clear).
CHARACTER_Y = -0.45
CHARACTER_SCALE = 0.85
PANEL_ITEM_SIZE = (1.7, 1.4)
PANEL_ITEM_STEP = 1.5
SCROLL_SIZE = (1.9, 6.3)

INK = "#4A3B5C"
WHITE = "#FFFFFF"
CLEAR = "#FFFFFF00"
DIM = "#1E142880"

PENCILS = [("Red", "#E5484D"), ("Orange", "#F5A03A"), ("Yellow", "#F7D53E"), ("Green", "#52B96A"),
           ("Sky", "#5CC8F0"), ("Blue", "#3D6FD9"), ("Violet", "#9B5DE5"), ("Pink", "#F28DC0")]

# Per scene: which backgrounds exist and what they cost, which slot panel is priced.
SCENE_SETUP = {
    "Character1": {"backgrounds": [("Game_Character1_1", 0), ("Game_Character1_2", 30), ("Game_Character1_3", 60)],
                   "panelPrices": {"Neck": 25}, "drawPrice": 20},
    "Character2": {"backgrounds": [("Game_Character2_1", 0), ("Game_Character2_2", 35), ("Game_Character2_3", 70)],
                   "panelPrices": {"Head": 25}, "drawPrice": 20},
}
# Price of the k-th item of a slot (1-based); the first three are free, one dress is the dearest.
ITEM_PRICES = {4: 15, 5: 40, 6: 90}


def item_price(slot, k):
    if slot == "BodyDress" and k == 5:
        return 150
    base = ITEM_PRICES.get(k, 0)
    return base + (5 * (DEC_TYPES[slot] % 3) if base else 0)


# ---------------------------------------------------------------------------------------------
# Animator controllers and effect templates


def controllers():
    pulse = {"parameters": [{"name": "Trigger", "type": "trigger"}], "defaultState": "Idle",
             "states": [{"name": "Idle"}, {"name": "Pulse", "clip": "Pulse"}],
             "transitions": [{"from": "*", "to": "Pulse", "conditions": [{"parameter": "Trigger"}]},
                             {"from": "Pulse", "to": "Idle", "exitTime": 1}],
             "clips": {"Pulse": {"length": 0.35, "loop": False, "curves": [
                 {"path": "", "property": "localScale",
                  "keys": [[0, [1, 1]], [0.15, [1.25, 1.25]], [0.35, [1, 1]]]}]}}}

    def appear(window):
        return {"parameters": [{"name": "Trigger", "type": "trigger"}], "defaultState": "Idle",
                "states": [{"name": "Idle"}, {"name": "Appear", "clip": "Appear"}],
                "transitions": [{"from": "*", "to": "Appear", "conditions": [{"parameter": "Trigger"}]},
                                {"from": "Appear", "to": "Idle", "exitTime": 1}],
                "clips": {"Appear": {"length": 0.3, "loop": False, "curves": [
                    {"path": window, "property": "localScale",
                     "keys": [[0, [0.5, 0.5]], [0.2, [1.08, 1.08]], [0.3, [1, 1]]]}]}}}

    pencil = {"parameters": [{"name": "show", "type": "bool"}], "defaultState": "Down",
              "states": [{"name": "Down", "clip": "Down"}, {"name": "Up", "clip": "Up"}],
              "transitions": [
                  {"from": "*", "to": "Up", "conditions": [{"parameter": "show", "mode": "if"}],
                   "canTransitionToSelf": False},
                  {"from": "*", "to": "Down", "conditions": [{"parameter": "show", "mode": "ifNot"}],
                   "canTransitionToSelf": False}],
              "clips": {"Down": {"length": 0.12, "loop": False, "curves": [
                  {"path": "PencilBody", "property": "localPosition", "keys": [[0, [0, 22]], [0.12, [0, 0]]]}]},
                  "Up": {"length": 0.12, "loop": False, "curves": [
                      {"path": "PencilBody", "property": "localPosition", "keys": [[0, [0, 0]], [0.12, [0, 22]]]}]}}}
    bonus = {"parameters": [{"name": "speed", "type": "float", "default": 1}], "defaultState": "Shine",
             "states": [{"name": "Shine", "clip": "Shine", "speedParameter": "speed"}],
             "transitions": [],
             "clips": {"Shine": {"length": 1.2, "loop": True, "curves": [
                 {"path": "BonusSparkle", "property": "localScale",
                  "keys": [[0, [0.7, 0.7]], [0.6, [1.15, 1.15]], [1.2, [0.7, 0.7]]]},
                 {"path": "BonusSparkle", "property": "alpha", "keys": [[0, 0.3], [0.6, 1], [1.2, 0.3]]}]}}}
    finger = {"parameters": [{"name": "click", "type": "trigger"}, {"name": "press", "type": "bool"}],
              "defaultState": "Idle",
              "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Click", "clip": "Click"},
                         {"name": "Pressed", "clip": "Pressed"}],
              "transitions": [
                  {"from": "*", "to": "Click", "conditions": [{"parameter": "click"}]},
                  {"from": "Click", "to": "Idle", "exitTime": 1},
                  {"from": "*", "to": "Pressed", "conditions": [{"parameter": "press", "mode": "if"}],
                   "canTransitionToSelf": False},
                  {"from": "Pressed", "to": "Idle", "conditions": [{"parameter": "press", "mode": "ifNot"}]}],
              "clips": {
                  "Idle": {"length": 0.1, "loop": False, "curves": [
                      {"path": "Point", "property": "active", "keys": [[0, 1]]},
                      {"path": "Press", "property": "active", "keys": [[0, 0]]}]},
                  "Click": {"length": 0.4, "loop": False, "curves": [
                      {"path": "Point", "property": "active", "keys": [[0, 0], [0.22, 1]]},
                      {"path": "Press", "property": "active", "keys": [[0, 1], [0.22, 0]]},
                      {"path": "", "property": "localScale", "keys": [[0, [0.92, 0.92]], [0.22, [1, 1]]]}]},
                  "Pressed": {"length": 0.1, "loop": False, "curves": [
                      {"path": "Point", "property": "active", "keys": [[0, 0]]},
                      {"path": "Press", "property": "active", "keys": [[0, 1]]}]}}}

    def burst(length, grow):
        return {"parameters": [], "defaultState": "Play", "states": [{"name": "Play", "clip": "Play"}],
                "transitions": [],
                "clips": {"Play": {"length": length, "loop": False, "curves": [
                    {"path": "", "property": "localScale", "keys": [[0, [grow[0], grow[0]]], [length, [grow[1], grow[1]]]]},
                    {"path": "", "property": "alpha", "keys": [[0, 1], [length * 0.4, 1], [length, 0]]}]}}}

    out = {"Animations/TextPulse": pulse,
           "Animations/LevelCompleteAppear": appear("LevelWindow"),
           "Animations/RewardedVideoAppear": appear("VideoWindow"),
           "Animations/PencilShow": pencil,
           "Animations/BonusShine": bonus,
           "Animations/Finger": finger,
           "Animations/ItemDropBurst": burst(0.5, (0.3, 1.0)),
           "Animations/PickItemBurst": burst(0.45, (0.5, 1.2))}
    return out


def fireworks_controller(particles):
    curves = []
    for name, (dx, dy) in particles:
        curves.append({"path": name, "property": "localPosition", "keys": [[0, [0, 0]], [1.2, [dx, dy]]]})
        curves.append({"path": name, "property": "alpha", "keys": [[0, 1], [0.8, 1], [1.2, 0]]})
    curves.append({"path": "", "property": "active", "keys": [[0, 1], [1.25, 0]]})
    return {"parameters": [], "defaultState": "Burst", "states": [{"name": "Burst", "clip": "Burst"}],
            "transitions": [], "clips": {"Burst": {"length": 1.25, "loop": False, "curves": curves}}}


def effects():
    import math
    colours = ["Red", "Orange", "Yellow", "Green", "Sky", "Violet", "Pink"]
    particles = []
    children = []
    for i in range(14):
        angle = 2 * math.pi * i / 14
        dist = 2.6 + 0.6 * (i % 3)
        kind = ["Star", "Confetti", "Heart"][i % 3]
        colour = colours[i % len(colours)] if kind != "Heart" else ["Red", "Pink", "Violet"][i % 3]
        name = f"Particle_{i + 1}"
        particles.append((name, (round(dist * math.cos(angle), 3), round(dist * math.sin(angle), 3))))
        children.append(obj(name, (0, 0, 0), [sprite(f"Sprites/Effects/{kind}_{colour}", "Top", 60 + i)]))
    return {
        "Effects/2D_ItemDrop_01": obj("2D_ItemDrop_01", (0, 0, 0), [
            sprite("Sprites/Effects/Drop_Puff", "Top", 50),
            comp("Animator", controller="Animations/ItemDropBurst")]),
        "Effects/2D_PickItem_02": obj("2D_PickItem_02", (0, 0, 0), [
            sprite("Sprites/Effects/Tap_Burst", "Top", 51),
            comp("Animator", controller="Animations/PickItemBurst")], [
            obj("Sparkle", (0.3, 0.3, 0), [sprite("Sprites/Effects/Sparkle_Gold", "Top", 52)])]),
        "Effects/EffectsFireworks": obj("EffectsFireworks", (0, 0, 0), [
            comp("Animator", controller="Effects/EffectsFireworks_Burst")], children),
    }, fireworks_controller(particles)


def finger_template():
    return obj("Finger", (0, 0, 0), [comp("Animator", controller="Animations/Finger")], [
        obj("Point", (0, 0, 0), [sprite("Sprites/Tutorial/Finger_Point", "Top", 100)]),
        obj("Press", (0, 0, 0), [sprite("Sprites/Tutorial/Finger_Press", "Top", 100)], active=False)])


# ---------------------------------------------------------------------------------------------
# Characters and clothes


def slot_world(slot_info):
    return slot_info["width"] / PPU, slot_info["height"] / PPU


def drag_child(extra=None):
    c = comp("DragGame_Child", curDragChildType=0, isMultipleUse=False, isAllowDragAgain=False,
             useDragParentOrder=True, dragOrderInLayer=100, isNeedChangeSortingLayerNAME=True,
             dragSortingLayerName="Top", layerNameAfterDropCorrect="Default", useDragParentSize=True,
             isNeedChangeSize=True, size_Drag=CHARACTER_SCALE, size_End=1, speedMoveToCorrectPlace=1.5,
             vDeltaDragPos=[0, 0])
    if extra:
        c.update(extra)
    return c


def item_images(item, on):
    """The item's scene sprites: "Img", and "ImgEditable" for colourable items (hidden until coloured)."""
    kids = [obj("Img", (0, 0, 0), [sprite(sprite_path(item["file"]), "Default", 0, enabled=on)])]
    if "editable" in item:
        kids.append(obj("ImgEditable", (0, 0, 0), [sprite(sprite_path(item["editable"]), "Default", 1, enabled=on)],
                        active=False))
    return kids


def clothes_template(slot, info, item):
    """A worn item as the map puts it on: sprites shown, no panel parts."""
    w, h = slot_world(info)
    comps = [comp("DecorItem", curDecType=DEC_TYPES[slot]), drag_child(),
             comp("BoxCollider2D", size=[round(w, 3), round(h, 3)])]
    if "editable" in item:
        comps.append(comp("DrawableItem"))
    return obj(item["name"], (0, 0, 0), comps, item_images(item, True))


def character_object(name, ch, pos, scale, slot_sprites=True, game_scene=None):
    slots = []
    for slot, info in ch["slots"].items():
        w, h = slot_world(info)
        x, y = info["localPosition"]
        comps = [comp("DecorItem", curDecType=DEC_TYPES[slot]),
                 comp("DragGame_Parent", currentParentUseType=0, isAllowMultipleUse=True),
                 comp("BoxCollider2D", size=[round(w * 1.05, 3), round(h * 1.05, 3)])]
        if slot_sprites:
            # An empty renderer carries the slot's place in the drawing order: a worn item is drawn
            # just above it, so the slots keep the order the art defines.
            comps.append(comp("SpriteRenderer", sortingLayerName="Default", sortingOrder=info["order"] * 10 - 1))
        slots.append(obj(f"Slot_{slot}", (x, y, 0), comps))
    # On the map a character names its game scene: its copies are coloured as they were there.
    character = comp("Character", gameScene=game_scene) if game_scene else comp("Character")
    return obj(name, pos, [character, sprite(sprite_path(ch["base"]["file"]), "Default", 0)], slots,
               scale=(scale, scale, 1))


# ---------------------------------------------------------------------------------------------
# Interface parts


def badge(name, price, size=(0.9, 0.33), pos=(0.35, -0.5), text_scale=0.01, font=26):
    """A coin badge with its price: "ImageCoin..." with a purchase button and "TextPrice" inside."""
    return obj(name, (0, 0, 0), [
        rect(size, pos), image("Sprites/UI/Coin_Badge_Small"), comp("UIButton"), comp("ButtonPurchase")], [
        obj("TextPrice", (0, 0, 0), [
            rect((size[0] * 0.7 / text_scale, size[1] / text_scale), (size[0] * 0.09, 0)),
            text(str(price), font, INK)], scale=(text_scale, text_scale, 1))])


def button(name, kind, sprite_name, size, pos, extra_comps=None, children=None):
    kind_comp = kind if isinstance(kind, dict) else comp(kind)
    comps = [rect(size, pos), image(f"Sprites/UI/{sprite_name}"), comp("UIButton"), kind_comp]
    comps += extra_comps or []
    return obj(name, (0, 0, 0), comps, children)


def world_canvas(name, size, order, px=True, children=None):
    """A world-space canvas; px: one canvas unit is a screen pixel of a 1280x720 window."""
    scale = 0.01 if px else 1.0
    return obj(name, (0, 0, 0), [
        rect(size), comp("Canvas", renderMode=2, sortingLayerName="UI", sortingOrder=order),
        comp("GraphicRaycaster")], children, scale=(scale, scale, 1))


def panel(name, kind, state, step_show, frame, frame_scale, canvas, dec_type=5, never_hide=False,
          other_axis=1.0, extra_comps=None, layers=False, frame_order=0):
    comps = [comp("PanelAlign", curDecType=dec_type, isNeedScale=False, currentPanelType=kind,
                  currentPanelState=state, deltaStepHide=0.1, deltaStepShow=step_show, deltaStep=step_show,
                  needChangeLayers=layers, isNeverHide=never_hide, deltaStepOtherAxis=other_axis)]
    comps += extra_comps or []
    return obj(name, (0, 0, 0), comps, [
        obj(f"{name}_Frame", (0, 0, 0), [sprite(frame, "UI", frame_order)], scale=(frame_scale[0], frame_scale[1], 1)),
        canvas])


LEFT, RIGHT, TOP = 0, 1, 2
HIDE = 0


def clothing_panel(scene_name, char, slot, info, character_path):
    items = []
    for k, item in enumerate(info["items"], start=1):
        price = item_price(slot, k)
        y = -0.1 - PANEL_ITEM_SIZE[1] / 2 - (k - 1) * PANEL_ITEM_STEP
        comps = [rect(PANEL_ITEM_SIZE, (0, y), anchor=(0.5, 1)),
                 image(sprite_path(item["file"])),
                 comp("BoxCollider2D", size=list(PANEL_ITEM_SIZE)),
                 comp("DecorItem", curDecType=DEC_TYPES[slot]), drag_child()]
        kids = item_images(item, False)
        if price:
            comps.append(comp("ChargeableUI", price=price, isPurchasedByDefault=False))
            kids.append(badge(f"ImageCoin_{item['name']}", price))
        if "editable" in item:
            comps.append(comp("DrawableItem"))
        # The transform starts where the layout puts it: an item's home marker is made on creation,
        # before the first layout.
        items.append(obj(item["name"], (0, y, 0), comps, kids))
    n = len(items)
    base = f"UI/Panel_{slot}/Panel_{slot}_Canvas/Scroll_{slot}"
    scroll = obj(f"Scroll_{slot}", (0, 0, 0), [
        rect(SCROLL_SIZE), image(color=CLEAR, preserve=False),
        comp("ScrollView", horizontal=False, vertical=True, content=f"{base}/Content_{slot}",
             movementType=1, elasticity=0.1, inertia=True, decelerationRate=0.135)], [
        obj(f"Content_{slot}", (0, SCROLL_SIZE[1] / 2, 0), [
            rect((1.9, 0.2 + n * PANEL_ITEM_STEP), (0, 0), anchor=(0.5, 1), pivot=(0.5, 1))], items)])
    canvas = world_canvas(f"Panel_{slot}_Canvas", (2.0, 6.6), 5, px=False, children=[scroll])
    return panel(f"Panel_{slot}", RIGHT, HIDE, 0.1, "Sprites/UI/Panel_Side", (1.0, 0.97), canvas,
                 dec_type=DEC_TYPES[slot],
                 extra_comps=[comp("ScrollerPanelController", currentScrollType=1)])


def menu_items_panel(setup):
    buttons = []
    step = 82
    top = step * (len(MENU_ORDER) - 1) / 2
    for i, slot in enumerate(MENU_ORDER):
        price = setup["panelPrices"].get(slot, 0)
        charge = comp("ChargeableUI", price=price, isPurchasedByDefault=price == 0)
        kids = [badge(f"ImageCoin_Panel{slot}", price, size=(62, 24), pos=(18, -30), text_scale=1, font=18)] \
            if price else None
        buttons.append(button(f"Button_{slot}", comp("ButtonDecTypeSelect", curDecType=DEC_TYPES[slot]),
                              f"Slot_{slot}", (74, 81), (0, top - i * step), [charge], kids))
    canvas = world_canvas("MenuItems_Canvas", (132, 680), 5, children=buttons)
    return panel("MenuItems", LEFT, HIDE, 0.075, "Sprites/UI/Panel_Side", (0.6, 0.97), canvas)


def main_panel(setup):
    draw_price = setup["drawPrice"]
    # The bar is 900 wide: five round buttons (the camera last), then the level, coins and "+".
    kids = [
        button("ButtonMenu", "ButtonMenu", "Button_Menu", (90, 98), (-380, 0)),
        button("ButtonTrash", "ButtonTrash", "Button_Trash", (90, 98), (-278, 0)),
        button("ButtonDraw", "ButtonDraw", "Button_Draw", (90, 98), (-176, 0),
               [comp("ChargeableUI", price=draw_price, isPurchasedByDefault=draw_price == 0)],
               [badge("ImageCoin_Draw", draw_price, size=(62, 24), pos=(20, -36), text_scale=1, font=18)]),
        button("ButtonShowBackgrounds", "ButtonShowBackgrounds", "Button_Backgrounds", (90, 98), (-74, 0)),
        button("ButtonPhoto", comp("ButtonPhoto", flash="ModalCanvas/PhotoFlash"), "Button_Photo", (90, 98), (28, 0)),
        obj("LevelLabel", (0, 0, 0), [rect((230, 34), (185, 24)), text("Level: 0", 26, INK),
                                      comp("Animator", controller="Animations/TextPulse"), comp("TextLevel")]),
        obj("ProgressBar", (0, 0, 0), [rect((230, 22), (185, -18)), image("Sprites/UI/ProgressBar_Frame", preserve=False),
                                       comp("Progressbar")], [
            obj("ImageProgressbar", (0, 0, 0), [
                rect((218, 14), (6, 0), anchor=(0, 0.5), pivot=(0, 0.5)),
                image("Sprites/UI/ProgressBar_Fill", preserve=False, raycast=False)], scale=(0, 1, 1))]),
        obj("CoinBadge", (0, 0, 0), [rect((160, 55), (342, 0)), image("Sprites/UI/Coin_Badge")], [
            obj("MoneyLabel", (0, 0, 0), [rect((100, 40), (16, 0)), text("0", 28, INK),
                                          comp("Animator", controller="Animations/TextPulse"), comp("TextMoney")])]),
        button("ButtonAddMoney", "ButtonAddMoney", "Button_AddCoins", (52, 56), (420, 0)),
        # A column beside the slot menu, under the bar's own row: undo first (the button a child
        # reaches for most), then the dice and the wardrobe's three hangers (the chosen one green).
        button("ButtonUndo", "ButtonUndo", "Button_Undo", (90, 98), (-432, -108)),
        button("ButtonSurprise", "ButtonSurprise", "Button_Surprise", (90, 98), (-432, -212)),
    ] + [
        button(f"ButtonLook_{k}", comp("ButtonLook", look=k), "Button_Look", (76, 83), (-432, -222 - 90 * k), None,
               [obj("Chosen", (0, 0, 0), [rect((76, 83)), image("Sprites/UI/Button_Look_On", raycast=False)])])
        for k in (1, 2, 3)
    ]
    canvas = world_canvas("MainPanel_Canvas", (900, 120), 5, children=kids)
    return panel("MainPanel", TOP, HIDE, 0.085, "Sprites/UI/Panel_Top", (1.125, 1.0), canvas, never_hide=True)


def colors_panel():
    kids = []
    for i, (name, colour) in enumerate(PENCILS):
        col, row = i % 3, i // 3
        x = (col - 1) * 62
        y = 215 - row * 170
        kids.append(obj(f"Pencil_{name}", (0, 0, 0), [
            rect((56, 160), (x, y)), image(color=CLEAR, preserve=False), comp("UIButton"),
            comp("Animator", controller="Animations/PencilShow"), comp("ButtonColor", color=colour)], [
            obj("PencilBody", (0, 0, 0), [rect((56, 160))], [
                obj(f"Pencil_{name}_Drawable", (0, 0, 0), [rect((44, 160)), image("Sprites/Pencils/Pencil_Tint",
                                                                                     raycast=False)]),
                obj(f"Pencil_{name}_Wood", (0, 0, 0), [rect((44, 160)), image("Sprites/Pencils/Pencil_Base",
                                                                                 raycast=False)])])]))
    kids.append(button("ButtonDrawOK", "ButtonDrawOK", "Button_OK", (80, 87), (-45, -270)))
    kids.append(button("ButtonDrawCancel", "ButtonDrawCancel", "Button_Cancel", (80, 87), (45, -270)))
    canvas = world_canvas("Colors_Canvas", (200, 660), 5, children=kids)
    return panel("Colors", RIGHT, HIDE, 0.1, "Sprites/UI/Panel_Side", (1.0, 0.97), canvas)


def backgrounds_panel(setup):
    kids = []
    for i, (bg, price) in enumerate(setup["backgrounds"]):
        charge = comp("ChargeableUI", price=price, isPurchasedByDefault=price == 0)
        badge_kids = [badge(f"ImageCoin_Background{i + 1}", price, size=(70, 27), pos=(50, -40), text_scale=1,
                            font=19)] if price else None
        kids.append(obj(f"ButtonBackground_{i + 1}", (0, 0, 0), [
            rect((180, 101), (0, 200 - i * 150)), image(f"Sprites/Backgrounds/{bg}", preserve=False),
            comp("UIButton"), comp("ButtonBackground", backgroundItem=f"Backgrounds/BG_{i + 1}"), charge], badge_kids))
    # The background panel slides in over an open clothing panel (the button does not close it),
    # so it is drawn, and takes presses, above the clothing panels.
    canvas = world_canvas("Backrounds_Canvas", (200, 660), 15, children=kids)
    return panel("Backrounds", RIGHT, HIDE, 0.1, "Sprites/UI/Panel_Side", (1.0, 0.97), canvas, frame_order=10)


def modal_canvas():
    def full(name, comps, children, active=True):
        return obj(name, (0, 0, 0), [rect((0, 0), anchor=(0, 0), anchor_max=(1, 1))] + comps, children, active=active)

    level = full("PanelLevelCompleted", [comp("PanelLevelCompleted")], [
        full("PanelLevelCompleted_Obj", [image(color=DIM, preserve=False),
                                        comp("Animator", controller="Animations/LevelCompleteAppear")], [
            obj("LevelWindow", (0, 0, 0), [rect((540, 540)), image("Sprites/UI/Window_LevelComplete")], [
                obj("TextLevel", (0, 0, 0), [rect((360, 60), (0, 47)), text("Level: 0", 34, INK)]),
                obj("TextCoinsCollected", (0, 0, 0), [rect((196, 56), (27, -27)), text("0 Collected!", 26, INK)]),
                button("ButtonNextLevel", "ButtonNextLevel", "Button_Next", (110, 119), (0, -150))])])])
    video = full("PanelRewardedVideo", [comp("PanelRewardedVideo")], [
        full("PanelRewardedVideo_Obj", [image(color=DIM, preserve=False),
                                       comp("Animator", controller="Animations/RewardedVideoAppear")], [
            obj("VideoWindow", (0, 0, 0), [rect((540, 468)), image("Sprites/UI/Window_Video")], [
                # The offer wraps inside the light well of the window art (250 x 90 at this size).
                obj("TextMessage", (0, 0, 0), [rect((244, 84), (0, 23)), text("", 20, INK)]),
                button("ButtonWatchVideo", "ButtonWatchRewardedVideo", "Button_Video", (100, 108), (0, -121)),
                button("ButtonCloseVideo", "ButtonCancelWatchRewardedVideo", "Button_Close", (62, 70), (230, 121))])])])
    # The camera's flash: over everything, never in the way of a press.
    flash = full("PhotoFlash", [image(color=WHITE, preserve=False, raycast=False)], None, active=False)
    return obj("ModalCanvas", (0, 0, 0), [
        comp("Canvas", renderMode=0, uiScaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
             sortingLayerName="UI", sortingOrder=1000),
        comp("GraphicRaycaster"), comp("PanelUICamera")], [level, video, flash])


# ---------------------------------------------------------------------------------------------
# Scenes


def camera(extra=None):
    comps = [comp("Camera", orthographicSize=ORTHO, isMain=True, backgroundColor="#2B2238")]
    comps += extra or []
    return obj("Main Camera", (0, 0, -10), comps)


def game_scene(char_name, ch):
    setup = SCENE_SETUP[char_name]
    scene_name = f"Game_{char_name}"
    bgs = []
    for i, (bg, _) in enumerate(setup["backgrounds"]):
        bgs.append(obj(f"BG_{i + 1}", (0, 0, 0), [
            sprite(f"Sprites/Backgrounds/{bg}", "Background", 0),
            comp("BackgroundItem", maxLeft=-0.5, maxRight=0.5, maxTop=0.25, maxBottom=-0.25,
                 minSpeed=0.05, maxSpeed=0.15)], active=i == 0))
    backgrounds = obj("Backgrounds", (0, 0, 0), [comp("BackgroundController", curBackgroundItem="Backgrounds/BG_1")],
                      bgs)
    character = character_object(char_name, ch, (0, CHARACTER_Y, 0), CHARACTER_SCALE)
    bonus_area = obj("BonusArea", (-3.4, -0.6, 0), [comp("BoxCollider2D", size=[2.2, 4.0], isTrigger=True)])
    # The first point the bonus target walks to; without one it would head for the world origin,
    # right over the character's face.
    wander_point = obj("BonusWanderPoint", (-3.4, 0.6, 0))
    bonus = obj("BonusTarget", (-3.4, -0.6, 0), [
        sprite("Sprites/Bonus/Target_Base", "Items", 0),
        comp("BoxCollider2D", size=[2.2, 2.2]),
        comp("Superchance", moneyReward=1, isUseRotate=True),
        comp("SuperchanceMovement", moveSpeed=1, turnSpeed=1.5, areaCollider="BonusArea",
             trTarget="BonusWanderPoint"),
        comp("Animator", controller="Animations/BonusShine"),
        comp("SuperchanceAnim", superchance="BonusTarget", multiplyer=1)], [
        obj("obj2", (0, 0, 0), [sprite("Sprites/Bonus/Target_Spinner", "Items", 1)]),
        obj("BonusSparkle", (0.75, 0.75, 0), [sprite("Sprites/Effects/Sparkle_Gold", "Items", 2)])],
        scale=(0.55, 0.55, 1))
    ui = obj("UI", (0, 0, 0), [], [menu_items_panel(setup), main_panel(setup), colors_panel(),
                                   backgrounds_panel(setup)] +
             [clothing_panel(scene_name, char_name, slot, info, char_name) for slot, info in ch["slots"].items()])
    controllers_obj = obj("GameController", (0, 0, 0), [
        comp("MoneyController"), comp("ChargeableCommonHolder"), comp("PanelAlignController"),
        comp("DragGame", curCamera="Main Camera", isDebug=False, isEasy=False, isAllowMultipleParentUse=False),
        comp("DragGameUIEvents"), comp("ProgressController"), comp("DrawController"), comp("Swipe"),
        comp("TutorialController", list_Chances=["BonusTarget"], isShownOnPanel=False, Character=char_name),
        comp("UndoHistory"), comp("GameController")])
    cam = camera([comp("CameraController", moveAllowed=True, speedMove=0.1, speedScale=1),
                  comp("CameraObserve", Borders="Backgrounds/BG_1", onlyXScroll=False, enabled=False)])
    # Managers last: they collect the scene's panels, priced items, pencils and items on creation.
    return {"objects": [cam, backgrounds, character, bonus_area, wander_point, bonus, ui, modal_canvas(),
                        controllers_obj]}


PHOTOS_SHOWN = 3
THUMB = (150, 84)


def map_galleries():
    """Each character's last photos in a column at its own side of the map, newest on top."""
    out = []
    for name, (anchor_x, x) in (("Character1", (0, 95)), ("Character2", (1, -95))):
        frames = []
        for k in range(PHOTOS_SHOWN):
            frames.append(obj(f"Photo_{name}_{k + 1}", (0, 0, 0), [
                rect((THUMB[0] + 16, THUMB[1] + 16), (0, 95 - k * 106)), image("Sprites/UI/Photo_Frame", preserve=False),
                comp("UIButton")], [
                obj("Picture", (0, 0, 0), [rect(THUMB), image(raycast=False, preserve=False)])], active=False))
        paths = [f"MapCanvas/Gallery_{name}/Photo_{name}_{k + 1}" for k in range(PHOTOS_SHOWN)]
        out.append(obj(f"Gallery_{name}", (0, 0, 0), [
            rect((THUMB[0] + 16, 330), (x, 40), anchor=(anchor_x, 0.5)),
            comp("MapPhotoGallery", character=name, frames=paths, viewer="MapCanvas/PhotoViewer")], frames))
    return out


def photo_viewer():
    """One photo large over a dimmed map; a tap anywhere closes it, so does the cross."""
    return obj("PhotoViewer", (0, 0, 0), [
        rect((0, 0), anchor=(0, 0), anchor_max=(1, 1)), image(color=DIM, preserve=False), comp("UIButton"),
        comp("PhotoViewer", image="MapCanvas/PhotoViewer/PhotoViewerFrame/PhotoLarge",
             closeButton="MapCanvas/PhotoViewer/PhotoViewerFrame/ButtonPhotoClose")], [
        obj("PhotoViewerFrame", (0, 0, 0), [rect((920, 530)), image("Sprites/UI/Photo_Frame", preserve=False, raycast=False)], [
            obj("PhotoLarge", (0, 0, 0), [rect((880, 495)), image(raycast=False, preserve=False)]),
            button("ButtonPhotoClose", "ButtonBase", "Button_Close", (62, 70), (450, 255))])], active=False)


def sound_settings():
    """The small gear at the bottom of the map (held for a second) and the two switches it opens."""
    panel_path = "MapCanvas/SoundSettings/SoundPanel"
    switches = []
    for name, group, icon, x in (("ButtonMusic", 2, "Button_Music", -75), ("ButtonEffects", 0, "Button_Effects", 75)):
        switches.append(obj(name, (0, 0, 0), [
            rect((120, 131), (x, 0)), image(f"Sprites/UI/{icon}"), comp("UIButton"),
            comp("ButtonSoundSwitch", group=group, offMark=f"{panel_path}/{name}/OffMark_{name}")], [
            obj(f"OffMark_{name}", (0, 0, 0), [rect((112, 112), (0, 4)), image("Sprites/UI/Off_Mark", raycast=False)],
                active=False)]))
    gear = obj("ButtonSettings", (0, 0, 0), [
        rect((64, 70), (0, 0)), image("Sprites/UI/Button_Settings"), comp("UIButton"),
        comp("ButtonSoundSettings", panel=panel_path, holdFill="MapCanvas/SoundSettings/ButtonSettings/HoldFill",
             holdSeconds=1.0)], [
        obj("HoldFill", (0, 0, 0), [rect((64, 70)), image("Sprites/UI/Hold_Fill", raycast=False, fillAmount=0,
                                                          fillHorizontal=False)])])
    sound_panel = obj("SoundPanel", (0, 0, 0), [rect((340, 190), (0, 150)), image("Sprites/UI/Window_Frame", preserve=False)],
                      switches, active=False)
    return obj("SoundSettings", (0, 0, 0), [rect((64, 70), (0, 48), anchor=(0.5, 0))], [gear, sound_panel])


def map_scene(geo):
    stops = [(-2.9, -2.4), (2.9, -2.4)]
    chars, buttons = [], []
    for i, (name, (x, feet)) in enumerate(zip(["Character1", "Character2"], stops)):
        ch = geo["characters"][name]
        scale = 0.5
        y = feet + ch["base"]["height"] / PPU * scale / 2 - 0.15
        chars.append(character_object(name, ch, (x, y, 0), scale, game_scene=f"Game_{name}"))
        level = 0 if i == 0 else 2
        top = y + ch["base"]["height"] / PPU * scale / 2
        plate_path = f"MapButtons_{name}/Play_{name}/Plate_{name}"
        buttons.append(obj(f"MapButtons_{name}", (x, top + 1.0, 0), [
            rect((300, 300)), comp("Canvas", renderMode=2, sortingLayerName="UI", sortingOrder=5),
            comp("GraphicRaycaster")], [
            obj(f"Play_{name}", (0, 0, 0), [rect((150, 158), (0, 30)), image("Sprites/UI/Button_Play"),
                                           comp("UIButton"), comp("MapButtonPlay", targetScene=i + 1, targetLevel=level)], [
                # The plate only carries the "opens at level" note: the first character is always
                # open, so it has none, and the caption hides it once the level is reached (an
                # empty plate under a button looks broken).
                obj(f"Plate_{name}", (0, 0, 0), [rect((220, 78), (0, -110))] +
                    ([image("Sprites/Map/Map_Plate", raycast=False)] if level else []), [
                    obj(f"LevelText_{name}", (0, 0, 0), [rect((160, 60), (0, 0)), text("", 15, INK),
                                                        comp("MapTextLevel", **({"plate": plate_path} if level else {}))])])])],
            scale=(0.01, 0.01, 1)))
    hud = obj("MapCanvas", (0, 0, 0), [
        comp("Canvas", renderMode=0, uiScaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
             sortingLayerName="UI", sortingOrder=10), comp("GraphicRaycaster")], map_galleries() + [sound_settings(), 
        obj("CoinBadge", (0, 0, 0), [rect((200, 68), (-120, -50), anchor=(1, 1)), image("Sprites/UI/Coin_Badge")], [
            obj("MoneyLabel", (0, 0, 0), [rect((120, 48), (20, 0)), text("0", 32, INK),
                                          comp("Animator", controller="Animations/TextPulse"), comp("TextMoney")])]),
        obj("LevelLabel", (0, 0, 0), [rect((300, 50), (170, -50), anchor=(0, 1)), text("Level: 0", 32, INK),
                                      comp("Animator", controller="Animations/TextPulse"), comp("TextLevel")]),
        # Last: a photo shown large covers the rest of the map's interface.
        photo_viewer()])
    loader = obj("LoaderCanvas", (0, 0, 0), [
        comp("Canvas", renderMode=0, uiScaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
             sortingLayerName="UI", sortingOrder=200), comp("GraphicRaycaster")], [
        obj("LoadingPanel", (0, 0, 0), [rect((0, 0), anchor=(0, 0), anchor_max=(1, 1)), image(color=DIM, preserve=False)], [
            obj("LoadingWindow", (0, 0, 0), [rect((600, 300)), image("Sprites/UI/Loading_Panel")], [
                obj("LoadingText", (0, 0, 0), [rect((480, 56), (0, -10)), text("", 30, INK)]),
                obj("LoadingBarFrame", (0, 0, 0), [rect((520, 44), (0, -82)),
                                                   image("Sprites/UI/ProgressBar_Frame", preserve=False)], [
                    obj("LoadingBar", (0, 0, 0), [rect((496, 28)), image("Sprites/UI/LoadingBar_Fill", preserve=False,
                                                                        fillAmount=0, fillHorizontal=True)])])])],
            active=False)])
    base = "LoaderCanvas/LoadingPanel/LoadingWindow"
    controllers_obj = obj("MapController", (0, 0, 0), [
        comp("MapController"),
        comp("SceneLoader", goPanelObj="LoaderCanvas/LoadingPanel", LoadingBar=f"{base}/LoadingBarFrame/LoadingBar",
             textPourcentage=f"{base}/LoadingText")])
    cam = camera([comp("CameraObserve", Borders="MapBackground", onlyXScroll=True, UseInertia=True,
                       LeftOffset=0, RightOffset=0, UpOffset=0, DownOffset=0)])
    background = obj("MapBackground", (0, 0, 0), [sprite("Sprites/Backgrounds/Map", "Background", 0)])
    return {"objects": [cam, background] + chars + buttons + [hud, loader, controllers_obj]}


def main():
    geo = json.load(open(GEOMETRY, encoding="utf-8"))
    for path, data in controllers().items():
        write_json(os.path.join(RESOURCES, path + ".anim.json"), data)
    fx, fireworks = effects()
    for path, data in fx.items():
        write_json(os.path.join(RESOURCES, path + ".json"), data)
    write_json(os.path.join(RESOURCES, "Effects", "EffectsFireworks_Burst.anim.json"), fireworks)
    write_json(os.path.join(RESOURCES, "FingerTutorial", "Prefabs", "Finger.json"), finger_template())
    for name, ch in geo["characters"].items():
        for slot, info in ch["slots"].items():
            for item in info["items"]:
                write_json(os.path.join(RESOURCES, "Clothes", name, item["name"] + ".json"),
                           clothes_template(slot, info, item))
        write_json(os.path.join(SCENES, f"Game_{name}.json"), game_scene(name, ch))
    write_json(os.path.join(SCENES, "Map.json"), map_scene(geo))
    return 0


if __name__ == "__main__":
    sys.exit(main())
