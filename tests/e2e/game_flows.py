#!/usr/bin/env python3
"""The game loop as a player plays it: each flow runs its play script (tests/e2e/game/NAME.script)
headless on a fresh data folder prepared with the flow's preferences and files, then checks the
dumps the script wrote, the data folder and the log.
Usage: game_flows.py DRESSUP ASSETS WORKDIR FLOW [FLOW...]   (FLOW "all" runs every one)"""
import json, os, shutil, subprocess, sys

binary, assets, work = (os.path.abspath(a) for a in sys.argv[1:4])
HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 600


class Run:
    def __init__(self, folder, log):
        self.folder, self.log = folder, log

    def dump(self, name):
        with open(os.path.join(self.folder, name)) as f:
            return {o["path"]: o for o in json.load(f)}

    def file(self, rel):
        p = os.path.join(self.folder, "data", rel)
        if not os.path.exists(p):
            return None
        with open(p) as f:
            return json.load(f)

    def prefs(self):
        return (self.file("prefs.json") or {}).get("ints", {})

    def outfit(self, character="Character1"):
        return [c["clothName"] for c in (self.file(f"Characters/{character}.json") or {}).get("list_Clothes", [])]


def text_of(dump, path):
    for c in dump[path]["components"]:
        if "text" in c:
            return c["text"]
    return None


def under(dump, name, parent):
    """True when an object named `name` sits somewhere below `parent` in the dump (a worn item
    hangs below its character, a put-on copy of the map below the slot)."""
    return any(p.split("/")[-1] == name and ("/" + parent + "/") in ("/" + p) for p in dump)


def active(dump, path):
    return path in dump and dump[path]["activeInHierarchy"]


def scene_of(dump):
    scenes = {o["scene"] for o in dump.values() if o["scene"] != "DontDestroyOnLoad"}
    return scenes.pop() if len(scenes) == 1 else sorted(scenes)


def path_ending(dump, suffix):
    found = [p for p in dump if p == suffix or p.endswith("/" + suffix)]
    return found[0] if found else None


def sprite_colour(dump, path, channels=("r", "g", "b")):
    for c in dump[path]["components"]:
        if c.get("type") in ("SpriteRenderer", "UIImage") and "color" in c:
            return [round(c["color"][k], 2) for k in channels]
    return None


def near(a, b, within):
    return a is not None and b is not None and all(abs(x - y) <= within for x, y in zip(a, b))


# Each flow: scene, preferences, checks(run) -> list of problems.
def check_dress(r):
    d = r.dump("dressed.json")
    out = []
    if r.outfit() != ["BodyDress_1", "Head_2"]:
        out.append(f"saved outfit {r.outfit()}, expected the dress and the second hat only")
    for name, slot in [("Body_1", "Slot_Body"), ("Pants_1", "Slot_Pants"), ("Head_1", "Slot_Head")]:
        if under(d, name, "Character1"):
            out.append(f"{name} is still worn")
    for name, slot in [("BodyDress_1", "Slot_BodyDress"), ("Head_2", "Slot_Head")]:
        if not under(d, name, "Character1"):
            out.append(f"{name} is not on {slot}")
    return out


def check_buy(r):
    out = []
    bought, offer, rewarded = r.dump("bought.json"), r.dump("offer.json"), r.dump("rewarded.json")
    if not under(bought, "Hair_4", "Character1"):
        out.append("the affordable locked hair is not worn after the purchase")
    p = r.prefs()
    if p.get("Game_Character1Hair_4") != 1:
        out.append("the purchase flag of Hair_4 is not stored")
    if not active(offer, path_ending(offer, "PanelRewardedVideo_Obj") or ""):
        out.append("the too dear top did not open the coin offer")
    if under(offer, "Body_4", "Character1") and p.get("Game_Character1Body_4") != 1:
        out.append("the too dear top was worn without being bought")
    if p.get("money", 0) <= 20 - 15:
        out.append(f"the watched video paid no coins (money {p.get('money')})")
    return out


def check_level(r):
    out = []
    c, n = r.dump("completed.json"), r.dump("next.json")
    panel = path_ending(c, "PanelLevelCompleted_Obj")
    if not panel or not active(c, panel):
        return ["the level-complete window did not open after 60 s"]
    level = text_of(c, path_ending(c, "LevelWindow/TextLevel"))
    coins = text_of(c, path_ending(c, "LevelWindow/TextCoinsCollected"))
    if level != "Level: 0":
        out.append(f"the window's level text is {level!r}, expected the level played")
    if not coins or not coins.endswith(" Collected!"):
        out.append(f"the window's coins text is {coins!r}")
    if r.prefs().get("CurrentLevel") != 1:
        out.append(f"the next level stored {r.prefs().get('CurrentLevel')}, expected 1")
    label = text_of(n, path_ending(n, "MainPanel_Canvas/LevelLabel"))
    if label != "Level: 1":
        out.append(f"the level label after the next level is {label!r}")
    if active(n, panel):
        out.append("the level-complete window is still open in the next level")
    return out


