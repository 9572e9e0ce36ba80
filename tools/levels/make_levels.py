#!/usr/bin/env python3
"""Writes what every story level shares, the level scene template and the level prefabs, and on
request a starter map. Each file is written once, when it is missing: from then on the file in the
tree is the source (maps are edited in Tiled, the template and the prefabs as JSON), and this
script never overwrites one; it says which ones differ from what it would write.

    python3 tools/levels/make_levels.py                  # the missing shared files
    python3 tools/levels/make_levels.py --new-map Level9 # also a starter map, if there is none

After a prefab changes, regenerate the editor's object types: tools/levels/make_object_types.sh

Geometry (world units, y up): the ground's walking surface is y = 0 and its soil reaches down to
y = -128; the hero starts at x = 0. The GUI camera looks at (500, 350) with 720 units of height,
so HUD positions below read as pixels of a 1280 x 720 screen.
"""
import argparse
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "assets", "Resources")
PREFABS = "Prefabs/Level"
GUI_LAYER = 5
INK = "#2B2233"
CREAM = "#FFF7E6"
GOLD = "#FFC93C"
EMBER = "#E9472E"
BARK = "#7E4B2B"  # deep soil: what shows below the ground and down a pit
HERO_HALF = 77.7 / 2  # the mover's capsule is centred on the hero object
BOLD = "DejaVuSans-Bold"


def write_new(rel, text):
    """Writes a file that is missing; one that exists is the source now and is left as it is."""
    path = os.path.join(ROOT, rel)
    if os.path.exists(path):
        with open(path) as f:
            if f.read() != text:
                print(f"kept {rel} (it differs from what this script would write)")
        return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    print(f"wrote {rel}")
    return True


def write_json(rel, data):
    return write_new(rel, json.dumps(data, indent=1) + "\n")


def gui(obj):
    """Puts an object tree on the HUD layer, which only the GUI camera draws."""
    obj["layer"] = GUI_LAYER
    for c in obj.get("children", []):
        gui(c)
    return obj


def sprite(name, sprite_path, pos, pivot=(0.5, 0.5), scale=None, **extra):
    c = {"type": "SpriteRenderer", "sprite": sprite_path, "pivot": list(pivot)}
    c.update(extra)
    o = {"name": name, "position": list(pos), "components": [c]}
    if scale is not None:
        o["scale"] = scale
    return o


def text(name, value, pos, size=40, color=INK, anchor="MiddleCenter", font=BOLD, **extra):
    c = {"type": "TextMesh", "text": value, "font": font, "fontSize": size, "color": color,
         "anchor": anchor}
    c.update(extra)
    return {"name": name, "position": list(pos), "components": [c]}


def trigger(size, *components):
    return [{"type": "BoxCollider", "size": list(size), "isTrigger": True}] + list(components)


# ---- prefabs -------------------------------------------------------------------------------

def hero_prefab():
    feet = [0, -HERO_HALF, 0]
    return {
        "name": "Player",
        "tag": "Player",
        "components": [
            {"type": "CharacterMover", "radius": 20, "height": 77.7},
            # The hero's own renderer: invisible, it only tells whether he is still on screen.
            {"type": "SpriteRenderer", "sprite": "Sprites/Borvik/torso", "size": [40, 78],
             "color": [1, 1, 1, 0]},
            {"type": "PlayerController"},
        ],
        "children": [
            {"name": "BorvikPray", "position": feet,
             "components": [{"type": "Animator", "controller": "BorvikPray", "rig": "BorvikPray"}]},
            {"name": "Borvik", "position": feet, "children": [
                {"name": "BorvikAnimation",
                 "components": [{"type": "Animator", "controller": "Borvik", "rig": "Borvik"},
                                {"type": "Player"}]}]},
            {"name": "Messiah", "position": feet, "children": [
                {"name": "MessiahAnimation",
                 "components": [{"type": "Animator", "controller": "Messiah", "rig": "Messiah"},
                                {"type": "MessiahAnimation"}]}]},
        ],
    }


