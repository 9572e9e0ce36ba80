#!/usr/bin/env python3
"""Writes the enemies' art, rigs and clip sets: the three Cossack types, the hanging and the
dropping Cossack, the two babushkas, their cabbage and radish and the vegetables' bursts.

Sprites go to assets/Resources/Sprites/Kuzak, .../Babushka and .../Effects; rigs and clips to
assets/clips. The Cossacks share one set of part names and one clip set, so a type differs only in
its drawings and its size; they face the hero (toward -x) through a mirrored "figure" node, and
every clip is written in the right-facing convention of the hero's clips (+rot swings forward).
"""
import json
import math
import random
from pathlib import Path

INK, COAL, CREAM, MIST, SKIN, ROSE, BARK, CLAY, GOLD, EMBER, LEAF, PINE, SKY, ROYAL = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#F4C39B", "#E58A6E", "#7E4B2B", "#C88A4E",
    "#FFC93C", "#E9472E", "#72C04B", "#2E7D5A", "#8FD8F6", "#3B6FD6")
ROOT = Path(__file__).resolve().parents[2] / "assets"
SPR = ROOT / "Resources/Sprites"
CLIPS = ROOT / "clips"
L = 'stroke="#2B2233" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'
L2 = 'stroke="#2B2233" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"'


def svg(vb, body, comment):
    x, y, w, h = vb
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


# ---------------------------------------------------------------- Cossack parts
#
# Pivots: leg at the hip (hangs 50 down, boot toe forward), torso at the hips (rises 48),
# head at the neck, arm at the shoulder (hangs 44 down to the fist).

COSSACKS = {
    # type: coat, trim, trousers, hat, scale
    "1": dict(coat=ROYAL, trim=GOLD, trousers=EMBER, scale=0.85),
    "2": dict(coat=EMBER, trim=CREAM, trousers=ROYAL, scale=0.85),
    "3": dict(coat=COAL, trim=GOLD, trousers=EMBER, scale=1.05),
}


def leg(trousers):
    return svg((-12, -6, 26, 60), f'''  <path d="M -8,-2 L 8,-2 L 7,30 L -7,30 Z" fill="{trousers}" {L}/>
  <path d="M -8,28 L 7,28 L 7,44 C 9,45 12,46 12,50 L -8,50 Z" fill="{INK}" {L}/>
  <path d="M -6,31 L 5,31" stroke="{COAL}" stroke-width="2.5" stroke-linecap="round"/>
''', "pivot: the hip; wide trousers into a tall boot, toe forward")


def arm(coat, trim, fist=SKIN):
    return svg((-10, -7, 22, 60), f'''  <path d="M -7,-3 C -8,12 -8,26 -6,36 L 6,36 C 8,26 8,12 7,-3 Z" fill="{coat}" {L}/>
  <path d="M -7,31 L 7,31" stroke="{trim}" stroke-width="3" stroke-linecap="round"/>
  <circle cx="0" cy="43" r="8.5" fill="{fist}" {L}/>
  <path d="M -3,40 L 4,40 M -3,44 L 4,44" fill="none" {L2}/>
''', "pivot: the shoulder; a sleeve with a cuff and a big fist")


