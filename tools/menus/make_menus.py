#!/usr/bin/env python3
"""Writes the menu scenes and their pictures: the main screen, the level grid, the screens still
to come (endless mode, tournament hub, leaderboards, sign-in), the loading indicator and the
top-score mark.

    python3 tools/menus/make_menus.py

Menu geometry (world units, y up): the camera looks at (0, 0) with 720 units of height, so at
16:9 the view runs from x = -640 to 640 and at 20:9 from -800 to 800. Everything a player must
reach stays inside the 16:9 box; the backdrop is wide enough for 20:9. Buttons are world
sprites with a trigger box: a tap released on one sends its message (TapMessage) and the button
sinks while held (PressDown).
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "assets", "Resources")
SCENES = os.path.join(ROOT, "assets", "scenes")
INK, COAL, CREAM, MIST, GOLD, EMBER, ROYAL, CLAY, BARK, LEAF, PINE, SKY = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#FFC93C", "#E9472E", "#3B6FD6", "#C88A4E",
    "#7E4B2B", "#72C04B", "#2E7D5A", "#8FD8F6")
BOLD = "DejaVuSans-Bold"
MENU = "Images/Gui/Menu"  # the menus' own pictures live beside the HUD's


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_svg(rel, w, h, body, comment, origin=(0, 0)):
    path = os.path.join(RES, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ox, oy = origin
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="{ox} {oy} {w} {h}">\n  <!-- {comment} -->\n{body}</svg>\n')


def star_points(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


# ---- pictures ------------------------------------------------------------------------------

def slab(w, h, fill, rx=26, lip=10):
    """A button face with a dark lip below it: the part that sinks when pressed."""
    x, y = -w / 2, -h / 2
    return (f'  <rect x="{x + 3}" y="{y + lip}" width="{w - 6}" height="{h - 4}" rx="{rx}" '
            f'fill="{INK}" fill-opacity="0.45"/>\n'
            f'  <rect x="{x + 3}" y="{y + 3}" width="{w - 6}" height="{h - lip - 2}" rx="{rx}" '
            f'fill="{fill}" stroke="{INK}" stroke-width="6"/>\n'
            f'  <path d="M {x + rx},{y + 14} L {-x - rx},{y + 14}" stroke="{CREAM}" '
            f'stroke-width="5" stroke-opacity="0.45" stroke-linecap="round"/>\n')


def padlock(cx, cy, s=1.0, fill=COAL):
    return (f'  <path d="M {cx - 14 * s},{cy - 4 * s} L {cx - 14 * s},{cy - 16 * s} '
            f'A {14 * s},{14 * s} 0 0 1 {cx + 14 * s},{cy - 16 * s} L {cx + 14 * s},{cy - 4 * s}" '
            f'fill="none" stroke="{INK}" stroke-width="{7 * s}" stroke-linecap="round"/>\n'
            f'  <rect x="{cx - 22 * s}" y="{cy - 6 * s}" width="{44 * s}" height="{34 * s}" '
            f'rx="{6 * s}" fill="{fill}" stroke="{INK}" stroke-width="{5 * s}"/>\n'
            f'  <circle cx="{cx}" cy="{cy + 8 * s}" r="{5 * s}" fill="{GOLD}"/>\n')


TILE = 168  # level button, world units


def level_tiles():
    half = TILE / 2
    slots = "".join(
        f'  <polygon points="{star_points(x, 52, 19, 8.5)}" fill="{MIST}" stroke="{INK}" '
        f'stroke-width="3" stroke-opacity="0.5" stroke-linejoin="round"/>\n' for x in (-44, 0, 44))
    write_svg("Sprites/LevelRegular", TILE, TILE, slab(TILE, TILE, GOLD) +
              f'  <rect x="-62" y="30" width="124" height="44" rx="18" fill="{CREAM}" '
              f'fill-opacity="0.7"/>\n' + slots,
              "level button, open: gold, three star slots below the number", (-half, -half))
    write_svg("Sprites/LevelLocked", TILE, TILE, slab(TILE, TILE, MIST) + padlock(0, 40, 0.9),
              "level button, locked: grey stone with a padlock", (-half, -half))
    write_svg("Sprites/LevelComing", TILE, TILE, slab(TILE, TILE, SKY) +
              f'  <path d="M -14,30 L 14,30 L 0,48 Z M -14,68 L 14,68 L 0,50 Z" fill="{CREAM}" '
              f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n',
              "level button, open but not built yet: sky blue with an hourglass", (-half, -half))
    write_svg(MENU + "/LevelStar", 44, 44,
              f'  <polygon points="{star_points(0, 1, 20, 9)}" fill="{GOLD}" stroke="{INK}" '
              f'stroke-width="4" stroke-linejoin="round"/>\n'
              f'  <path d="M -6,-8 L -3,-13" stroke="{CREAM}" stroke-width="3" stroke-linecap="round"/>\n',
              "a star earned in a level, on its grid button", (-22, -22))
    write_svg(MENU + "/TopScore", 64, 56,
              f'  <path d="M -26,14 L -30,-14 L -14,0 L 0,-22 L 14,0 L 30,-14 L 26,14 Z" '
              f'fill="{GOLD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
              f'  <rect x="-26" y="12" width="52" height="10" rx="3" fill="{EMBER}" '
              f'stroke="{INK}" stroke-width="4"/>\n'
              f'  <circle cx="0" cy="-22" r="4" fill="{CREAM}" stroke="{INK}" stroke-width="2.5"/>\n',
              "top-score crown on a level button", (-32, -28))
    write_svg(MENU + "/OpenLevel", 120, 44,
              f'  <path d="M -58,-18 L 58,-18 L 48,0 L 58,18 L -58,18 L -48,0 Z" fill="{EMBER}" '
              f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n',
              "ribbon over the first locked level: the next to open", (-60, -22))


def buttons():
    for name, fill, w, h in (("ButtonGold", GOLD, 360, 110), ("ButtonGoldShort", GOLD, 250, 96),
                             ("ButtonBlue", ROYAL, 250, 96),
                             ("ButtonClay", CLAY, 250, 96), ("ButtonMist", MIST, 250, 96),
                             ("ButtonSmallBlue", ROYAL, 210, 84)):
        write_svg(f"{MENU}/{name}", w, h, slab(w, h, fill, rx=min(30, h / 3)),
                  f"menu button face ({name[6:].lower()}), with the lip it sinks into",
                  (-w / 2, -h / 2))
    arrow = (f'  <circle cx="0" cy="4" r="46" fill="{INK}" fill-opacity="0.45"/>\n'
             f'  <circle cx="0" cy="0" r="46" fill="{ROYAL}" stroke="{INK}" stroke-width="6"/>\n'
             f'  <path d="M -12,-22 L 14,0 L -12,22" fill="none" stroke="{INK}" stroke-width="16" '
             f'stroke-linecap="round" stroke-linejoin="round"/>\n'
             f'  <path d="M -12,-22 L 14,0 L -12,22" fill="none" stroke="{CREAM}" stroke-width="8" '
             f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    write_svg(MENU + "/ArrowNext", 104, 104, arrow, "next page arrow", (-52, -52))
    write_svg(MENU + "/ArrowPrevious", 104, 104,
              arrow.replace("M -12,-22 L 14,0 L -12,22", "M 12,-22 L -14,0 L 12,22"),
              "previous page arrow", (-52, -52))
    back = (f'  <circle cx="0" cy="4" r="44" fill="{INK}" fill-opacity="0.45"/>\n'
            f'  <circle cx="0" cy="0" r="44" fill="{CLAY}" stroke="{INK}" stroke-width="6"/>\n'
            f'  <path d="M 18,-20 L -14,0 L 18,20" fill="none" stroke="{INK}" stroke-width="16" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'  <path d="M 18,-20 L -14,0 L 18,20" fill="none" stroke="{CREAM}" stroke-width="8" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    write_svg(MENU + "/Back", 100, 100, back, "back to the previous screen", (-50, -50))
    write_svg(MENU + "/Lock", 64, 64, padlock(0, 8, 1.0, GOLD), "padlock on a closed mode",
              (-32, -32))


def levels_icon():
    cells = "".join(
        f'  <rect x="{x}" y="{y}" width="24" height="24" rx="6" fill="{CREAM}" stroke="{INK}" '
        f'stroke-width="4"/>\n' for x in (-30, 6) for y in (-30, 6))
    write_svg(MENU + "/LevelsIcon", 128, 128,
              f'  <circle cx="0" cy="3" r="55" fill="{INK}" fill-opacity="0.35"/>\n'
              f'  <circle cx="0" cy="0" r="55" fill="{ROYAL}" stroke="{INK}" stroke-width="6"/>\n'
              f'  <path d="M -40,-12 C -34,-32 -18,-44 0,-45" fill="none" stroke="{CREAM}" '
              f'stroke-width="6" stroke-opacity="0.45" stroke-linecap="round"/>\n' + cells,
              "back to the level grid (the pause menu)", (-64, -64))
    write_svg(MENU + "/Dim", 64, 64,
              f'  <rect x="0" y="0" width="64" height="64" fill="{INK}" fill-opacity="0.5"/>\n',
              "shade over the level behind a menu", (0, 0))


def panels():
    w, h = 760, 440
    write_svg(MENU + "/Panel", w, h,
              f'  <rect x="-376" y="-206" width="752" height="410" rx="36" fill="{INK}" fill-opacity="0.35"/>\n'
              f'  <rect x="-380" y="-214" width="752" height="410" rx="36" fill="{CLAY}" stroke="{INK}" stroke-width="6"/>\n'
              f'  <rect x="-360" y="-194" width="712" height="370" rx="24" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>\n'
              f'  <path d="M -220,-220 L 220,-220 L 200,-186 L 220,-152 L -220,-152 L -200,-186 Z" '
              f'fill="{GOLD}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n',
              "placeholder screen panel with a title ribbon", (-w / 2, -h / 2))
    write_svg(MENU + "/Ribbon", 520, 90,
              f'  <path d="M -250,-38 L 250,-38 L 226,0 L 250,38 L -250,38 L -226,0 Z" '
              f'fill="{INK}" fill-opacity="0.35" transform="translate(3,5)"/>\n'
              f'  <path d="M -250,-38 L 250,-38 L 226,0 L 250,38 L -250,38 L -226,0 Z" fill="{GOLD}" '
              f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
              f'  <path d="M -214,-24 L 214,-24" stroke="{CREAM}" stroke-width="4" stroke-opacity="0.45" '
              f'stroke-linecap="round"/>\n',
              "title ribbon of a menu screen", (-260, -45))
    write_svg(MENU + "/Board", 1160, 500,
              f'  <rect x="-572" y="-236" width="1152" height="480" rx="40" fill="{INK}" fill-opacity="0.3"/>\n'
              f'  <rect x="-576" y="-244" width="1152" height="480" rx="40" fill="{CREAM}" '
              f'fill-opacity="0.9" stroke="{INK}" stroke-width="6"/>\n',
              "the level grid's board behind the scrolling pages", (-580, -250))
    write_svg(MENU + "/Loading", 420, 110,
              f'  <rect x="-206" y="-50" width="412" height="100" rx="30" fill="{INK}" fill-opacity="0.85"/>\n',
              "backing of the loading indicator", (-210, -55))


# Letters drawn as strokes in a 56 x 80 box (a picture carries no font).
LETTERS = {
    "L": "M 0,0 L 0,80 L 50,80",
    "O": "M 28,0 C 64,0 64,80 28,80 C -8,80 -8,0 28,0 Z",
    "A": "M 0,80 L 28,0 L 56,80 M 10,54 L 46,54",
    "D": "M 0,0 L 0,80 L 20,80 C 66,80 66,0 20,0 Z",
    "I": "M 28,0 L 28,80 M 12,0 L 44,0 M 12,80 L 44,80",
    "N": "M 0,80 L 0,0 L 56,80 L 56,0",
    "G": "M 54,16 C 44,-6 4,-4 2,38 C 0,82 48,88 56,52 L 56,46 L 32,46",
}
LOADING_PICTURE = MENU + "/LoadingPicture"


def loading_picture():
    """The loading screen's picture, over the whole screen while a scene loads: the time
    machine's hourglass above LOADING and three dots, on the night of the menus' ink."""
    w, h = 1280, 720
    glass = (f'  <g transform="translate(640,250)">\n'
             f'    <path d="M -70,-110 L 70,-110 L 12,0 L 70,110 L -70,110 L -12,0 Z" fill="{SKY}" '
             f'fill-opacity="0.35" stroke="{CREAM}" stroke-width="10" stroke-linejoin="round"/>\n'
             f'    <path d="M -46,-72 L 46,-72 L 8,-6 L -8,-6 Z" fill="{GOLD}"/>\n'
             f'    <path d="M 0,-6 L 0,70" stroke="{GOLD}" stroke-width="5" stroke-dasharray="8 8"/>\n'
             f'    <path d="M -58,104 L 58,104 L 0,56 Z" fill="{GOLD}"/>\n'
             f'    <rect x="-100" y="-136" width="200" height="30" rx="12" fill="{CLAY}" stroke="{CREAM}" '
             f'stroke-width="8"/>\n'
             f'    <rect x="-100" y="106" width="200" height="30" rx="12" fill="{CLAY}" stroke="{CREAM}" '
             f'stroke-width="8"/>\n  </g>\n')
    pitch, word = 82, "LOADING"
    x0 = 640 - (pitch * (len(word) - 1) + 56 + 3 * 30) / 2
    letters = "".join(
        f'  <path d="{LETTERS[ch]}" transform="translate({x0 + i * pitch:.0f},450)" fill="none" '
        f'stroke="{GOLD}" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>\n'
        for i, ch in enumerate(word))
    dots = "".join(f'  <circle cx="{x0 + pitch * (len(word) - 1) + 56 + 26 + 30 * k:.0f}" cy="522" '
                   f'r="9" fill="{CREAM}"/>\n' for k in range(3))
    write_svg(LOADING_PICTURE, w, h,
              f'  <rect x="0" y="0" width="{w}" height="{h}" fill="{INK}"/>\n' + glass + letters + dots,
              "the loading screen's picture, over the whole screen while a scene loads")


# ---- scene pieces --------------------------------------------------------------------------

def sprite(name, path, pos, **extra):
    c = {"type": "SpriteRenderer", "sprite": path}
    c.update(extra)
    return {"name": name, "position": list(pos), "components": [c]}


def text(name, value, pos, size=40, color=INK, anchor="MiddleCenter", **extra):
    c = {"type": "TextMesh", "text": value, "font": BOLD, "fontSize": size, "color": color,
         "anchor": anchor, "alignment": "Center"}
    c.update(extra)
    return {"name": name, "position": list(pos), "components": [c]}


def button(name, art, pos, size, label, message, target, label_size=40, label_color=CREAM,
           extra=(), children=()):
    """A world button: art, a tap box, its message on release, the press-down look."""
    kids = list(children)
    if label:
        # Cream labels get an ink shadow so they read on gold and on blue alike.
        kids.append(text("LabelShadow", label, [2, 1, -1], size=label_size, color=INK))
        kids.append(text("Label", label, [0, 4, -2], size=label_size, color=label_color))
    return {"name": name, "position": list(pos),
            "components": [{"type": "SpriteRenderer", "sprite": art},
                           {"type": "BoxCollider", "size": [size[0], size[1], 100],
                            "isTrigger": True},
                           *extra,
                           {"type": "TapMessage", "message": message, "target": target},
                           {"type": "PressDown"}],
            "children": kids}


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -500],
            "components": [{"type": "Camera", "orthographicSize": 360, "background": SKY}]}


def backdrop():
    """Sky, far mountains and meadow hills across the widest screen (20:9)."""
    out = []
    # One sky stretched over the widest screen, so there is one sun.
    out.append({**sprite("Sky", "Sprites/Background/Sky", [-820, -420, 450], pivot=[0, 0]),
                "scale": 1.6})
    for i, x in enumerate((-1024, 0)):
        out.append(sprite(f"Far{i}", "Sprites/Background/Far", [x, -330, 420], pivot=[0, 0]))
    for i, x in enumerate((-1324, -300, 724)):
        out.append(sprite(f"Mid{i}", "Sprites/Background/Mid", [x, -370, 400], pivot=[0, 0]))
    return [{"name": "Backdrop", "children": out}]


def music():
    return {"name": "GameSettings", "components": [
        {"type": "AudioSource", "clip": "Music/" + c, "loop": True, "playOnAwake": False}
        for c in ["Menu", "Level", "Messiah", "AngelOfBooks"]] + [{"type": "GameSettings"}]}


def menu_scripts(*components):
    """The menu's data and sounds (for the endless lock and the click) and its own parts."""
    return {"name": "MenuScripts",
            "components": [{"type": "StoreData"}, {"type": "Sound"},
                           {"type": "AudioSource", "playOnAwake": False},
                           {"type": "CheckMenuPlay"}, *components]}