def main_scripts_prefab():
    return {
        "name": "MainScripts",
        "components": [
            {"type": "Manager"},
            {"type": "MissionLoader"},
            {"type": "Score"},
            {"type": "StoreData"},
            {"type": "Sound"},
            {"type": "AudioSource", "playOnAwake": False},
            {"type": "SpecialItems"},
        ],
    }


GATES = {
    # gate component, sign text, sign icon
    "Jump": ("EnableJump", "JUMP!\ntap the jump button\nor press W", "Images/Gui/JumpOn"),
    "Slide": ("EnableSlide", "SLIDE!\nhold the slide button\nor S or Down", "Images/Gui/SlideOn"),
    "Hit": ("EnableHit", "PUNCH!\ntap the hit button\nor press D", "Images/Gui/HitOn"),
    "DoubleJump": ("EnableDoubleJump", "DOUBLE JUMP!\njump again in the air", "Images/Gui/JumpOn"),
    "Kick": ("EnableKick", "SPIN KICK!\nhit while in the air", "Images/Gui/HitOn"),
    "PunchToFloor": ("EnablePunchToFloor", "GROUND SLAM!\nhit after a double jump",
                     "Images/Gui/HitOn"),
}


def gate_prefab(move):
    comp, _, _ = GATES[move]
    return {"name": "Gate" + move,
            "components": trigger([60, 800, 40], {"type": comp})}


def sign_prefab(move):
    _, words, icon = GATES[move]
    return {
        "name": "Sign" + move,
        "components": [{"type": "TextMesh", "text": words, "font": BOLD, "fontSize": 24,
                        "color": INK, "anchor": "UpperCenter", "alignment": "Center"}],
        "children": [
            # Room for a title and two lines of the widest words, inside the board's edges.
            sprite("Board", "Sprites/World/PlatformMid", [0, -42, 2], pivot=(0.5, 0.5),
                   scale=[6.2, 4.4, 1], color=[1, 1, 1, 0.85]),
            sprite("Icon", icon, [0, 55, -1], scale=0.6),
            sprite("Post", "Sprites/World/PlatformMid", [0, -190, 3], pivot=(0.5, 0.5),
                   scale=[0.25, 9, 1]),
        ],
    }


def pickup_prefabs():
    """The book and the challah: a round trigger at the sprite's centre, named and tagged as the
    score keeper counts them."""
    def pickup(name, component):
        return {"name": name, "tag": name,
                "components": [{"type": "SpriteRenderer", "sprite": "Sprites/" + name},
                               {"type": "SphereCollider", "radius": 28, "isTrigger": True},
                               component]}
    return {
        "Book": pickup("Book", {"type": "Book", "BookExplode": "PrefabEffects/BookExplode"}),
        "Hala": pickup("Hala", {"type": "Hala", "HalaExplode": "PrefabEffects/HalaExplode",
                                "BookExplode": "PrefabEffects/BookExplode"}),
    }