def check_level_double_tap(r):
    """A quick second tap while the level-complete window closes moves on one level only; the
    window's next showing takes a tap again."""
    out = []
    n, again, second = r.dump("next.json"), r.dump("completed_again.json"), r.dump("second.json")
    for d, name, want in [(n, "after the double tap", "Level: 1"), (second, "after the next window", "Level: 2")]:
        label = text_of(d, path_ending(d, "MainPanel_Canvas/LevelLabel"))
        if label != want:
            out.append(f"the level label {name} is {label!r}, expected {want!r}")
    panel = path_ending(again, "PanelLevelCompleted_Obj")
    if not panel or not active(again, panel):
        out.append("the level-complete window did not open at the end of the second level")
    if r.prefs().get("CurrentLevel") != 2:
        out.append(f"two finished levels stored {r.prefs().get('CurrentLevel')}, expected 2")
    return out


def check_bonus(r):
    money = r.prefs().get("money", 0)
    label = text_of(r.dump("bonus.json"), path_ending(r.dump("bonus.json"), "CoinBadge/MoneyLabel"))
    out = []
    if money <= 0:
        out.append("tapping the bonus target paid no coins")
    if label != str(money):
        out.append(f"the coin label shows {label!r}, the wallet holds {money}")
    return out


def component_of(dump, path, kind):
    return next((c for c in dump[path]["components"] if c["type"] == kind), None) if path in dump else None


def colour_of(c, channels=("r", "g", "b")):
    return [c[k] for k in channels]


def check_drawing(r):
    out = []
    colouring = r.file("Game_Character1/Body/Body_1.json")
    if not colouring or colouring.get("activeObjName") != "ImgEditable":
        return [f"the colouring was not saved: {colouring}"]
    # The colour glides towards the pencil's; OK stores the pencil's own, the glide goes on to it.
    saved = colour_of(colouring["color"])
    coloured = r.dump("coloured.json")
    pencil = colour_of(component_of(coloured, path_ending(coloured, "Colors_Canvas/Pencil_Red"), "ButtonColor")["color"])
    if not near(saved, pencil, 1 / 255):
        out.append(f"the red pencil saved {saved}, the pencil is {pencil}")
    for dumpname, what, where in [
            ("coloured.json", "after OK", "Character1/Body_1/ImgEditable"),
            ("cancelled.json", "after cancel", "Character1/Body_1/ImgEditable"),
            ("again.json", "on the character after entering the scene again", "Character1/Body_1/ImgEditable")]:
        d = r.dump(dumpname)
        img = path_ending(d, where)
        if not img or not active(d, img):
            out.append(f"the coloured image of Body_1 is not shown {what}")
        elif not near(sprite_colour(d, img), saved, 0.06):
            out.append(f"Body_1 is {sprite_colour(d, img)} {what}, expected {saved}")
    return out


def check_backgrounds(r):
    d = r.dump("background.json")
    out = []
    # The old one fades out and may stay active, fully transparent.
    if not active(d, "Backgrounds/BG_2") or sprite_colour(d, "Backgrounds/BG_2", ("a",)) != [1.0]:
        out.append("the second background is not shown")
    if active(d, "Backgrounds/BG_1") and sprite_colour(d, "Backgrounds/BG_1", ("a",)) != [0.0]:
        out.append(f"the first background is still visible: {sprite_colour(d, 'Backgrounds/BG_1', ('a',))}")
    if r.prefs().get("Game_Character1ButtonBackground_2") != 1:
        out.append("the bought background is not stored as bought")
    return out


def check_menu_to_map(r):
    d = r.dump("map.json")
    if scene_of(d) != "Map":
        return [f"the menu button led to {scene_of(d)}"]
    return [] if under(d, "Body_1", "Character1") else ["the map does not show the saved outfit"]


def check_leave_mid_snap(r):
    d, outfit = r.dump("map.json"), r.outfit()
    out = []
    if outfit != ["Body_1", "Hair_1"]:
        out.append(f"the outfit saved when the scene was left mid-snap is {outfit}")
    if scene_of(d) != "Map" or not under(d, "Hair_1", "Character1"):
        out.append("the map does not show the item dropped just before leaving")
    return out


def check_locked_play(r):
    d, still = r.dump("locked.json"), r.dump("still_map.json")
    out = []
    caption = text_of(d, path_ending(d, "Plate_Character2/LevelText_Character2"))
    if caption != "Opens at level 2":
        out.append(f"the locked button's caption is {caption!r}")
    if scene_of(still) != "Map":
        out.append(f"the locked button opened {scene_of(still)}")
    return out


def check_loading(r):
    out, seen = [], []
    for n in ("loading0.json", "loading1.json", "loading2.json"):
        d = r.dump(n)
        t = text_of(d, "LoaderCanvas/LoadingPanel/LoadingWindow/LoadingText") if active(d, "LoaderCanvas/LoadingPanel") else None
        if t is None or not t.startswith("Loading... ") or not t.endswith("%"):
            out.append(f"{n}: the loader shows {t!r}")
        else:
            seen.append(int(t[len("Loading... "):-1]))
    if seen != sorted(seen) or len(set(seen)) < 2:
        out.append(f"the percentages do not rise: {seen}")
    if scene_of(r.dump("loaded.json")) != "Game_Character1":
        out.append("the game scene did not open")
    return out