def loading_screen():
    return {"name": "LoadingScreen",
            "components": [{"type": "LoadingScreen", "loadingTexture": LOADING_PICTURE}]}


def title(value, y=292, size=50):
    return [sprite("TitleRibbon", MENU + "/Ribbon", [0, y, 5]),
            text("TitleShadow", value, [2, y - 3, 4], size=size, color=INK),
            text("Title", value, [0, y + 1, 3], size=size, color=CREAM)]


def back_button(scene, pos=(-560, 290, 0)):
    return button("BackButton", MENU + "/Back", pos, (100, 100), "", "GoBack", "BackButton",
                  extra=[{"type": "BackButton", "LoadLevelString": scene}])


# ---- the scenes ----------------------------------------------------------------------------

def main_screen():
    loader = "MainScreenLoader"
    objects = [camera(), music(), menu_scripts(), *backdrop(),
               {"name": loader, "components": [{"type": "MainScreenLoader"}, {"type": "Quit"}]},
               text("TitleShadow", "ZOLBAR", [5, 233, 4], size=132, color=INK),
               text("Title", "ZOLBAR", [0, 240, 3], size=132, color=GOLD),
               text("Subtitle", "Borvik runs to the time machine", [0, 148, 3], size=34,
                    color=INK),
               button("PlayButton", MENU + "/ButtonGold", [0, 30, 0], (360, 110), "PLAY",
                      "LoadLevelMode", loader, label_size=54, label_color=CREAM)]
    row = [("EndlessButton", "ENDLESS", "LoadEndlessMode", "ButtonBlue"),
           ("TournamentButton", "STORE", "LoadTournamentScreen", "ButtonBlue"),
           ("LeaderBoardButton", "LEADERS", "LoadLeaderBoard", "ButtonBlue"),
           ("AdviceButton", "ADVICE", "RabbiAdvice", "ButtonClay")]
    for i, (name, label, message, art) in enumerate(row):
        x = -420 + 280 * i
        if name == "EndlessButton":
            # Open or locked, as the store record says; both lead to the endless mode, where the
            # lock is explained.
            objects.append({"name": "EndlessMode", "position": [x, -120, 0], "children": [
                {"name": "EndlessModeOpen", "children": [
                    button(name, f"{MENU}/{art}", [0, 0, 0], (250, 96), label, message, loader,
                           label_size=34)]},
                {"name": "EndlessModeLock", "children": [
                    button("EndlessLockedButton", f"{MENU}/ButtonMist", [0, 0, 0], (250, 96),
                           label, message, loader, label_size=34, label_color=COAL,
                           children=[sprite("Lock", MENU + "/Lock", [104, 38, -3])])]}]})
        else:
            objects.append(button(name, f"{MENU}/{art}", [x, -120, 0], (250, 96), label, message,
                                  loader, label_size=34))
    objects.append(button("SignInButton", MENU + "/ButtonSmallBlue", [0, -250, 0], (210, 84),
                          "SIGN IN", "LoadLoginScreen", loader, label_size=30))
    objects.append(text("Hint", "Esc: quit", [560, -330, 3], size=22, color=INK))
    objects.append(loading_screen())
    # The game's own server: the signed settings request at start, the store addresses, and the
    # update message, which rests above the screen until the reply brings a new version.
    objects.append({"name": "ServerSettings", "components": [{"type": "ServerSettings"},
                                                             {"type": "GameExternalData"},
                                                             {"type": "ShowImage"}]})
    objects.append({"name": "UpdateMessage", "position": [0, 930, -20],
                    "components": [{"type": "UpdateMessage"}], "children": [
                        sprite("Panel", MENU + "/Panel", [0, 0, 2]),
                        text("Header", "", [0, 186, 1], size=34, color=CREAM),
                        text("Text", "", [0, 40, 1], size=27, color=INK),
                        button("ConfirmButton", MENU + "/ButtonBlue", [-140, -120, 0], (250, 96),
                               "UPDATE", "Confirm", "UpdateMessage", label_size=34),
                        button("CloseButton", MENU + "/ButtonClay", [140, -120, 0], (250, 96),
                               "LATER", "CloseWindow", "UpdateMessage", label_size=34)]})
    # The settings, credits and testers' panels are prefabs of their own; the main screen holds
    # the ones that exist.
    objects.append({"name": "DebugGame", "components": [{"type": "DebugGame", "debug": False}]})
    for panel in ("SettingsWindow", "CreditsWindow", "DebugTools", "ConfirmErase"):
        if os.path.exists(os.path.join(RES, "Prefabs", "Menus", panel + ".prefab.json")):
            objects.append({"prefab": "Prefabs/Menus/" + panel})
    write_json(os.path.join(SCENES, "MainScreen.scene.json"), {"objects": objects})