def level_prefabs():
    p = {
        "Player": hero_prefab(),
        "MainScripts": main_scripts_prefab(),
        # Solid ground: the collider's size comes from the map rectangle.
        "GroundBody": {"name": "GroundBody", "components": [{"type": "BoxCollider"}]},
        # The walking surface is at the pivot, the soil hangs below it.
        "GroundTile": sprite("GroundTile", "Sprites/World/Ground", [0, 0, 0], pivot=(0, 128 / 140)),
        "PitEdgeRight": sprite("PitEdgeRight", "Sprites/World/GroundEndRight", [0, 0, 0],
                               pivot=(0, 128 / 140)),
        "PitEdgeLeft": sprite("PitEdgeLeft", "Sprites/World/GroundEndLeft", [0, 0, 0],
                              pivot=(0, 128 / 140)),
        # A step 50 high and 128 long; the object sits at its top-left corner.
        "Step": {"name": "Step",
                 "components": [{"type": "BoxCollider", "center": [64, -25, 0],
                                 "size": [128, 50, 40]},
                                {"type": "SpriteRenderer", "sprite": "Sprites/World/Step",
                                 "pivot": [0, 54 / 64]}]},
        # A floating platform three pieces long (192); the object sits at its top-left corner.
        "Platform": {"name": "Platform",
                     "components": [{"type": "BoxCollider", "center": [96, -13, 0],
                                     "size": [192, 26, 40]}],
                     "children": [sprite(n, "Sprites/World/Platform" + n, [64 * i, 0, 0],
                                         pivot=(0, 26 / 30))
                                  for i, n in enumerate(["Left", "Mid", "Right"])]},
        "ZoomOut": {"name": "ZoomOut",
                    "components": trigger([60, 1200, 40], {"type": "CameraZoomOut"})},
        "ZoomIn": {"name": "ZoomIn", "components": trigger([60, 1200, 40], {"type": "CameraZoomIn"})},
        "TimeMachineCamera": {"name": "TimeMachineCamera",
                              "components": trigger([60, 1200, 40], {"type": "TimeMachineCamera"})},
        # Deep, like the Hand of God's release: a carried hero hangs at z = -100.
        "EndTrigger": {"name": "EndTrigger",
                       "components": trigger([60, 1200, 400], {"type": "EndLevelTrigger"})},
        # Inside the machine: the door shuts and the hero vanishes. Narrow, so that the hero
        # meets it only once he stands in the doorway.
        "TimeMachineDoor": {"name": "TimeMachineDoor",
                            "components": trigger([20, 1200, 400], {"type": "TimeMachineDoor"})},
        # Deep: a hero carried by the Hand of God hangs at z = -100.
        "TimeMachineHandOfGod": {"name": "TimeMachineHandOfGod",
                                 "components": trigger([60, 1200, 400],
                                                       {"type": "TimeMachineHandOfGodTrigger"})},
        # The machine stands on the ground at its origin; its door in front, its effect hidden.
        # Its own zone (TimeMachineEnd) lies on the approach, from 770 to 130 before it, in the
        # hero's plane (the machine stands at z = -20), and ends before the doorway, so the
        # machine's wobble never moves it back over the hero.
        "TimeMachine": {
            "name": "TimeMachine",
            "components": [{"type": "SpriteRenderer", "sprite": "Sprites/World/TimeMachine",
                            "pivot": [0.5, 0]},
                           {"type": "Animator", "controller": "TimeMachine"},
                           {"type": "BoxCollider", "center": [-450, 300, 20],
                            "size": [640, 1200, 40], "isTrigger": True},
                           {"type": "TimeMachineEnd"}],
            "children": [
                {"name": "TimeMachineAnimator", "position": [0, 0, -3],
                 "components": [{"type": "Animator", "controller": "TimeMachineDoor",
                                 "rig": "TimeMachineDoor"}]},
                {"name": "TimeMachineEffect", "position": [0, 0, -6],
                 "components": [{"type": "SpriteRenderer", "enabled": False,
                                 "sprite": "Sprites/World/TimeMachineEffect1", "pivot": [0.5, 0]},
                                {"type": "SpriteAnimator", "library": "TimeMachineEffect",
                                 "playAutomatically": False}]},
            ],
        },
    }
    for move in GATES:
        p["Gate" + move] = gate_prefab(move)
        p["Sign" + move] = sign_prefab(move)
    p.update(pickup_prefabs())
    for name, data in p.items():
        write_json(f"assets/Resources/{PREFABS}/{name}.prefab.json", data)


# ---- the level template ------------------------------------------------------------------