LANGUAGES = {"English": ("Opens at level 2", "Level: 0"), "Russian": None, "Spanish": None, "Portuguese": None}


def language_check(lang):
    def check(r):
        import xml.etree.ElementTree as ET
        texts = {t.get("key"): t.get("value") for t in ET.parse(os.path.join(assets, "Resources/Texts", lang + ".xml")).getroot().iter("text")}
        d = r.dump("language.json")
        caption = text_of(d, path_ending(d, "Plate_Character2/LevelText_Character2"))
        want = texts["need_Level"] + " 2"
        return [] if caption == want else [f"{lang}: the caption is {caption!r}, expected {want!r}"]
    return check


def check_trash(r):
    w, t, m = r.dump("worn.json"), r.dump("trashed.json"), r.dump("map.json")
    out = []
    if not under(w, "Body_1", "Character1") or not under(w, "Hair_1", "Character1"):
        out.append("the two items were not worn before the trash button")
    if under(t, "Body_1", "Character1") or under(t, "Hair_1", "Character1"):
        out.append("the trash button left items on the character")
    worn = [c.get("list_decorItem") for c in t["Character1"]["components"] if c["type"] == "Character"]
    if worn != [[]]:
        out.append(f"the character's worn list after the trash button is {worn}")
    if r.file("Characters/Character1.json") is None or r.outfit():
        out.append(f"the emptied outfit was not saved: {r.file('Characters/Character1.json')}")
    on_map = [p for p in m if p.startswith("Character1/") and (p.count("/") > 1 or "/Slot_" not in "/" + p)]
    if scene_of(m) != "Map" or on_map:
        out.append(f"the map shows {on_map} on Character1 after the bin")
    return out


def component(dump, kind):
    """The first component of that kind in the dump, with its object's path."""
    for path, o in dump.items():
        for c in o["components"]:
            if c["type"] == kind:
                return path, c
    raise KeyError(kind)


def check_runtime_state(r):
    """Dumps show what the code sets as the level runs: the countdown and the held item."""
    out = []
    frame = 1 / 60
    early, held, snapping, late = (r.dump(n + ".json") for n in ("early", "held", "snapping", "late"))
    timers = [component(d, "ProgressController")[1] for d in (early, held, late)]
    if not all(t["_isTimerEnabled"] and t["_defaultTimer"] == 60 for t in timers):
        out.append(f"the level's 60 s countdown is not shown running: {timers}")
    left = [t["_currentTimer"] for t in timers]
    # 30 frames in; the release and 60 more frames between the held and the late dump.
    if abs(left[0] - (60 - 30 * frame)) > frame or not left[0] > left[1] > left[2] \
            or abs((left[1] - left[2]) - 61 * frame) > 2 * frame:
        out.append(f"the time left does not count down with the frames: {left}")

    before, game = component(early, "DragGame")[1], component(held, "DragGame")[1]
    item = game["HIT"]
    if not item or not game["pressed"]:
        return out + [f"no item is held during the drag: HIT {item!r}, pressed {game['pressed']}"]
    # The press restarted the click delay; the drag has run for 10 frames since.
    if not 0 < game["delayClick"] < 0.2 <= before["delayClick"]:
        out.append(f"the click delay did not restart at the press: {before['delayClick']} -> {game['delayClick']}")
    if game["startClickPos"] == before["startClickPos"]:
        out.append(f"the press position was not recorded: {game['startClickPos']}")
    if not game["ieHelper"]:
        out.append("the hint timer is not shown running during the game")
    child = next(c for c in held[item]["components"] if c["type"] == "DragGame_Child")
    if child["currentState"] != 2 or child["ieCurrentMover"]:
        out.append(f"the held item is in state {child['currentState']}, mover running {child['ieCurrentMover']}")
    # After the release the snap runs in the item's mover, and has ended once it arrived.
    snap_path = path_ending(snapping, "Character1/Body_1")
    late_path = path_ending(late, "Character1/Body_1")
    if not snap_path or not late_path:
        return out + ["the dropped item is not on the character"]
    movers = [next(c for c in d[p]["components"] if c["type"] == "DragGame_Child")["ieCurrentMover"]
              for d, p in ((snapping, snap_path), (late, late_path))]
    if movers != [True, False]:
        out.append(f"the snap motion is not shown running and then ended: {movers}")
    if component(snapping, "DragGame")[1]["HIT"] is not None:
        out.append("the released item is still shown held")
    return out


# ---------------------------------------------------------------- what a child makes stays

BLUE_ON_FILE = {"r": 0.240, "g": 0.436, "b": 0.851, "a": 1.0}