def torso(t, coat, trim):
    if t == "1":  # a long coat with a gold-trimmed front and a red sash
        extra = f'''  <path d="M 2,-46 L 4,4" fill="none" stroke="{trim}" stroke-width="3"/>
  <path d="M -16,-10 L 17,-10 L 17,-3 L -16,-3 Z" fill="{EMBER}" {L2}/>
  <path d="M -14,-3 L -18,10 L -11,8 Z" fill="{EMBER}" {L2}/>
'''
    elif t == "2":  # a short red jacket over a cream shirt, rope belt
        extra = f'''  <path d="M 4,-46 L 12,-46 L 14,-12 L 6,-12 Z" fill="{CREAM}" {L2}/>
  <path d="M -16,-12 L 18,-12" stroke="{CLAY}" stroke-width="5" stroke-linecap="round"/>
  <circle cx="-6" cy="-12" r="3" fill="{CLAY}" {L2}/>
'''
    else:  # the ataman: dark coat, gold buttons, a clay bandolier across the chest
        extra = f'''  <path d="M -14,-44 L 16,-8" stroke="{CLAY}" stroke-width="7" stroke-linecap="round"/>
  <path d="M -14,-44 L 16,-8" stroke="{INK}" stroke-width="1.5" stroke-dasharray="3 4"/>
  <circle cx="8" cy="-36" r="2.4" fill="{trim}" {L2}/>
  <circle cx="9" cy="-26" r="2.4" fill="{trim}" {L2}/>
  <circle cx="10" cy="-16" r="2.4" fill="{trim}" {L2}/>
  <path d="M -16,-7 L 18,-7 L 18,-1 L -16,-1 Z" fill="{INK}"/>
  <rect x="4" y="-8" width="8" height="8" fill="{trim}" {L2}/>
'''
    return svg((-22, -52, 46, 64), f'''  <path d="M -15,6 C -19,-12 -17,-34 -12,-48 L 12,-48 C 18,-34 20,-12 18,6 Z" fill="{coat}" {L}/>
{extra}  <path d="M -15,6 C -19,-12 -17,-34 -12,-48 L 12,-48 C 18,-34 20,-12 18,6 Z" fill="none" {L}/>
''', "pivot: the hips; the coat up to the shoulders")


def head(t):
    face = f'''  <ellipse cx="3" cy="-17" rx="14" ry="15" fill="{SKIN}" {L}/>
  <ellipse cx="-5" cy="-16" rx="3.5" ry="4.5" fill="{SKIN}" {L2}/>
  <circle cx="9" cy="-13" r="3.5" fill="{ROSE}" fill-opacity="0.6"/>
  <ellipse cx="16.5" cy="-15" rx="5" ry="4.2" fill="{ROSE}" {L2}/>
'''
    # angry brows and eye, drawn after the hat line so they stay on the face
    eye = f'''  <path d="M 5,-25 L 14,-21" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>
  <ellipse cx="10" cy="-19" rx="2" ry="2.6" fill="{INK}"/>
'''
    if t == "1":  # tall bark fur hat with a red top, long drooping moustache
        hat = f'''  <path d="M -12,-26 L -10,-52 C -2,-56 10,-56 17,-52 L 17,-26 Z" fill="{BARK}" {L}/>
  <path d="M -10,-52 C -2,-56 10,-56 17,-52 C 12,-47 0,-47 -10,-52 Z" fill="{EMBER}" {L2}/>
  <path d="M -8,-44 L -6,-34 M 0,-48 L 1,-36 M 8,-47 L 9,-36" fill="none" stroke="{INK}" stroke-width="2" stroke-opacity="0.4" stroke-linecap="round"/>
'''
        tache = f'''  <path d="M 8,-9 C 12,-12 18,-12 22,-9 C 24,-4 24,4 21,8 C 19,2 17,-4 14,-5 C 12,-4 10,-6 8,-9 Z" fill="{BARK}" {L2}/>
'''
    elif t == "2":  # shaved head with a long forelock and a huge moustache, ear ring
        hat = f'''  <path d="M -4,-31 C 4,-36 10,-34 10,-30 C 4,-32 -6,-28 -12,-20 C -14,-12 -10,-6 -12,0" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>
  <path d="M -4,-31 C 4,-36 10,-34 10,-30 C 4,-32 -6,-28 -12,-20 C -14,-12 -10,-6 -12,0" fill="none" stroke="{BARK}" stroke-width="3.5" stroke-linecap="round"/>
  <circle cx="-5" cy="-10" r="2.6" fill="none" stroke="{GOLD}" stroke-width="2"/>
'''
        tache = f'''  <path d="M 6,-9 C 12,-13 20,-12 24,-8 C 30,-8 34,-12 34,-16 C 36,-8 30,-2 22,-4 C 16,-3 10,-4 6,-9 Z" fill="{BARK}" {L2}/>
  <path d="M 6,-9 C 2,-8 -4,-10 -6,-14 C -4,-4 2,-4 6,-9 Z" fill="{BARK}" {L2}/>
'''
    else:  # a big black hat with a gold badge, full beard
        hat = f'''  <path d="M -16,-26 L -13,-56 L 19,-56 L 20,-26 Z" fill="{COAL}" {L}/>
  <path d="M -13,-56 L 19,-56 L 18,-50 L -13,-50 Z" fill="{EMBER}" {L2}/>
  <path d="M 3,-44 L 6,-38 L 12,-38 L 7,-34 L 9,-28 L 3,-32 L -3,-28 L -1,-34 L -6,-38 L 0,-38 Z" fill="{GOLD}" {L2}/>
'''
        tache = f'''  <path d="M -6,-12 C -10,0 -4,14 6,16 C 14,17 20,10 22,-2 C 20,-6 16,-7 12,-6 C 8,-5 2,-6 -6,-12 Z" fill="{BARK}" {L}/>
  <path d="M 8,-9 C 12,-12 18,-12 22,-9 C 20,-5 14,-5 8,-7 Z" fill="{INK}"/>
'''
    return svg((-24, -60, 62, 80), face + tache + hat + eye,
               "pivot: the neck; an angry face looking right, its type's hat and moustache")