# Parallax layers under the game camera: sprite, speed, height of the layer's bottom, depth,
# scale. Each repeats far enough to the right for the longest level.
LAYERS = [
    ("Sky", "Sprites/Background/Sky", 0.04, -60, 450, 1.45),
    ("Far", "Sprites/Background/Far", 0.12, -40, 400, 1.0),
    ("Mid", "Sprites/Background/Mid", 0.25, -60, 350, 1.0),
    ("Near", "Sprites/Background/Near", 0.45, -70, 300, 1.0),
]
LONGEST_LEVEL = 12000
CAMERA_START = [384, 183, -500]


def parallax_layer(name, path, speed, y, z, scale):
    step = 1024 * scale
    count = math.ceil((speed * LONGEST_LEVEL + 3000) / step) + 1
    return {
        "name": "Parallax" + name,
        "position": [0, 0, 0],
        "components": [{"type": "Parallax", "speed": speed, "parallaxYPosition": y,
                        "parallaxZPosition": z}],
        "children": [sprite(f"{name}{i}", path, [-1500 + i * step, 0, 0], pivot=(0, 0),
                            scale=scale) for i in range(count)],
    }


def button(name, texture, anchor, inset, btn_name, enabled, *extra, children=None):
    o = {"name": name, "position": list(anchor),
         "components": [{"type": "ScreenImage", "texture": texture, "pixelInset": list(inset),
                         "color": [1, 1, 1, 0]},
                        {"type": "GuiResize", "btnName": btn_name, "btnEnable": enabled}]
         + list(extra)}
    if children:
        o["children"] = children
    return o


# Bottom buttons are 110 / 960 of the screen width; pause and restart 80 / 960.
BIG = 110 / 960


def gui_object():
    return {
        "name": "GUI",
        "components": [
            {"type": "ScriptControls",
             "jumpButton": "GUI/JumpButton", "slideButton": "GUI/SlideButton",
             "hitButton": "GUI/HitButton", "pauseButton": "GUI/PauseButton",
             "restartButton": "GUI/RestartButton",
             "GUIjumpButton": "GUI/JumpButton", "GUIslideButton": "GUI/SlideButton",
             "GUIhitButton": "GUI/HitButton", "GUIpauseButton": "GUI/PauseButton",
             "GUIrestartButton": "GUI/RestartButton",
             "pauseGO": "GUI/PauseButton/PauseIcon", "unpauseGO": "GUI/PauseButton/ResumeIcon"},
            {"type": "GuiButtonsSlide"},
        ],
        "children": [
            # Jump at the right edge with hit beside it, slide at the left edge.
            button("JumpButton", "Images/Gui/JumpOff", [1 - BIG - 0.015, 0, 10], [0, 0, 110, 110],
                   "JUMP", False, {"type": "MyButton", "isJumpingButton": True}),
            button("HitButton", "Images/Gui/HitOff", [1 - BIG - 0.03, 0, 10], [0, 0, 110, 110],
                   "HIT", False, {"type": "MyButton", "isHitButton": True}),
            button("SlideButton", "Images/Gui/SlideOff", [0.015 - BIG, 0, 10], [0, 0, 110, 110],
                   "SLIDE", False, {"type": "MyButton", "isSlidingButton": True}),
            button("PauseButton", "Images/Gui/Pause", [1, 1, 10], [0, 0, 80, 80], "PAUSE", True,
                   {"type": "TapMessage", "message": "PauseGame", "target": "GUI"},
                   children=[
                       {"name": "PauseIcon"},
                       # Paused, the pause menu holds the one resume button; this only marks it.
                       {"name": "ResumeIcon", "active": False},
                   ]),
            button("RestartButton", "Images/Gui/RestartOff", [1, 1, 10], [0, 0, 80, 80],
                   "RESTART", True),
        ],
    }