def sounds(dump):
    return [c for c in component(dump, "AudioController")[1]["list_CurClips"] if c]


def panel_shown(dump, path):
    c = component_of(dump, path, "PanelAlign")
    return c is not None and c["currentPanelState"] in (1, 2)


def pencil_colour(dump, name):
    return colour_of(component_of(dump, path_ending(dump, "Colors_Canvas/" + name), "ButtonColor")["color"])


def check_restore(r):
    out = []
    m1, back, added, m2 = (r.dump(n) for n in ("map1.json", "back.json", "added.json", "map2.json"))
    colouring = r.file("Game_Character1/Body/Body_1.json")
    if not colouring or colouring.get("activeObjName") != "ImgEditable":
        return [f"the blue top's colouring was not saved: {colouring}"]
    blue = colour_of(colouring["color"])
    if not near(blue, pencil_colour(back, "Pencil_Blue"), 1 / 255):
        out.append(f"the blue pencil saved {blue}")
    # The map's copy wears the game scene's colouring.
    copy = path_ending(m1, "Character1/Slot_Body/Body_1")
    if scene_of(m1) != "Map" or not copy:
        out.append("the map does not show the top")
    else:
        look = component_of(m1, copy, "DrawableItem")["drawableItemParams"]
        shown = sprite_colour(m1, copy + "/ImgEditable")
        if not near(colour_of(look["color"]), blue, 1 / 255) or not active(m1, copy + "/ImgEditable") \
                or not shown or shown[2] - shown[0] < 0.3:
            out.append(f"the map shows the top as {look}, {shown}, not in its blue")
    # Back in the game: the top is worn as the drop left it, at once, with no snap or chime.
    entering = [d for d in (r.dump(f"entering{i}.json") for i in range(1, 5)) if scene_of(d) == "Game_Character1"]
    if not entering:
        out.append("the game scene did not open again")
    for d in entering:
        if "__SOUND[wear]" in sounds(d):
            out.append("the restored outfit chimed \"wear\"")
        if component(d, "GameController")[1]["snapping"]:
            out.append(f"restored items snap: {component(d, 'GameController')[1]['snapping']}")
        if not under(d, "Body_1", "Character1"):
            out.append("the top is not on the character as the scene opens")
    wearer = component_of(back, "Character1", "Character")
    if not wearer or wearer["list_decorItem"] != ["Character1/Body_1"]:
        out.append(f"the worn list on entering again is {wearer and wearer['list_decorItem']}")
    slot = component_of(back, "Character1/Slot_Body", "DragGame_Parent")
    if not slot or slot["currentHoldedChild"] != "Character1/Body_1":
        out.append(f"the body slot holds {slot and slot['currentHoldedChild']}")
    child = component_of(back, "Character1/Body_1", "DragGame_Child")
    if not child or child["currentState"] != 1 or not child["placed"] or child["ieCurrentMover"]:
        out.append(f"the top is not placed as a drop places it: {child and {k: child[k] for k in ('currentState', 'placed', 'ieCurrentMover')}}")
    strip_image = component_of(back, "Character1/Body_1", "UIImage")
    sprite = component_of(back, "Character1/Body_1/ImgEditable", "SpriteRenderer")
    if not strip_image or strip_image["enabled"] or not sprite or not sprite["enabled"]:
        out.append("the top on the character shows its strip image instead of its scene sprites")
    img = "Character1/Body_1/ImgEditable"
    if not active(back, img) or not near(sprite_colour(back, img), blue, 0.06):
        out.append(f"the top is back as {sprite_colour(back, img) if img in back else None}, not in its blue {blue}")
    if not under(added, "Hair_1", "Character1") or not under(added, "Body_1", "Character1"):
        out.append("the second drop did not add to the outfit on screen")
    if r.outfit() != ["Body_1", "Hair_1"]:
        out.append(f"the outfit saved after the second drop is {r.outfit()}")
    if scene_of(m2) != "Map" or not under(m2, "Body_1", "Character1") or not under(m2, "Hair_1", "Character1"):
        out.append("the map does not show both items")
    return out


def check_quick_ok(r):
    out = []
    quick, pencil, left = r.dump("quick.json"), r.dump("pencil.json"), r.dump("left.json")
    top = r.file("Game_Character1/Body/Body_1.json") or {}
    if top.get("activeObjName") != "ImgEditable" or not near(colour_of(top["color"]), colour_of(BLUE_ON_FILE), 1 / 255):
        out.append(f"three quick OKs left the stored blue as {top}")
    shown = sprite_colour(quick, "Character1/Body_1/ImgEditable")
    if shown and near(shown, colour_of(BLUE_ON_FILE), 2 / 255):
        out.append("the picture had finished its fade before the OKs: the flow tests nothing")
    trousers = r.file("Game_Character1/Pants/Pants_1.json") or {}
    red = pencil_colour(pencil, "Pencil_Red")
    if not trousers or not near(colour_of(trousers["color"]), red, 1 / 255):
        out.append(f"red and OK within half a second stored {trousers}, the pencil is {red}")
    # The background button left the mode as cancel does: red back, green gone, nothing stored.
    if panel_shown(left, "UI/Colors") or not panel_shown(left, "UI/Backrounds"):
        out.append("the background button did not leave the drawing mode for its own panel")
    if component(left, "DrawController")[1]["drawing"]:
        out.append("the drawing mode is still open")
    look = component_of(left, path_ending(left, "Character1/Pants_1"), "DrawableItem")["drawableItemParams"]
    shown = sprite_colour(left, "Character1/Pants_1/ImgEditable")
    if not near(colour_of(look["color"]), red, 1 / 255) or not shown or shown[0] - shown[1] < 0.3:
        out.append(f"the trousers show {shown} ({look}) after leaving the mode, not their stored red")
    if r.outfit() != ["Body_1", "Pants_1"]:
        out.append(f"the outfit is {r.outfit()}")
    return out


