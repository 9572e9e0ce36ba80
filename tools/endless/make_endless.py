#!/usr/bin/env python3
"""Writes the endless mode: the scene "EndlessMode" (the level template's camera, HUD and
controls, an opening stretch before x 1600, the track generator, the two background spawners,
the high score and the endless end menu "MenuEndless"), the 45 chunk templates
"Prefabs/Endless/4_<Easy|Medi|Hard>_NN", the background templates "Village" and "BlackTree"
and their pictures.

    python3 tools/endless/make_endless.py

A chunk is 1600 units long, its origin on the ground line at its left end. Every chunk starts
and ends with 240 units of flat, empty ground at height 0, so any chunk joins any other: the
hero crosses each joint running on the ground, whatever the two chunks hold. Between the two
margins a chunk holds a few obstacles from the world objects, spaced so that the hero lands
before the next one; the easy pool asks for single jumps, the medium pool for timing and
Cossacks, the hard pool for wide pits, throwers and obstacles back to back. Each chunk holds
one box tagged "Box"; the generator keeps it by a chance the box upgrade improves.
"""
import copy
import json
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "assets", "Resources")
ENDLESS = os.path.join(RES, "Prefabs", "Endless")
LEVEL = "Prefabs/Level"
INK, COAL, CREAM, MIST, GOLD, EMBER, ROYAL, CLAY, BARK, LEAF, PINE, SKY = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#FFC93C", "#E9472E", "#3B6FD6", "#C88A4E",
    "#7E4B2B", "#72C04B", "#2E7D5A", "#8FD8F6")