# ---------------------------------------------------------------- babushkas

BABUSHKAS = {
    "Kruv": dict(scarf=EMBER, dots=CREAM, dress=PINE, apron=CREAM),
    "Radish": dict(scarf=ROYAL, dots=GOLD, dress=BARK, apron=MIST),
}


def baba_body(dress, apron):
    return svg((-30, -62, 62, 66), f'''  <path d="M -10,-58 L 12,-58 C 20,-40 28,-16 28,0 L -26,0 C -26,-16 -18,-40 -10,-58 Z" fill="{dress}" {L}/>
  <path d="M 4,-40 C 12,-30 18,-14 20,-2 L 2,-2 C 2,-16 2,-28 4,-40 Z" fill="{apron}" {L2}/>
  <path d="M -24,-8 L 26,-8" stroke="{INK}" stroke-width="2" stroke-opacity="0.35"/>
  <path d="M -6,0 L -6,2 M 10,0 L 10,2" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
''', "pivot: the ground between the feet; a long dress and an apron")


def baba_head(scarf, dots):
    return svg((-22, -42, 46, 50), f'''  <ellipse cx="4" cy="-16" rx="12" ry="13" fill="{SKIN}" {L}/>
  <circle cx="10" cy="-12" r="3.5" fill="{ROSE}" fill-opacity="0.6"/>
  <ellipse cx="15" cy="-13" rx="3.5" ry="3.2" fill="{ROSE}" {L2}/>
  <path d="M 6,-5 C 9,-3 12,-4 13,-6" fill="none" {L2}/>
  <path d="M 7,-22 C 8,-24 11,-24 13,-22" fill="none" {L2}/>
  <circle cx="10" cy="-18" r="1.8" fill="{INK}"/>
  <path d="M -12,-4 C -18,-16 -12,-34 4,-34 C 14,-34 20,-28 18,-22 C 10,-28 0,-26 -2,-16 C -3,-8 -2,0 4,4 C -4,6 -10,2 -12,-4 Z" fill="{scarf}" {L}/>
  <path d="M -10,2 L -18,8 L -14,0 Z" fill="{scarf}" {L2}/>
  <circle cx="-6" cy="-22" r="2" fill="{dots}"/><circle cx="4" cy="-29" r="2" fill="{dots}"/>
  <circle cx="-8" cy="-10" r="2" fill="{dots}"/><circle cx="12" cy="-29" r="1.8" fill="{dots}"/>
''', "pivot: the neck; a round face under a dotted kerchief")


def baba_arm(dress):
    return svg((-8, -6, 18, 46), f'''  <path d="M -5,-2 L 6,-2 L 6,28 L -5,28 Z" fill="{dress}" {L}/>
  <circle cx="0.5" cy="33" r="6.5" fill="{SKIN}" {L}/>
''', "pivot: the shoulder; a sleeve and a hand")


# ---------------------------------------------------------------- vegetables and bursts