def check_locked_dress(r):
    out = []
    worn_body, dropped, home, hat_dropped, hat = (
        r.dump(n + ".json") for n in ("worn_body", "dropped", "home", "hat_dropped", "hat"))
    if "__SOUND[wear]" not in sounds(worn_body):
        out.append("a bought item's drop did not chime: the check cannot hear the chime")
    for d, what in ((dropped, "dress"), (hat_dropped, "hat")):
        if "__SOUND[wear]" in sounds(d):
            out.append(f"the locked {what} chimed \"wear\"")
    if not under(dropped, "Body_1", "Character1") or not under(dropped, "Pants_1", "Character1"):
        out.append("the locked dress took off the top or the trousers")
    if under(dropped, "BodyDress_4", "Character1"):
        out.append("the locked dress is on the character")
    if not active(dropped, path_ending(dropped, "PanelRewardedVideo_Obj") or ""):
        out.append("the locked dress did not open the coin offer")
    dress = path_ending(home, "Content_BodyDress/BodyDress_4")
    child = component_of(home, dress, "DragGame_Child") if dress else None
    if not child or child["currentState"] != 0 or child["busyBack"]:
        out.append(f"the locked dress is not home in its strip: {dress}")
    if not under(hat, "Head_1", "Character1") or under(hat, "Head_4", "Character1"):
        out.append("the locked hat replaced the worn one")
    if r.outfit() != ["Body_1", "Pants_1", "Head_1"]:
        out.append(f"the outfit saved is {r.outfit()}")
    p = r.prefs()
    if p.get("money", 0) != 0 or p.get("Game_Character1BodyDress_4") or p.get("Game_Character1Head_4"):
        out.append(f"coins or purchases changed: {p}")
    return out


def check_quit_after_drop(r):
    return [] if r.outfit() == ["Hair_1"] else [f"quitting half a second after the drop saved {r.file('Characters/Character1.json')}"]


def check_reward_elsewhere(r):
    out = []
    offer, during, m = r.dump("offer.json"), r.dump("map_during.json"), r.dump("map.json")
    text = text_of(offer, path_ending(offer, "VideoWindow/TextMessage"))
    if not text or "45" not in text:
        out.append(f"the offer reads {text!r}, expected 45 coins (three times the lowest price, 15)")
    # Where the advert takes the presses under it (an "AdvertCover"), the scene cannot be left
    # during the video: the coins must arrive in the game scene instead.
    where = "Game_Character1" if any(p.endswith("/AdvertCover") for p in offer) else "Map"
    # Before the video has ended: nothing is paid yet.
    if scene_of(during) != where or text_of(during, path_ending(during, "CoinBadge/MoneyLabel")) != "0":
        out.append(f"during the video the run is in {scene_of(during)}, expected {where} with nothing paid yet")
    if "HandleRewardBasedVideoRewarded event received for 10 coins" not in r.log:
        out.append("the video reported no reward")
    if r.log.count("<color=red>REWARD</color>") != 1:
        out.append(f"the reward was paid {r.log.count('<color=red>REWARD</color>')} times")
    if r.prefs().get("money") != 45:
        out.append(f"the wallet holds {r.prefs().get('money')} after the video, expected the 45 offered")
    label = text_of(m, path_ending(m, "CoinBadge/MoneyLabel"))
    if scene_of(m) != where or label != "45":
        out.append(f"the coin label in {scene_of(m)} shows {label!r}")
    return out


def check_strip_colouring(r):
    """In its strip an item shows its interface image: it wears the stored colouring too."""
    out = []
    strip, home = r.dump("strip.json"), r.dump("home.json")
    red = pencil_colour(home, "Pencil_Red")
    for d, name, want, what in ((strip, "Body_2", colour_of(BLUE_ON_FILE), "stored on an earlier visit"),
                                (home, "Body_1", red, "coloured red, then sent home by the bin")):
        path = path_ending(d, "Content_Body/" + name)
        image = component_of(d, path, "UIImage") if path else None
        if not image or not image["enabled"] or not (image["sprite"] or "").endswith(name + "_Editable") \
                or not near(colour_of(image["color"]), want, 1 / 255):
            out.append(f"{name}, {what}, shows in its strip as {image and {k: image[k] for k in ('enabled', 'sprite', 'color')}}")
    plain = component_of(strip, path_ending(strip, "Content_Body/Body_3"), "UIImage")
    if not plain or plain["sprite"] != "Sprites/Items/Character1/Body/Body_3" or colour_of(plain["color"]) != [1.0, 1.0, 1.0]:
        out.append(f"the never coloured Body_3 shows as {plain}")
    return out