PAGES = [0.0, 0.336, 0.671, 0.972]
PAGE_RANGE = 3600  # world units the pages travel from the first to the last position
COLS, ROWS = 4, 2
PITCH_X, PITCH_Y = 230, 200


def level_button(n):
    key = f"Level{n:02d}"
    stars = [sprite(f"Star{i + 1}", MENU + "/LevelStar", [-44 + 44 * i, -52, -3])
             for i in range(3)]
    return {
        "name": key,
        "components": [{"type": "BoxCollider", "size": [TILE, TILE, 100], "isTrigger": True},
                       {"type": "LoadLevel", "MyLoadLevel": n},
                       {"type": "TapMessage", "message": "LoadLevelNumber", "target": key},
                       {"type": "PressDown"}],
        "children": [sprite("LevelOff", "LevelLocked", [0, 0, 0]),
                     text("Number", str(n), [0, 24, -2], size=64, color=INK),
                     *stars]}


def levels_menu():
    pages = []
    for p, at in enumerate(PAGES):
        count = 8 if p < 3 else 6
        kids = []
        for k in range(count):
            n = p * 8 + k + 1
            col, row = k % COLS, k // COLS
            cols = COLS if row == 0 or count == 8 else count - COLS
            b = level_button(n)
            b["position"] = [(col - (cols - 1) / 2) * PITCH_X, 100 - row * PITCH_Y, 0]
            kids.append(b)
        pages.append({"name": f"Page{p + 1}", "position": [at * PAGE_RANGE, 0, 0],
                      "children": kids})
    # Where the first locked level's ribbon waits until the grid puts it on that level (out of
    # the window, so a grid with every level open shows none).
    # On its level it hangs over the top edge of the button, clear of the number.
    pages.append({"name": "OpenLevel", "position": [-2000, 0, -3], "children": [
        sprite("Ribbon", MENU + "/OpenLevel", [-2, 56, 0]),
        text("Text", "NEXT", [-2, 58, -1], size=26, color=CREAM)]})
    content = {"name": "LevelPages", "position": [0, -30, 0], "children": pages}
    area = {"name": "ScrollableArea_Horizontal", "position": [0, 0, 10],
            "components": [{"type": "ScrollArea", "content": "LevelPages",
                            "view": [-560, -265, 1120, 470], "scrollRange": PAGE_RANGE,
                            "snapPoints": PAGES}]}
    slider = "Slider"
    objects = [camera(), music(), menu_scripts(),
               {"name": "BackKey", "components": [{"type": "BackString",
                                                   "LoadLevelString": "MainScreen"}]},
               *backdrop(),
               sprite("Board", MENU + "/Board", [0, -30, 60]),
               *title("CHOOSE A LEVEL", size=44),
               back_button("MainScreen"),
               {"name": slider, "components": [{"type": "SliderLevels"}]},
               button("PreviousPage", MENU + "/ArrowPrevious", [-590, -30, -5], (104, 104), "",
                      "PreviousSliderPosition", slider),
               button("NextPage", MENU + "/ArrowNext", [590, -30, -5], (104, 104), "",
                      "NextSliderPosition", slider),
               content, area,
               {"name": "LoadSaveManager", "components": [
                   {"type": "LoadSaveManager",
                    "Levels": [f"Level{n:02d}" for n in range(1, 31)]}]},
               text("Hint", "Gold: open    Stone: locked    "
                    "Drag or use the arrows to turn the pages    Esc: back", [0, -330, 3],
                    size=20, color=INK),
               loading_screen()]
    write_json(os.path.join(SCENES, "LevelsMenu.scene.json"), {"objects": objects})