def cabbage():
    return svg((-20, -20, 40, 40), f'''  <circle cx="0" cy="0" r="17" fill="{LEAF}" {L}/>
  <path d="M -12,-9 C -4,-14 6,-13 12,-6 M -14,3 C -6,-4 6,-4 14,4 M -8,13 C -3,6 4,6 9,13" fill="none" stroke="{PINE}" stroke-width="3" stroke-linecap="round"/>
  <path d="M 0,-17 C -3,-6 -3,6 0,17" fill="none" stroke="{PINE}" stroke-width="2.5" stroke-linecap="round"/>
  <circle cx="-6" cy="-8" r="3.5" fill="{CREAM}" fill-opacity="0.45"/>
''', "pivot: the centre; a round green cabbage")


def radish():
    return svg((-18, -24, 36, 44), f'''  <path d="M -4,-12 C -10,-20 -8,-22 -3,-22 C -1,-18 0,-16 0,-13 C 2,-18 6,-23 10,-20 C 10,-16 6,-13 3,-11 Z" fill="{LEAF}" {L2}/>
  <path d="M 0,-13 C 12,-13 16,-2 12,6 C 9,12 4,14 1,19 C -2,14 -8,12 -11,6 C -15,-2 -11,-13 0,-13 Z" fill="{EMBER}" {L}/>
  <path d="M -6,-4 C -5,-8 -2,-10 1,-10" fill="none" stroke="{CREAM}" stroke-width="3" stroke-opacity="0.6" stroke-linecap="round"/>
  <path d="M 8,2 L 11,1 M -9,4 L -12,3" fill="none" {L2}/>
''', "pivot: the centre; a red radish with its leaves")


def burst(colours, seed, comment):
    rng = random.Random(seed)
    body = f'  <circle cx="0" cy="0" r="30" fill="{colours[0]}" fill-opacity="0.25"/>\n'
    for i in range(9):
        a = 2 * math.pi * i / 9 + rng.uniform(-0.2, 0.2)
        r = rng.uniform(18, 30)
        cx, cy = math.cos(a) * r, math.sin(a) * r
        w = rng.uniform(6, 10)
        pts = [(cx + math.cos(a + k * 2.1) * w, cy + math.sin(a + k * 2.1) * w * 0.8) for k in range(3)]
        col = colours[i % len(colours)]
        body += f'  <polygon points="{" ".join(f"{x:.1f},{y:.1f}" for x, y in pts)}" fill="{col}" {L2}/>\n'
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.3
        body += (f'  <path d="M {math.cos(a) * 8:.1f},{math.sin(a) * 8:.1f} L {math.cos(a) * 16:.1f},{math.sin(a) * 16:.1f}" '
                 f'stroke="{INK}" stroke-width="3" stroke-linecap="round"/>\n')
    return svg((-42, -42, 84, 84), body, comment)


def rope():
    return svg((-4, -2, 8, 264), f'''  <path d="M 0,0 L 0,260" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <path d="M 0,0 L 0,260" stroke="{CLAY}" stroke-width="3" stroke-dasharray="6 4" stroke-linecap="round"/>
''', "pivot: the top of the rope; it hangs 260 down")


def branch():
    return svg((-90, -16, 180, 30), f'''  <path d="M -86,-6 C -40,-12 20,-10 86,-2 L 86,8 C 20,2 -40,4 -86,6 Z" fill="{BARK}" {L}/>
  <ellipse cx="-60" cy="-8" rx="18" ry="8" fill="{LEAF}" {L2}/>
  <ellipse cx="50" cy="-6" rx="22" ry="9" fill="{PINE}" {L2}/>
''', "pivot: the middle of a bough the rope hangs from")


# ---------------------------------------------------------------- rigs

def part(name, parent, sprite="", pos=(0, 0), order=0, rot=0, scale=None, color=None, active=True):
    p = {"name": name, "parent": parent, "pos": list(pos)}
    if sprite:
        p["sprite"] = sprite
    if order:
        p["order"] = order
    if rot:
        p["rot"] = rot
    if scale:
        p["scale"] = list(scale)
    if color:
        p["color"] = color
    if not active:
        p["active"] = False
    return p


FAR = [0.78, 0.76, 0.84, 1]