CHUNK = 1600
MARGIN = 240        # flat, empty ground at both ends of every chunk
DESTROY = 3600      # a chunk goes once the hero is this far past its start
TILE = 128
GUI_LAYER = 5       # what the HUD camera draws


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_svg(rel, w, h, body, comment):
    path = os.path.join(RES, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 {-h} {w} {h}">\n  <!-- {comment} -->\n{body}</svg>\n')


def obj(prefab, x, y, z=None, name=None, **fields):
    """A world object from its prefab, origin at (x, y); fields override "Component.field"."""
    o = {"prefab": f"{LEVEL}/{prefab}", "position": [x, y, 0 if z is None else z]}
    if name:
        o["name"] = name
    comps = {}
    for key, value in fields.items():
        comp, field = key.split("__")
        comps.setdefault(comp, {"type": comp})[field] = value
    if comps:
        o["components"] = list(comps.values())
    return o


def ground(x0, x1, left_edge, right_edge):
    """Solid ground from x0 to x1 with its tiles; pit edges where it ends at a pit."""
    out = [obj("GroundBody", (x0 + x1) / 2, -64, name="Ground",
               BoxCollider__size=[x1 - x0, 128, 40])]
    x = x0
    while x < x1:
        kind = "GroundTile"
        if left_edge and x == x0:
            kind = "PitEdgeLeft"
        elif right_edge and x + TILE >= x1:
            kind = "PitEdgeRight"
        out.append(obj(kind, min(x, x1 - TILE), 0, z=6))
        x += TILE
    return out


def books_line(x, n, y=50, step=80):
    return [obj("Book", x + i * step, y) for i in range(n)]


def books_arc(x, width, top=190):
    n = 5
    return [obj("Book", x + width * i / (n - 1), 60 + (top - 60) * (1 - (2 * i / (n - 1) - 1) ** 2))
            for i in range(n)]


# ---- obstacles: (width, objects at x, pits as (start, end)) -----------------------------------

def f_books(x, rng):
    return 320, books_line(x, 5), []


def f_thorns(x, rng):
    return 300, [obj("Thorns", x + 150, 0)] + books_arc(x + 40, 220), []


def f_step(x, rng):
    return 360, [obj("Step", x + 60, 50, z=4), obj("Step", x + 188, 50, z=4)] + books_line(x + 80, 4, y=110), []


def f_platform(x, rng):
    return 420, ([obj("Platform", x + 40, 108, z=4), obj("Platform", x + 232, 108, z=4)]
                 + books_line(x + 70, 5, y=165)), []


def pit(width):
    def f(x, rng):
        return width + 160, books_arc(x + 40, width + 80, top=210), [(x + 80, x + 80 + width)]
    return f


def f_hala(x, rng):
    return 260, [obj("Hala", x + 130, 160)] + books_line(x + 10, 3), []


def kuzak(kind, y=56):
    def f(x, rng):
        return 420, [obj(kind, x + 260, y)] + books_line(x + 20, 3), []
    return f


def f_hay_air(x, rng):
    return 420, [obj("HayAir", x + 300, 300)] + books_line(x, 3), []


def f_hay_drop(x, rng):
    return 420, [obj("HayDrop", x + 300, 42)] + books_line(x, 3), []


def f_thorns_low(x, rng):
    return 360, [obj("ThornsLow", x + 180, -140, z=8)] + books_arc(x + 70, 220), []


def f_babushka(x, rng):
    return 440, [obj("BabushkaRadish", x + 380, -20, BabushkaRadish__throwDistance=600)] + books_line(x, 3), []


def f_babushka_cabbage(x, rng):
    return 440, [obj("BabushkaCabbage", x + 380, -20, BabushkaCabbage__throwDistance=900,
                     BabushkaCabbage__babooshkaThrowNum=1)] + books_line(x, 3), []


def f_kuzak_drop(x, rng):
    return 420, [obj("KuzakDrop", x + 300, 0)] + books_line(x, 3), []


def f_thorns_pit(x, rng):
    """Thorns right after a landing: a jump, then at once another."""
    return 620, ([obj("Thorns", x + 520, 0)] + books_arc(x + 40, 380, top=220)
                 + books_arc(x + 430, 200)), [(x + 80, x + 380)]


POOLS = {
    "Easy": dict(count=(2, 3), gap=(120, 260),
                 kinds=[f_books, f_thorns, f_step, f_platform, pit(224), f_hala]),
    "Medi": dict(count=(2, 3), gap=(60, 160),
                 kinds=[f_thorns, pit(288), kuzak("Kuzak1"), kuzak("Kuzak2"), f_hay_air,
                        f_platform, f_babushka, f_thorns_low]),
    "Hard": dict(count=(2, 3), gap=(10, 60),
                 kinds=[pit(352), kuzak("Kuzak2"), kuzak("Kuzak3", 66), f_kuzak_drop,
                        f_babushka_cabbage, f_hay_drop, f_thorns_low, f_thorns_pit, f_hay_air]),
}


def chunk(pool, number):
    rng = random.Random(f"{pool}{number}")
    spec = POOLS[pool]
    for _ in range(10000):  # draw until the obstacles fit between the margins
        kinds = [rng.choice(spec["kinds"]) for _ in range(rng.randint(*spec["count"]))]
        x, items, pits = MARGIN + rng.randint(0, 60), [], []
        for k in kinds:
            w, objs, ps = k(x, rng)
            items += objs
            pits += ps
            x += w + rng.randint(*spec["gap"])
        if x - spec["gap"][0] <= CHUNK - MARGIN and (pool != "Easy" or len(pits) <= 1):
            break
    else:
        raise SystemExit(f"no layout fits chunk {pool} {number}")
    # The box: in the air to kick, or on the ground to slam, in a free stretch.
    box_x = MARGIN / 2 + 20 if number % 2 else CHUNK - MARGIN / 2 - 20
    box = obj("BoxAir", box_x, 150) if number % 3 else obj("BoxGround", box_x, 46)
    children = []
    edges = [0] + [p for ab in sorted(pits) for p in ab] + [CHUNK]
    for i in range(0, len(edges), 2):
        children += ground(edges[i], edges[i + 1], left_edge=i > 0, right_edge=i + 2 < len(edges))
    children += items + [box]
    return {"name": f"4_{pool}_{number:02d}",
            "components": [{"type": "EndlessDestroy", "destroyDistance": DESTROY}],
            "children": children}


# ---- backgrounds -----------------------------------------------------------------------------

def village_svg():
    rng = random.Random("village")
    body, x = [], 20
    wall = ["#F4C39B", "#C88A4E", "#CFCBDC", "#E58A6E"]
    roof = ["#7E4B2B", "#667F97", "#4A4358"]
    while x < 1900:
        w, h = rng.randint(150, 220), rng.randint(110, 160)
        c = rng.choice(wall)
        r = rng.choice(roof)
        body.append(f'  <rect x="{x}" y="{-h}" width="{w}" height="{h}" fill="{c}" stroke="{COAL}" stroke-width="4"/>')
        body.append(f'  <path d="M {x - 14},{-h} L {x + w / 2},{-h - 70} L {x + w + 14},{-h} Z" fill="{r}" '
                    f'stroke="{COAL}" stroke-width="4" stroke-linejoin="round"/>')
        for wx in (x + 24, x + w - 64):
            body.append(f'  <rect x="{wx}" y="{-h + 30}" width="40" height="38" fill="{GOLD}" fill-opacity="0.8" '
                        f'stroke="{COAL}" stroke-width="3"/>')
        body.append(f'  <rect x="{x + w / 2 - 20}" y="-64" width="40" height="64" fill="{BARK}" stroke="{COAL}" stroke-width="3"/>')
        if rng.random() < 0.6:
            body.append(f'  <rect x="{x + w - 50}" y="{-h - 60}" width="22" height="44" fill="{COAL}"/>')
        x += w + rng.randint(60, 140)
        if rng.random() < 0.5 and x < 1880:  # a fence between houses
            body.append(f'  <path d="M {x - 50},-30 L {x - 10},-30" stroke="{BARK}" stroke-width="6"/>')
    write_svg("Sprites/Endless/Village", 2000, 240, "\n".join(body) + "\n",
              "endless background: a village street, 2000 wide, joins itself end to end")


def black_tree_svg():
    rng = random.Random("blacktree")
    body, x = [], 40
    while x < 1960:
        h = rng.randint(220, 330)
        trunk = rng.randint(14, 22)
        body.append(f'  <rect x="{x - trunk / 2}" y="{-h}" width="{trunk}" height="{h}" fill="{INK}"/>')
        for k in range(3):
            y = -h + 30 + k * 50
            span = 40 + k * 26
            body.append(f'  <path d="M {x},{y - 60} L {x + span},{y + 20} L {x - span},{y + 20} Z" fill="{PINE}" '
                        f'fill-opacity="0.9" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        x += rng.randint(110, 220)
    write_svg("Sprites/Endless/BlackTree", 2000, 360, "\n".join(body) + "\n",
              "endless background: a row of dark fir trees, 2000 wide, joins itself end to end")


def background_prefabs():
    for name in ("Village", "BlackTree"):
        write_json(os.path.join(ENDLESS, f"{name}.prefab.json"), {
            "name": name,
            "components": [{"type": "SpriteRenderer", "sprite": f"Sprites/Endless/{name}", "pivot": [0, 0]},
                           # Far behind the hero, off the screen: gone, so the run's memory stays flat.
                           {"type": "EndlessDestroy", "destroyDistance": 4000}]})


# ---- the scene -------------------------------------------------------------------------------

# A locked mode is played in full, but keeps no best: the run and its death menu say so, and
# how the mode opens (a tap-to-fly level, or the hub's purchase).
LOCKED_RUN = "Endless Mode is locked: no best score is kept.\nOpen it: finish level 10, or 1000 books in the STORE."
LOCKED_MENU = "Best score kept once Endless Mode is open:\nfinish level 10, or 1000 books in the STORE."
LOCK_PLATE = "Images/Gui/EndlessLockPlate"


def lock_plate_svg():
    w, h = 740, 96
    # This script's pictures stand on their baseline (y up to 0): the card is moved up onto it.
    write_svg(LOCK_PLATE, w, h, f'  <g transform="translate(0,{-h})">\n'
              f'  <rect x="8" y="12" width="{w - 12}" height="{h - 16}" rx="30" fill="{INK}" fill-opacity="0.35"/>\n'
              f'  <rect x="4" y="6" width="{w - 12}" height="{h - 16}" rx="30" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>\n'
              f'  <path d="M 26,44 L 26,34 A 14,14 0 0 1 54,34 L 54,44" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>\n'
              f'  <rect x="18" y="42" width="44" height="32" rx="6" fill="{GOLD}" stroke="{INK}" stroke-width="5"/>\n'
              f'  <circle cx="40" cy="57" r="5" fill="{INK}"/>\n  </g>\n',
              "card of the locked endless run's note, with its padlock at the left")


def lock_note():
    """Over the start display while the mode is locked; it goes with the start tap."""
    note = {"name": "EndlessLocked", "position": [18, 165, 0], "components": [
        {"type": "TextMesh", "text": LOCKED_RUN, "font": "DejaVuSans-Bold", "fontSize": 20, "color": INK,
         "anchor": "MiddleCenter", "alignment": "Center"},
        {"type": "EndlessBestText", "bestLabel": "", "lockedText": LOCKED_RUN}],
        "children": [{"name": "Plate", "position": [-18, -2, 10], "components": [
            {"type": "SpriteRenderer", "sprite": LOCK_PLATE, "pivot": [0.5, 0.5]}]}]}
    return gui(note)


def gui(o):
    """On the HUD camera's layer, with everything under it: the menus are drawn by that camera."""
    o["layer"] = GUI_LAYER
    for c in o.get("children", []):
        gui(c)
    return o


def menu_endless(template):
    dead = next(o for o in template if o["name"] == "MenuDead")
    buttons = next(o for o in template if o["name"] == "MenuDeadButtons")
    menu = copy.deepcopy(dead)
    menu["name"] = "MenuEndless"
    menu["components"] = [{"type": "MenuSlideIn", "buttons": "MenuEndlessButtons", "offset": 620}]
    text = lambda name, value, pos, size: {"name": name, "position": pos, "components": [
        {"type": "TextMesh", "text": value, "font": "DejaVuSans-Bold", "fontSize": size, "color": INK,
         "anchor": "MiddleCenter", "alignment": "Center"}]}
    kids = [c for c in menu["children"] if c["name"] not in ("Advice",)]
    for c in kids:
        if c["name"] == "Title":
            c["components"][0]["text"] = "OY VEY!"
    kids += [text("Score", "0", [0, 90, 0], 56),
             text("Distance", "0 M", [0, 20, 0], 36),
             {"name": "BookIcon", "position": [-60, -40, 0], "scale": 0.7,
              "components": [{"type": "SpriteRenderer", "sprite": "Images/Gui/Book"}]},
             {**text("Books", "0", [-20, -40, 0], 36), "components": [
                 {"type": "TextMesh", "text": "0", "font": "DejaVuSans-Bold", "fontSize": 36, "color": INK,
                  "anchor": "MiddleLeft", "alignment": "Left"}]},
             {**text("HiScore", "", [0, -100, 0], 28), "components": [
                 text("", "", [0, 0, 0], 28)["components"][0], {"type": "EndlessBestText"}]},
             # In its place while the mode is locked: why there is no best, and the ways to open.
             {**text("Locked", LOCKED_MENU, [0, -96, 0], 20), "components": [
                 text("", LOCKED_MENU, [0, 0, 0], 20)["components"][0],
                 {"type": "EndlessBestText", "bestLabel": "", "lockedText": LOCKED_MENU}]}]
    menu["children"] = [gui(c) for c in kids]
    b = copy.deepcopy(buttons)
    b["name"] = "MenuEndlessButtons"
    for c in b["children"]:
        for comp in c["components"]:
            if comp["type"] == "TapMessage":
                comp["target"] = "MenuEndlessButtons/" + c["name"]
    return [menu, b]


def scene():
    with open(os.path.join(ROOT, "assets", "scenes", "LevelTemplate.scene.json")) as f:
        template = json.load(f)["objects"]
    objects = []
    for o in template:
        if o["name"] in ("MenuEnd", "MenuEndButtons", "MenuDead", "MenuDeadButtons", "LevelAudio", "Halas"):
            continue  # the endless run has its own end menu and no challah count; the generator starts the music
        o = copy.deepcopy(o)
        if o["name"] == "GuiCamera":
            next(c for c in o["children"] if c["name"] == "GoButton")["children"].append(lock_note())
        if o["name"] == "Main Camera":
            layers = []
            for layer in o["children"]:
                p = layer["components"][0]
                if layer["name"] in ("ParallaxMid", "ParallaxNear"):
                    continue  # made for a level's length: the village and the trees take over
                if layer["name"] in ("ParallaxSky", "ParallaxFar"):
                    p["speed"] = 0  # at the horizon: the run never outruns them
                layers.append(layer)
            for name, sprite, speed, y, z in (("ParallaxBack2", "BlackTree", 0.5, -50, 380),
                                              ("ParallaxBack1", "Village", 2 / 3, -60, 340)):
                # Spawned pieces stand 2000 apart and come every 4000 (trees) or 3000 (village)
                # of travel: the layer falls back by half or two thirds of the camera's movement.
                layers.append({"name": name, "position": [0, 0, 0], "components": [
                    {"type": "Parallax", "speed": speed, "parallaxYPosition": y, "parallaxZPosition": z}],
                    "children": [{"prefab": f"Prefabs/Endless/{sprite}", "position": [x, 0, 0]}
                                 for x in (-2000, 0)]})
            o["children"] = layers
        objects.append(o)
    objects += menu_endless(template)
    objects.append({"prefab": f"{LEVEL}/MainScripts", "name": "MainScriptsEndless", "components": [
        {"type": "Manager", "endless": True}, {"type": "StorePrices"}]})
    objects.append({"name": "EndlessHighScore", "components": [{"type": "EndlessHighScore"}]})
    hero = obj("Player", 0, 44.8, name="Player")
    objects.append(hero)
    for gate in ("GateJump", "GateDoubleJump", "GateSlide"):
        objects.append(obj(gate, 120, 400))
    # The opening stretch: a run-up with books and one jump, flat at x 1600 where chunk 1 joins.
    track = ground(-1280, CHUNK, False, False) + books_line(300, 5) + [obj("Thorns", 1100, 0)] + books_arc(980, 240)
    objects.append({"name": "Opening", "children": track})
    objects.append({"name": "EndlessScripts", "components": [
        {"type": "Endless"}, {"type": "EndlessParallaxBack1"}, {"type": "EndlessParallaxBack2"}]})
    write_json(os.path.join(ROOT, "assets", "scenes", "EndlessMode.scene.json"), {"objects": objects})


def main():
    for pool in POOLS:
        for n in range(1, 16):
            write_json(os.path.join(ENDLESS, f"4_{pool}_{n:02d}.prefab.json"), chunk(pool, n))
    village_svg()
    black_tree_svg()
    background_prefabs()
    lock_plate_svg()
    scene()


if __name__ == "__main__":
    main()