def placeholder(name, heading, lines, back, buttons=(), once=False, tap_anywhere=None):
    """A screen still to come: what will be there, and the ways on that the game has now. With
    `once`, a scene file that exists already (the real screen) is left alone."""
    path = os.path.join(SCENES, f"{name}.scene.json")
    if once and os.path.exists(path):
        return
    objects = [camera(), music(), menu_scripts(),
               {"name": "BackKey", "components": [{"type": "BackString",
                                                   "LoadLevelString": back}]},
               *backdrop(),
               sprite("Panel", MENU + "/Panel", [0, 10, 20]),
               text("TitleShadow", heading, [2, 193, 4], size=34, color=INK),
               text("Title", heading, [0, 196, 3], size=34, color=CREAM),
               text("Body", "\n".join(lines), [0, 55, 3], size=27, color=INK),
               back_button(back)]
    for i, (label, scene) in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * 280
        name = f"{label.title().replace(' ', '')}Button"
        if scene == "LeaderBoard":
            message, extra = "GoToLeaderBoardScreen", [{"type": "GoToLeaderBoard"}]
        else:
            message, extra = "LoadThisWorld", [{"type": "LoadWorld", "Level": scene}]
        objects.append(button(name, MENU + "/ButtonBlue", [x, -110, 0], (250, 96), label,
                              message, name, label_size=27, extra=extra))
    if tap_anywhere:
        # A tap anywhere goes on, as a story picture does.
        objects.append({"name": "TapAnywhere", "position": [0, 0, 15], "components": [
            {"type": "BoxCollider", "size": [1800, 800, 100], "isTrigger": True},
            {"type": "LoadWorld", "Level": tap_anywhere},
            {"type": "TapMessage", "message": "LoadThisWorld", "target": "TapAnywhere"}]})
        objects.append(text("Hint", "Tap to go on", [0, -330, 3], size=26, color=INK))
    else:
        objects.append(text("Hint", "Esc: back", [0, -330, 3], size=22, color=INK))
    objects.append(loading_screen())
    write_json(path, {"objects": objects})