def cossack_parts(t, parent="figure", mirrored=True):
    s = COSSACKS[t]["scale"]
    d = f"Sprites/Kuzak/{t}"
    return [
        part("figure", "", scale=(-s if mirrored else s, s)),
        part("body", "figure", pos=(0, 50)),
        part("leg_back", "body", d + "/leg", (-3, 0), 10, color=FAR),
        part("arm_back", "body", d + "/arm", (-4, 42), 5, color=FAR),
        part("torso", "body", d + "/torso", (0, 0), 20),
        part("leg_front", "body", d + "/leg", (4, 0), 30),
        part("head", "torso", d + "/head", (2, 46), 40),
        part("arm_front", "torso", d + "/arm", (2, 42), 50),
    ]


def rig(name, parts, comment):
    return {"name": name, "comment": comment, "parts": parts}


# ---------------------------------------------------------------- clips

def hold(v):
    return [[0, v]]


def ramp(*pairs):
    return [[f, v] for f, v in pairs]


def ev(frame, name):
    return {"frame": frame, "name": name}


def cossack_states(n):
    slow = 1.0 if n != "3" else 0.85  # the ataman moves heavier
    fps = round(30 * slow)
    s = {}
    s[f"KuzakIdle{n}"] = {"frames": 1, "tracks": {}}
    s[f"KuzakRun{n}"] = {"frames": 12, "loop": True, "fps": fps, "tracks": {
        "leg_front": {"rot": ramp((0, 35), (6, -30), (12, 35))},
        "leg_back": {"rot": ramp((0, -30), (6, 35), (12, -30))},
        "arm_front": {"rot": ramp((0, -35), (6, 40), (12, -35))},
        "arm_back": {"rot": ramp((0, 40), (6, -35), (12, 40))},
        "body": {"y": ramp((0, 0), (3, 4), (6, 0), (9, 4), (12, 0))},
        "torso": {"rot": hold(-8)}, "head": {"rot": ramp((0, 3), (6, -2), (12, 3))}}}
    windup = {"arm_front": 165, "arm_back": -40, "torso": 14, "head": 8, "leg_front": 20, "leg_back": -15}
    s[f"KuzakSwing{n}"] = {"frames": 10, "fps": fps, "tracks": {
        **{p: {"rot": ramp((0, 0), (10, v))} for p, v in windup.items()},
        "body": {"x": ramp((0, 0), (10, -6))}},
        "events": [ev(10, "SwingCompleteDelegate")]}
    s[f"KuzakSwingHold{n}"] = {"frames": 8, "loop": True, "fps": fps, "tracks": {
        **{p: {"rot": hold(v)} for p, v in windup.items() if p != "arm_front"},
        "arm_front": {"rot": ramp((0, 165), (2, 170), (4, 162), (6, 170), (8, 165))},
        "body": {"x": ramp((0, -6), (4, -7), (8, -6))},
        "head": {"rot": ramp((0, 8), (4, 11), (8, 8))}}}
    s[f"KuzakAttack{n}"] = {"frames": 10, "fps": fps, "interp": "linear", "tracks": {
        "arm_front": {"rot": ramp((0, 165), (3, 60), (7, 55), (10, 0))},
        "arm_back": {"rot": ramp((0, -40), (3, -30), (10, 0))},
        "torso": {"rot": ramp((0, 14), (3, -22), (7, -20), (10, -8))},
        "head": {"rot": ramp((0, 8), (3, -10), (10, 0))},
        "leg_front": {"rot": ramp((0, 20), (3, 35), (10, 20))},
        "leg_back": {"rot": ramp((0, -15), (3, -30), (10, -15))},
        "body": {"x": ramp((0, -6), (3, 14), (7, 12), (10, 0))}},
        "events": [ev(10, "KuzakAttackDelegate")]}
    s[f"KuzakComeBack{n}"] = {"frames": 24, "fps": fps, "tracks": {
        "torso": {"rot": ramp((0, 0), (3, 30), (14, 24), (24, -8))},
        "head": {"rot": ramp((0, 0), (3, 25), (14, 15), (24, 0))},
        "arm_front": {"rot": ramp((0, 0), (3, 140), (8, 110), (14, 150), (24, -30))},
        "arm_back": {"rot": ramp((0, 0), (3, -120), (8, -150), (14, -110), (24, 30))},
        "leg_front": {"rot": ramp((0, 0), (4, -35), (10, 25), (16, -25), (24, 30))},
        "leg_back": {"rot": ramp((0, 0), (4, 30), (10, -25), (16, 25), (24, -30))},
        "body": {"x": ramp((0, 0), (3, -8), (24, 0)), "y": ramp((0, 0), (4, 10), (8, 2), (12, 8), (24, 0))}},
        "events": [ev(24, "RunCompleteDelegate")]}
    s[f"KuzakDead{n}"] = {"frames": 16, "fps": fps, "tracks": {
        "body": {"rot": ramp((0, 0), (5, 30), (12, 95), (16, 90)), "y": ramp((0, 0), (5, 12), (12, -34), (16, -32)),
                 "x": ramp((0, 0), (12, -30))},
        "arm_front": {"rot": ramp((0, 0), (6, 150), (16, 170))},
        "arm_back": {"rot": ramp((0, 0), (6, -140), (16, 160))},
        "leg_front": {"rot": ramp((0, 0), (8, 40), (16, 20))},
        "leg_back": {"rot": ramp((0, 0), (8, 60), (16, 35))},
        "head": {"rot": ramp((0, 0), (10, 20), (16, 10))}}}
    s[f"KuzakSmashed{n}"] = {"frames": 10, "fps": fps, "tracks": {
        "figure": {"sy": ramp((0, 1), (2, 0.35), (5, 0.45), (10, 0.3))},
        "body": {"x": hold(0)},
        "arm_front": {"rot": ramp((0, 0), (2, 90), (10, 95))},
        "arm_back": {"rot": ramp((0, 0), (2, -90), (10, -95))},
        "leg_front": {"rot": ramp((0, 0), (2, 60), (10, 70))},
        "leg_back": {"rot": ramp((0, 0), (2, -60), (10, -70))}}}
    return s