def check_background_kept(r):
    d = r.dump("again.json")
    out = []
    if scene_of(d) != "Game_Character1":
        return [f"the game scene did not open again: {scene_of(d)}"]
    if not active(d, "Backgrounds/BG_2") or sprite_colour(d, "Backgrounds/BG_2", ("a",)) != [1.0]:
        out.append("the park background is not shown on the next visit")
    if active(d, "Backgrounds/BG_1"):
        out.append("the room background is shown on the next visit")
    if component(d, "BackgroundController")[1]["curBackgroundItem"] != "Backgrounds/BG_2":
        out.append(f"the current background is {component(d, 'BackgroundController')[1]['curBackgroundItem']}")
    texts = (r.file("prefs.json") or {}).get("texts", {})
    if texts.get("background_Game_Character1") != "BG_2":
        out.append(f"the chosen background is not stored: {texts}")
    if r.prefs().get("Game_Character1ButtonBackground_2") != 1 or r.prefs().get("money") != 70:
        out.append(f"the park background was not bought once: {r.prefs()}")
    return out

def worn_names(dump, character="Character1"):
    """The character's worn list in the dump, as item names."""
    c = component_of(dump, character, "Character")
    return [ref.split("/")[-1] for ref in c["list_decorItem"]] if c else None


def undo_steps(dump):
    return component(dump, "UndoHistory")[1]["steps"]


def wears_on_screen(dump, names, all_items):
    """Problems when the items below the character are not exactly `names`."""
    shown = sorted(n for n in all_items if under(dump, n, "Character1"))
    return [] if shown == sorted(names) else [f"the character shows {shown}, expected {sorted(names)}"]


def check_undo_drop(r):
    w, u = r.dump("worn.json"), r.dump("undone.json")
    out = []
    if worn_names(w) != ["Body_1"] or undo_steps(w) != ["outfit"]:
        out.append(f"the drop was not worn and kept as a step: {worn_names(w)}, {undo_steps(w)}")
    out += wears_on_screen(u, [], ["Body_1"])
    if worn_names(u) != [] or undo_steps(u) != []:
        out.append(f"after undo the worn list is {worn_names(u)} and the steps {undo_steps(u)}")
    if r.file("Characters/Character1.json") is None or r.outfit() != []:
        out.append(f"undo did not save the outfit before the drop: {r.file('Characters/Character1.json')}")
    return out


def check_undo_replacement(r):
    d, u1, u2 = r.dump("dress.json"), r.dump("undone1.json"), r.dump("undone2.json")
    items = ["Body_1", "Body_2", "Pants_1", "BodyDress_1"]
    out = []
    if worn_names(d) != ["BodyDress_1"]:
        out.append(f"the dress did not take the top and trousers off: {worn_names(d)}")
    for dump, want, what in [(u1, ["Pants_1", "Body_2"], "undoing the dress"),
                             (u2, ["Body_1", "Pants_1"], "undoing the second top")]:
        if worn_names(dump) != want:
            out.append(f"{what} left {worn_names(dump)} worn, expected {want}")
        out += [f"{what}: {p}" for p in wears_on_screen(dump, want, items)]
    if r.outfit() != ["Body_1", "Pants_1"]:
        out.append(f"the outfit file after two undos is {r.outfit()}")
    return out


def check_undo_bin(r):
    t, u1, u2, m = (r.dump(n + ".json") for n in ("trashed", "undone1", "undone2", "map"))
    items = ["Body_1", "Hair_1"]
    out = []
    if worn_names(t) != []:
        out.append(f"the bin left {worn_names(t)}")
    for dump, want, what in [(u1, ["Body_1", "Hair_1"], "undoing the bin"), (u2, ["Body_1"], "undoing the hair")]:
        if worn_names(dump) != want:
            out.append(f"{what} left {worn_names(dump)} worn, expected {want}")
        out += [f"{what}: {p}" for p in wears_on_screen(dump, want, items)]
    if r.outfit() != ["Body_1"]:
        out.append(f"the outfit file after two undos is {r.outfit()}")
    if scene_of(m) != "Map" or not under(m, "Body_1", "Character1") or under(m, "Hair_1", "Character1"):
        out.append("the map does not show the top alone")
    return out