def hud():
    """Lives, counters and the score line, top-left and top-centre of the GUI camera's view."""
    objs = []
    for i in range(3):
        objs.append(sprite(f"Life{i + 1}", "Images/Gui/Heart", [-40 + 70 * i, 690, 0],
                           pivot=(0, 1), scale=0.95))
    objs.append({"name": "PowerBar", "position": [0, 0, 0], "children": [
        sprite("XSymbol", "Images/Gui/XSymbol", [30, 688, 0], pivot=(0, 1), scale=0.7),
        text("HeartCount", "", [80, 658, 0], size=44, anchor="MiddleLeft"),
    ]})
    objs.append(sprite("BookIcon", "Images/Gui/Book", [-40, 610, 0], pivot=(0, 1), scale=0.85))
    objs.append(text("BooksNum", "0/0", [20, 583, 0], size=34, anchor="MiddleLeft"))
    objs.append(sprite("HalaIcon", "Images/Gui/Hala", [180, 610, 0], pivot=(0, 1), scale=0.85))
    objs.append(text("HalasNum", "0/0", [234, 583, 0], size=34, anchor="MiddleLeft"))
    objs.append(text("CountDown", "3", [500, 380, -40], size=160, color=EMBER))
    return [gui(o) for o in objs]


def gui_camera():
    return gui({
        "name": "GuiCamera",
        "position": [500, 350, -500],
        "components": [{"type": "Camera", "guiCamera": True, "depth": 1, "orthographicSize": 360}],
        "children": [
            text("Score", "Score: 0", [0, 320, 500], size=44),
            # The start button: any tap starts the run; its effect ends by removing this display.
            {"name": "GoButton", "position": [0, -20, 480], "children": [
                {"name": "GoButton", "children": [
                    {"name": "Go_Button",
                     "components": [{"type": "SpriteRenderer", "sprite": "Images/Gui/Go"},
                                    {"type": "Animator", "controller": "GoButton"},
                                    {"type": "GoButton"}]}]},
                text("TapToStart", "TAP TO RUN", [0, -140, 0], size=44, color=INK),
            ]},
        ],
    })


def menu_button(name, texture, anchor, *components):
    return {"name": name, "position": list(anchor),
            "components": [{"type": "ScreenImage", "texture": texture,
                            "pixelInset": [0, 0, 110, 110]},
                           {"type": "GuiResize", "btnName": "MENU"}] + list(components)}


def star_slot(i):
    # The end panel's star slots are at (196 + 120 i, 140) from its top-left corner.
    return [-124 + 120 * i, 80, -2]


def menus():
    end = gui({
        "name": "MenuEnd", "position": [500, 350, -20], "active": False,
        "components": [{"type": "MenuSlideIn", "buttons": "MenuEndButtons", "offset": 620}],
        "children": [
            sprite("Panel", "Images/Gui/MenuEndPanel", [0, 0, 5]),
            text("Title", "MAZAL TOV!", [0, 176, -8], size=38, color=CREAM, sortingOrder=20),
            *[sprite(f"EndStar{i + 1}", "Images/Gui/StarOn", star_slot(i)) for i in range(3)],
            text("EndScore", "Score: 0", [0, -10, 0], size=40),
            sprite("BookIcon", "Images/Gui/Book", [-170, -80, 0], scale=0.7),
            text("EndBooksCount", "0/0", [-130, -80, 0], size=36, anchor="MiddleLeft"),
            sprite("HalaIcon", "Images/Gui/Hala", [50, -80, 0], scale=0.7),
            text("EndHalasCount", "0/0", [90, -80, 0], size=36, anchor="MiddleLeft"),
            {"name": "EndRabbi", "position": [-420, -210, 0], "children": [
                {"name": "Rabbi", "scale": 1.3,
                 "components": [{"type": "Animator", "controller": "Rabbi", "rig": "Rabbi"}]}]},
        ],
    })
    end_buttons = {
        "name": "MenuEndButtons", "active": False, "children": [
            menu_button("PlayAgainButton", "Images/Gui/RestartOn", [0.5 - BIG - 0.03, 0.1, 20],
                        {"type": "PlayAgain"},
                        {"type": "TapMessage", "message": "PlayLevelAgain",
                         "target": "MenuEndButtons/PlayAgainButton"}),
            menu_button("NextLevelButton", "Images/Gui/Play", [0.53, 0.1, 20],
                        {"type": "NextLevel"},
                        {"type": "TapMessage", "message": "LoadNextLevel",
                         "target": "MenuEndButtons/NextLevelButton"}),
        ]}
    dead = gui({
        "name": "MenuDead", "position": [500, 350, -20], "active": False,
        "components": [{"type": "MenuSlideIn", "buttons": "MenuDeadButtons", "offset": 620}],
        "children": [
            sprite("Panel", "Images/Gui/MenuDeadPanel", [0, 0, 5]),
            text("Title", "OY VEY!", [0, 176, -8], size=48, color=CREAM, sortingOrder=20),
            text("Advice", "Try again,\nthe time machine is waiting.", [0, 40, 0], size=30,
                 alignment="Center"),
            {"name": "EndRabbiDead", "position": [-420, -210, 0], "children": [
                {"name": "Rabbi", "scale": 1.3,
                 "components": [{"type": "Animator", "controller": "Rabbi", "rig": "Rabbi"}]}]},
        ],
    })
    dead_buttons = {
        "name": "MenuDeadButtons", "active": False, "children": [
            menu_button("PlayAgainButton", "Images/Gui/RestartOn", [0.5 - BIG / 2, 0.12, 20],
                        {"type": "PlayAgain"},
                        {"type": "TapMessage", "message": "PlayLevelAgain",
                         "target": "MenuDeadButtons/PlayAgainButton"}),
        ]}
    return [end, end_buttons, dead, dead_buttons]