def placeholders():
    placeholder("EndlessMode", "ENDLESS MODE",
                ["Here Borvik will run a track that never",
                 "ends, built from random pieces that grow",
                 "harder, and your best run will be kept."], "TournamentScreen",
                [("TOURNAMENT", "TournamentScreen")], once=True)
    placeholder("TournamentScreen", "TOURNAMENT",
                ["Here a store will sell upgrades for books:",
                 "longer power-ups, more lives, new moves",
                 "and the key to the endless mode."], "MainScreen",
                [("ENDLESS", "EndlessMode"), ("LEADERS", "LeaderBoard")], once=True)
    placeholder("LeaderBoard", "LEADERBOARDS",
                ["Here the best runners will stand in three",
                 "leaderboards, and you will post your",
                 "best endless run."], "MainScreen", [("MAIN MENU", "MainScreen")], once=True)
    placeholder("DemoScene2", "SIGN IN",
                ["Here you will sign in as a guest, by e-mail",
                 "or through Facebook, so that your books",
                 "and levels follow you to a new phone."], "MainScreen",
                [("CONTINUE", "MainScreen")], once=True)
    # The story screens and the advice screen are made elsewhere; these stand in until then.
    placeholder("StoryScreenBegin", "THE STORY BEGINS",
                ["Borvik finds a time machine in the books", "of his town. Off he goes!"],
                "MainScreen", once=True, tap_anywhere="1")
    placeholder("StoryScreenEnd", "THE STORY ENDS",
                ["Borvik has brought the books home.", "Thank you for running with him!"],
                "MainScreen", [("TOURNAMENT", "TournamentScreen"), ("MAIN MENU", "MainScreen")],
                once=True)
    placeholder("RabbiAdvice", "RABBI'S ADVICE",
                ["Jump early, slide late,", "and never leave a book behind."], "MainScreen",
                once=True)