def pendulum_states():
    swing = "swing"
    return {
        "KuzakPendolumWait": {"frames": 60, "loop": True, "tracks": {swing: {"rot": ramp((0, -3), (30, 3), (60, -3))}}},
        "Kuzak3Pendolum": {"frames": 48, "loop": True, "tracks": {
            swing: {"rot": ramp((0, -38), (24, 38), (48, -38))},
            "leg_front": {"rot": ramp((0, -20), (24, 25), (48, -20))},
            "leg_back": {"rot": ramp((0, -10), (24, 30), (48, -10))},
            "head": {"rot": ramp((0, -6), (24, 8), (48, -6))}}},
        "KuzakPendolumDead": {"frames": 24, "interp": "linear", "tracks": {
            swing: {"rot": hold(0)},
            "body": {"y": ramp((0, 0), (4, 30), (24, -420)), "x": ramp((0, 0), (24, 160)),
                     "rot": ramp((0, 0), (24, -300))},
            "arm_front": {"rot": ramp((0, 180), (6, 120), (24, 200))},
            "arm_back": {"rot": ramp((0, 180), (6, 230), (24, 140))},
            "body_active": {}},
            "events": []},
    }


def drop_states():
    up = 800
    return {
        "KuzakDropWait": {"frames": 40, "loop": True, "tracks": {
            "body": {"y": ramp((0, up), (20, up + 4), (40, up))},
            "leg_front": {"rot": hold(60)}, "leg_back": {"rot": hold(50)},
            "arm_front": {"rot": hold(170)}, "arm_back": {"rot": hold(160)}},
            "transitions": [{"to": "KuzakDropFall", "when": "PlayerDistanceX", "less": 650}]},
        "KuzakDropFall": {"frames": 12, "interp": "linear", "tracks": {
            "body": {"y": ramp((0, up), (3, up + 20), (12, 0))},
            "leg_front": {"rot": ramp((0, 60), (12, 20))}, "leg_back": {"rot": ramp((0, 50), (12, -20))},
            "arm_front": {"rot": ramp((0, 170), (12, 150))}, "arm_back": {"rot": ramp((0, 160), (12, 140))}},
            "next": "KuzakDropLand"},
        "KuzakDropLand": {"frames": 8, "tracks": {
            "figure": {"sy": ramp((0, 0.7), (4, 1.1), (8, 1))},
            "arm_front": {"rot": ramp((0, 150), (8, 165))}, "arm_back": {"rot": ramp((0, 140), (8, -30))},
            "torso": {"rot": ramp((0, -10), (8, 12))}},
            "next": "KuzakDropShout"},
        "KuzakDropShout": {"frames": 12, "loop": True, "tracks": {
            "arm_front": {"rot": ramp((0, 165), (6, 150), (12, 165))}, "arm_back": {"rot": hold(-30)},
            "torso": {"rot": hold(12)}, "head": {"rot": ramp((0, 10), (6, 16), (12, 10))},
            "body": {"y": ramp((0, 0), (6, 5), (12, 0))}},
            "transitions": [{"to": "KuzakDropFlat", "when": "PlayerDistanceX", "less": 40}]},
        "KuzakDropFlat": {"frames": 14, "interp": "linear", "tracks": {
            "body": {"rot": ramp((0, 0), (14, 100)), "x": ramp((0, 0), (14, 40)), "y": ramp((0, 0), (6, 20), (14, -30))},
            "arm_front": {"rot": ramp((0, 165), (14, 200))}, "arm_back": {"rot": ramp((0, -30), (14, 150))},
            "leg_front": {"rot": ramp((0, 0), (14, 50))}, "leg_back": {"rot": ramp((0, 0), (14, 70))}}},
    }