def music_object():
    return {"name": "GameSettings", "components": [
        {"type": "AudioSource", "clip": "Music/" + c, "loop": True, "playOnAwake": False}
        for c in ["Menu", "Level", "Messiah", "AngelOfBooks"]] + [{"type": "GameSettings"}]}


def level_template():
    camera = {
        "name": "Main Camera", "tag": "MainCamera", "position": CAMERA_START,
        "components": [{"type": "Camera", "orthographicSize": 360, "background": BARK},
                       {"type": "GameCamera"}],
        "children": [parallax_layer(*l) for l in LAYERS],
    }
    blood = gui(sprite("Blood", f"{PREFABS}/Blood", [500, 350, -30], size=[1800, 760]))
    blood["components"].append({"type": "Blood"})
    objects = [camera, gui_camera(), gui_object(), *hud(), *menus(), blood, music_object(),
               {"name": "LevelAudio", "components": [{"type": "StartLevelAudio", "myAudio": 1}]}]
    write_json("assets/scenes/LevelTemplate.scene.json", {"objects": objects})


def blood_svg():
    svg = f"""<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720" viewBox="0 0 1280 720">
  <!-- the red rim that flashes when the hero is hurt; see Blood -->
  <defs>
    <radialGradient id="rim" cx="640" cy="360" r="760" gradientUnits="userSpaceOnUse">
      <stop offset="0.55" stop-color="{EMBER}" stop-opacity="0"/>
      <stop offset="1" stop-color="{EMBER}" stop-opacity="0.8"/>
    </radialGradient>
  </defs>
  <rect x="0" y="0" width="1280" height="720" fill="url(#rim)"/>
</svg>
"""
    write_new(f"assets/Resources/{PREFABS}/Blood.svg", svg)


# ---- a starter map ------------------------------------------------------------------------

MAP_HEIGHT = 16 * 128  # Tiled is y-down from the map's top edge