def pause_menu():
    """The level's pause menu, drawn by the HUD camera in front of everything (layer 5): a shade
    over the level, the panel with "Pause" on its ribbon, and resume, restart and level grid."""
    def gui(o):
        o["layer"] = 5
        for c in o.get("children", []):
            gui(c)
        return o

    def item(name, art, x, label, message):
        b = button(name, art, [x, -20, -2], (120, 120), "", message, "", extra=[])
        b["components"][0]["size"] = [120, 120]
        b["children"] = [text("Label", label, [0, -88, -1], size=26, color=INK)]
        return b

    # The restart's advertisement request goes to the menu's own object.
    menu = {"name": "PauseMenu", "active": False,
            "components": [{"type": "PauseMenu"}, {"type": "AdvertisementFreeBook"}],
            "children": [
                sprite("Shade", MENU + "/Dim", [0, 0, 10], size=[2000, 900]),
                {**sprite("Panel", MENU + "/Panel", [0, 0, 5]), "scale": 0.82},
                text("TitleShadow", "Pause", [2, 147, -4], size=40, color=INK),
                text("Title", "Pause", [0, 150, -5], size=40, color=CREAM),
                {**text("LevelNumber", "Level", [0, 88, -3], size=32, color=COAL),
                 "components": [text("", "Level", [0, 0, 0], size=32, color=COAL)
                                ["components"][0], {"type": "LevelNumberText"}]},
                item("Resume", "Images/Gui/Play", -190, "RESUME", "ResumeGame"),
                item("Restart", "Images/Gui/RestartOn", 0, "RESTART", "ReatartGame"),
                item("LevelMenu", MENU + "/LevelsIcon", 190, "LEVELS", "LoadLevelsMenu")]}
    write_json(os.path.join(RES, "Prefabs", "Vozev", "Gui", "PauseMenu.prefab.json"), gui(menu))


def prefabs():
    pause_menu()
    gui = os.path.join(RES, "Prefabs", "Vozev", "Gui")
    write_json(os.path.join(gui, "LoadingText.prefab.json"), {
        "name": "LoadingText",
        # Says so, and goes, when the load it stands for fails.
        "components": [{"type": "LoadingIndicator"}],
        "children": [sprite("Backing", MENU + "/Loading", [0, 0, 1]),
                     text("Text", "Loading...", [0, 0, 0], size=48, color=CREAM)]})
    write_json(os.path.join(gui, "TopScore.prefab.json"),
               {"name": "TopScore", "components": [{"type": "SpriteRenderer",
                                                    "sprite": MENU + "/TopScore"}],
                "rotation": [0, 0, 18]})


def main():
    level_tiles()
    buttons()
    levels_icon()
    panels()
    loading_picture()
    prefabs()
    main_screen()
    levels_menu()
    placeholders()


if __name__ == "__main__":
    main()