def check_undo_colour(r):
    red, u1, park, u2 = (r.dump(n + ".json") for n in ("red", "undone1", "park", "undone2"))
    blue = pencil_colour(red, "Pencil_Blue")
    out = []
    if undo_steps(red) != ["outfit", "colour", "colour"]:
        out.append(f"the two colourings are not two steps: {undo_steps(red)}")
    look = component_of(u1, path_ending(u1, "Character1/Body_1"), "DrawableItem")["drawableItemParams"]
    if look["activeObjName"] != "ImgEditable" or not near(colour_of(look["color"]), blue, 1 / 255):
        out.append(f"undo put {look} on the top, not its blue")
    shown = sprite_colour(u2, "Character1/Body_1/ImgEditable")
    if not near(shown, blue, 0.02):
        out.append(f"the top shows {shown} after undo, not the blue {blue}")
    top = r.file("Game_Character1/Body/Body_1.json") or {}
    if top.get("activeObjName") != "ImgEditable" or not near(colour_of(top["color"]), blue, 1 / 255):
        out.append(f"the top's file after undo is {top}, not the blue")
    if undo_steps(park)[-1:] != ["background"] or not active(park, "Backgrounds/BG_2"):
        out.append(f"the park background was not chosen as a step: {undo_steps(park)}")
    if sprite_colour(u2, "Backgrounds/BG_1", ("a",)) != [1.0] or \
            (active(u2, "Backgrounds/BG_2") and sprite_colour(u2, "Backgrounds/BG_2", ("a",)) != [0.0]):
        out.append("undo did not bring the room background back")
    texts = (r.file("prefs.json") or {}).get("texts", {})
    if texts.get("background_Game_Character1") != "BG_1" or r.prefs().get("Game_Character1ButtonBackground_2") != 1:
        out.append(f"the room is not stored as the background (the park stays bought): {texts} {r.prefs()}")
    return out


def check_surprise(r):
    before, flying, d, u = (r.dump(n + ".json") for n in ("before", "flying", "surprise", "undone"))
    out = []
    worn = worn_names(d)
    kinds = [n.rsplit("_", 1)[0] for n in worn]
    if worn_names(before) != ["Body_1"]:
        out.append(f"the saved top was not back on before the dice: {worn_names(before)}")
    if len(set(kinds)) != len(kinds) or ("BodyDress" in kinds) == ("Body" in kinds or "Pants" in kinds) or \
            ("BodyDress" not in kinds and not {"Body", "Pants"} <= set(kinds)):
        out.append(f"the surprise outfit breaks the slot rules: {worn}")
    for name in worn:
        price = component_of(d, path_ending(d, "Character1/" + name), "ChargeableUI")
        if price and price["price"] and not price["isPurchasedByDefault"]:
            out.append(f"the surprise outfit uses the unbought {name}")
    if "Neck" in kinds:
        out.append("the surprise outfit uses an item of the locked necklace strip")
    # Every open strip has owned items: hair, face, shoes, hat and a dress or a top and trousers.
    if len(worn) != (5 if "BodyDress" in kinds else 6):
        out.append(f"the surprise outfit leaves owned slots empty: {worn}")
    out += wears_on_screen(d, worn, worn)
    # A moment after the press the first item has set off from its strip and the last one still
    # waits its turn there; later all are on the character.
    def where(dump, name):
        o = dump.get(path_ending(dump, name) or "")
        return o and (o["worldPosition"]["x"], o["worldPosition"]["y"])
    new = [n for n in worn if n != "Body_1"]
    first, last = ([where(dump, n) for dump in (before, flying, d)] for n in (new[0], new[-1]))
    if not all(first + last) or near(first[1], first[0], 0.01) or not near(last[1], last[0], 0.01) or \
            near(last[2], last[0], 0.5):
        out.append(f"the items did not fly in one after another: {new[0]} {first}, {new[-1]} {last}")
    if undo_steps(d)[-1:] != ["outfit"] or worn_names(u) != ["Body_1"] or r.outfit() != ["Body_1"]:
        out.append(f"undo did not take the surprise back: {worn_names(u)}, file {r.outfit()}")
    return out


def check_looks(r):
    out = []
    def chosen_hanger(dump):
        return [k for k in (1, 2, 3) if active(dump, path_ending(dump, f"ButtonLook_{k}/Chosen") or "")]
    for name, want, hanger in [("look1", ["Body_1"], 1), ("look2_empty", [], 2), ("look1_again", ["Body_1"], 1),
                               ("look2_again", ["Hair_1"], 2)]:
        d = r.dump(name + ".json")
        if worn_names(d) != want:
            out.append(f"{name}: the character wears {worn_names(d)}, expected {want}")
        out += [f"{name}: {p}" for p in wears_on_screen(d, want, ["Body_1", "Hair_1"])]
        if chosen_hanger(d) != [hanger]:
            out.append(f"{name}: the hanger shown chosen is {chosen_hanger(d)}, expected {hanger}")
    m = r.dump("map.json")
    if scene_of(m) != "Map" or not under(m, "Hair_1", "Character1") or under(m, "Body_1", "Character1"):
        out.append("the map does not show look 2 (the hair alone)")
    look1 = [c["clothName"] for c in (r.file("Characters/Character1_Look1.json") or {}).get("list_Clothes", [])]
    if r.outfit() != ["Hair_1"] or look1 != ["Body_1"]:
        out.append(f"the outfit file holds {r.outfit()} and look 1's file {look1}")
    if r.prefs().get("look_Character1") != 2 or r.prefs().get("lookInFile_Character1") != 2:
        out.append(f"the chosen look is not stored: {r.prefs()}")
    return out