class Map:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def add(self, prefab, x, y, w=0, h=0, name=None, z=None, **props):
        """(x, y) is the object's world origin for points, the bottom-left corner for areas."""
        o = {"id": self.next_id, "name": name or prefab.split("/")[-1], "type": prefab,
             "x": x, "y": MAP_HEIGHT - y - h, "width": w, "height": h, "rotation": 0,
             "visible": True}
        if w == 0 and h == 0:
            o["point"] = True
            o["y"] = MAP_HEIGHT - y
        properties = []  # the type names the prefab
        if z is not None:
            properties.append({"name": "z", "type": "float", "value": z})
        for key, value in props.items():
            key = key.replace("__", ".")
            if isinstance(value, (list, dict)):
                properties.append({"name": key, "type": "string", "value": json.dumps(value)})
            elif isinstance(value, bool):
                properties.append({"name": key, "type": "bool", "value": value})
            elif isinstance(value, (int, float)):
                properties.append({"name": key, "type": "float", "value": value})
            else:
                properties.append({"name": key, "type": "string", "value": value})
        if properties:
            o["properties"] = properties
        self.next_id += 1
        self.objects.append(o)
        return o

    def ground(self, x0, x1, left_edge=True, right_edge=True):
        """Solid ground from x0 to x1 (multiples of 128), with pit edges at open ends."""
        self.add(f"{PREFABS}/GroundBody", x0, -128, x1 - x0, 128, name="Ground",
                 BoxCollider__size=[x1 - x0, 128, 40])
        for x in range(x0, x1, 128):
            kind = "GroundTile"
            if left_edge and x == x0:
                kind = "PitEdgeLeft"
            elif right_edge and x + 128 >= x1:
                kind = "PitEdgeRight"
            self.add(f"{PREFABS}/{kind}", x, 0, z=6)

    def zone(self, kind, x):
        self.add(f"{PREFABS}/{kind}", x - 30, -300, 60, 1200)

    def finish(self, x):
        """The time machine at x. The hero meets, in this order: the machine's own zone (from
        x - 770: no more jumps, no zoom, the machine starts up), the Hand of God's release, the
        camera stop, the level's end and last the door, which takes the hero away."""
        self.add(f"{PREFABS}/TimeMachine", x, 0, z=-20)
        self.zone("TimeMachineHandOfGod", x - 600)
        self.zone("TimeMachineCamera", x - 420)
        self.zone("EndTrigger", x)
        # x + 20 to x + 40: the hero's front (radius 20) reaches it when he stands in the doorway.
        self.add(f"{PREFABS}/TimeMachineDoor", x + 20, -300, 20, 1200)
        # The hero runs into the machine and stays there, hidden behind its front.
        self.add(f"{PREFABS}/GroundBody", x + 40, 0, 60, 600, name="TimeMachineBack",
                 BoxCollider__size=[60, 600, 40])

    def data(self, scene="LevelTemplate"):
        return {
            "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "width": 100, "height": 16,
            "tilewidth": 128, "tileheight": 128, "nextlayerid": 2, "nextobjectid": self.next_id,
            "properties": [{"name": "scene", "type": "string", "value": scene}],
            "tilesets": [],
            "layers": [{"id": 1, "name": "Level", "type": "objectgroup", "draworder": "topdown",
                        "visible": True, "opacity": 1, "x": 0, "y": 0,
                        "objects": self.objects}],
        }


STARTER_END = 3000


def new_map(name):
    """A playable start for a new level: the scripts, the hero on solid ground and the time
    machine. Written once; from then on the map is edited in Tiled."""
    rel = f"assets/levels/{name}.tmj"
    m = Map()
    m.add(f"{PREFABS}/MainScripts", 0, 0, Score__topScore=100)
    m.add(f"{PREFABS}/Player", 0, HERO_HALF + 6)
    m.ground(-768, STARTER_END + 1280, left_edge=False, right_edge=False)
    m.finish(STARTER_END)
    if write_json(rel, m.data()):
        print(f"add \"levels/{name}.tmj\" to assets/scenes/build.json to give it an index")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--new-map", metavar="NAME", help="start assets/levels/NAME.tmj")
    args = parser.parse_args()
    level_prefabs()
    blood_svg()
    level_template()
    if args.new_map:
        new_map(args.new_map)