def babushka_states(kind):
    look, throw = f"BabushkaLooking{kind}", f"BabushkaThrow{kind}"
    release = f"{kind}Throw"
    return {
        look: {"frames": 40, "loop": True, "tracks": {
            "arm_front": {"rot": ramp((0, 128), (20, 122), (40, 128))},
            "held": {"active": [[0, False]]},
            "head": {"rot": ramp((0, 0), (10, 6), (20, 0), (30, -4), (40, 0))},
            "torso": {"rot": ramp((0, 0), (20, 2), (40, 0))}}},
        throw: {"frames": 18, "tracks": {
            "held": {"active": [[0, True], [11, False]]},
            "arm_front": {"rot": ramp((0, 20), (7, -150), (9, -160), (12, 70), (18, 20))},
            "arm_back": {"rot": ramp((0, 0), (7, 30), (12, -20), (18, 0))},
            "torso": {"rot": ramp((0, 0), (7, 10), (12, -14), (18, 0))},
            "head": {"rot": ramp((0, 0), (7, 8), (12, -10), (18, 0))}},
            "events": [ev(11, release), ev(18, "AttackCompleteDelegate")]},
    }


def main():
    for t, c in COSSACKS.items():
        d = SPR / "Kuzak" / t
        write(d / "leg.svg", leg(c["trousers"]))
        write(d / "arm.svg", arm(c["coat"], c["trim"]))
        write(d / "torso.svg", torso(t, c["coat"], c["trim"]))
        write(d / "head.svg", head(t))
        r = rig(f"Kuzak{t}", cossack_parts(t),
                f"Cossack type {t}, facing the hero (-x); origin between the feet.")
        write(CLIPS / f"Kuzak{t}.rig.json", json.dumps(r, indent=1) + "\n")
    write(SPR / "Kuzak/Rope.svg", rope())
    write(SPR / "Kuzak/Branch.svg", branch())

    states = {}
    for t in COSSACKS:
        states.update(cossack_states(t))
    write(CLIPS / "Kuzak.anim.json", json.dumps({
        "comment": "All three Cossack types: the state name ends with the type.",
        "fps": 30, "default": "KuzakIdle1", "states": states}, indent=1) + "\n")
    for t in COSSACKS:
        one = {k: v for k, v in states.items() if k.endswith(t)}
        write(CLIPS / f"Kuzak{t}.anim.json", json.dumps({
            "comment": f"Cossack type {t}.", "fps": 30, "default": f"KuzakIdle{t}", "states": one},
            indent=1) + "\n")
    (CLIPS / "Kuzak.anim.json").unlink()

    # hanging Cossack: the rope's top is the object's origin; the ataman hangs by his hands
    hang = [part("branch", "", "Sprites/Kuzak/Branch", (0, 6), 1),
            part("swing", "", pos=(0, 0)),
            part("rope", "swing", "Sprites/Kuzak/Rope", (0, 0), 2)]
    s3 = COSSACKS["3"]["scale"]
    body_y = -260 - 100 * s3
    for p in cossack_parts("3"):
        p = dict(p)
        if p["name"] == "figure":
            p["parent"] = "swing"
            p["pos"] = [0, body_y]
        hang.append(p)
    write(CLIPS / "KuzakPendulum.rig.json", json.dumps(rig(
        "KuzakPendulum", hang, "The ataman hanging from a rope under a bough; origin at the rope's top."),
        indent=1) + "\n")
    ps = pendulum_states()
    for st in ps.values():  # arms up on the rope in every state
        st["tracks"].pop("body_active", None)
        st["tracks"].setdefault("arm_front", {"rot": hold(180)})
        st["tracks"].setdefault("arm_back", {"rot": hold(180)})
    write(CLIPS / "KuzakPendulum.anim.json", json.dumps({
        "comment": "The hanging Cossack: still, swinging once the hero is near, knocked off.",
        "fps": 30, "default": "KuzakPendolumWait", "states": ps}, indent=1) + "\n")

    write(CLIPS / "KuzakDrop.rig.json", json.dumps(rig(
        "KuzakDrop", cossack_parts("1"), "The dropping Cossack (type 1); origin on the ground."),
        indent=1) + "\n")
    write(CLIPS / "KuzakDrop.anim.json", json.dumps({
        "comment": "Waits above the view; drops when the hero is 650 ahead (PlayerDistanceX), shouts, "
                   "and is bowled over when the hero reaches him.",
        "fps": 30, "default": "KuzakDropWait", "states": drop_states()}, indent=1) + "\n")

    for kind, c in BABUSHKAS.items():
        d = SPR / "Babushka" / kind
        write(d / "body.svg", baba_body(c["dress"], c["apron"]))
        write(d / "head.svg", baba_head(c["scarf"], c["dots"]))
        write(d / "arm.svg", baba_arm(c["dress"]))
        veg = "Sprites/Babushka/Kruv" if kind == "Kruv" else "Sprites/Babushka/Radish"
        parts = [part("figure", "", pos=(0, 20), scale=(-1.2, 1.2)),
                 part("torso", "figure", f"Sprites/Babushka/{kind}/body", (0, 0), 20),
                 part("arm_back", "torso", f"Sprites/Babushka/{kind}/arm", (-4, 52), 10, color=FAR),
                 part("head", "torso", f"Sprites/Babushka/{kind}/head", (3, 56), 40),
                 part("arm_front", "torso", f"Sprites/Babushka/{kind}/arm", (2, 52), 50),
                 part("held", "arm_front", veg, (1, -34), 60, scale=(0.8, 0.8))]
        write(CLIPS / f"Babushka{kind}.rig.json", json.dumps(rig(
            f"Babushka{kind}", parts, "A babushka facing the hero; origin 20 below her feet, so her vegetables leave at rolling height."),
            indent=1) + "\n")
        write(CLIPS / f"Babushka{kind}.anim.json", json.dumps({
            "comment": "Looking out with a hand over her eyes; the throw releases on frame 11.",
            "fps": 30, "default": f"BabushkaLooking{kind}", "states": babushka_states(kind)}, indent=1) + "\n")
    write(SPR / "Babushka/Kruv.svg", cabbage())
    write(SPR / "Babushka/Radish.svg", radish())
    write(SPR / "Effects/KruvExplode.svg", burst([LEAF, PINE, CREAM], 7, "cabbage leaves flying apart"))
    write(SPR / "Effects/RadishExplode.svg", burst([EMBER, ROSE, LEAF], 11, "radish chunks flying apart"))


if __name__ == "__main__":
    main()