FLOWS = {
    "dress": ("Game_Character1", {}, check_dress),
    "buy": ("Game_Character1", {"ints": {"money": 20}}, check_buy),
    "level": ("Game_Character1", {"ints": {"CurrentLevel": 0}}, check_level),
    "level_double_tap": ("Game_Character1", {"ints": {"CurrentLevel": 0}}, check_level_double_tap),
    "bonus": ("Game_Character1", {}, check_bonus),
    "drawing": ("Game_Character1", {"ints": {"money": 100}}, check_drawing),
    "backgrounds": ("Game_Character1", {"ints": {"money": 100}}, check_backgrounds),
    "menu_to_map": ("Game_Character1", {}, check_menu_to_map),
    "leave_mid_snap": ("Game_Character1", {}, check_leave_mid_snap),
    "locked_play": ("Map", {}, check_locked_play),
    "loading": ("Map", {}, check_loading),
    "trash": ("Game_Character1", {}, check_trash),
    "runtime_state": ("Game_Character1", {"ints": {"CurrentLevel": 0}}, check_runtime_state),
    "restore": ("Map", {"ints": {"money": 100}}, check_restore),
    "quick_ok": ("Game_Character1", {"ints": {"money": 100}}, check_quick_ok),
    "locked_dress": ("Game_Character1", {}, check_locked_dress),
    "quit_after_drop": ("Game_Character1", {}, check_quit_after_drop),
    "reward_elsewhere": ("Game_Character1", {}, check_reward_elsewhere),
    "background_kept": ("Game_Character1", {"ints": {"money": 100}}, check_background_kept),
    "strip_colouring": ("Game_Character1", {"ints": {"money": 100}}, check_strip_colouring),
    "undo_drop": ("Game_Character1", {}, check_undo_drop),
    "undo_replacement": ("Game_Character1", {}, check_undo_replacement),
    "undo_bin": ("Game_Character1", {}, check_undo_bin),
    "undo_colour": ("Game_Character1", {"ints": {"money": 100}}, check_undo_colour),
    "surprise": ("Game_Character1", {}, check_surprise),
    "looks": ("Game_Character1", {}, check_looks),
}
# Files a flow's data folder starts with (beside its preferences).
FILES = {
    "looks": {"Characters/Character1.json": {"list_Clothes": [{"clothName": "Body_1"}]}},
    "surprise": {"Characters/Character1.json": {"list_Clothes": [{"clothName": "Body_1"}]}},
    "quick_ok": {"Characters/Character1.json": {"list_Clothes": [{"clothName": "Body_1"}]},
                 "Game_Character1/Body/Body_1.json": {"activeObjName": "ImgEditable", "color": BLUE_ON_FILE}},
    "strip_colouring": {"Game_Character1/Body/Body_2.json": {"activeObjName": "ImgEditable", "color": BLUE_ON_FILE}},
}
for lang in LANGUAGES:
    FLOWS["language_" + lang] = ("Map", {"texts": {"languageManual": lang}}, language_check(lang))
SCRIPT = {name: ("language" if name.startswith("language_") else name) for name in FLOWS}


def run_flow(name):
    scene, prefs, check = FLOWS[name]
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "data"))
    if prefs:
        with open(os.path.join(folder, "data", "prefs.json"), "w") as f:
            json.dump({"ints": prefs.get("ints", {}), "texts": prefs.get("texts", {})}, f)
    for rel, content in FILES.get(name, {}).items():
        os.makedirs(os.path.dirname(os.path.join(folder, "data", rel)), exist_ok=True)
        with open(os.path.join(folder, "data", rel), "w") as f:
            json.dump(content, f)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    # One seed: a failing flow replays exactly (a run of its own would draw other drifts).
    p = subprocess.run([binary, "--headless", "--seed", "5489", "--assets", assets, "--scene", scene, "--data-dir",
                        os.path.join(folder, "data"), "--script", os.path.join(HERE, "game", SCRIPT[name] + ".script")],
                       cwd=folder, capture_output=True, text=True, timeout=TIMEOUT, env=env)
    if p.returncode != 0:
        return [f"exit {p.returncode}: {p.stderr[-1500:]}"]
    try:
        return check(Run(folder, p.stderr))
    except (OSError, KeyError, TypeError, ValueError) as e:
        return [f"the check could not read what the run left: {e!r}"]


names = list(FLOWS) if sys.argv[4:] == ["all"] else sys.argv[4:]
failed = 0
for n in names:
    problems = run_flow(n)
    print(("ok   " if not problems else "FAIL ") + n + "".join("\n     " + p for p in problems))
    failed += bool(problems)
sys.exit(1 if failed else 0)
