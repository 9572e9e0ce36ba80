#!/usr/bin/env python3
"""Writes the keyframed clip sets in assets/clips/*.anim.json (and the sprite clip sets).

Poses are written here as small Python tables because cycles share shapes (a leg's swing is the
other leg's, half a cycle later); the JSON files are what the game reads. Rotations are degrees
counter-clockwise added to the rest pose; a limb hangs down at rest, so +rot swings it forward.
"""
import json
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets/clips"


def cycle(keys, shift, frames):
    """The same loop keyed `shift` frames later (for the other leg or arm)."""
    out = {}
    for f, v in keys:
        out[(f + shift) % frames] = v
    pts = sorted(out.items())
    if pts[0][0] != 0:
        # value at 0 = value at `frames`
        pts.insert(0, (0, dict(keys)[(frames - shift) % frames] if (frames - shift) % frames in dict(keys) else pts[-1][1]))
    if pts[-1][0] != frames:
        pts.append((frames, pts[0][1]))
    return [[f, v] for f, v in pts]


def hold(value, frames=None):
    return [[0, value]]


def ramp(*pairs):
    return [[f, v] for f, v in pairs]


# ---------------------------------------------------------------- the running hero

RUN = 14
thigh = [(0, 40), (3, 10), (7, -40), (10, -15), (14, 40)]
shin = [(0, -10), (3, -20), (7, -35), (10, -100), (14, -10)]
foot = [(0, 10), (3, 0), (7, -15), (10, -25), (14, 10)]
arm = [(0, -45), (7, 45), (14, -45)]


def legs_pose(tf, sf, tb, sb, ff=0, fb=0):
    return {"thigh_front": {"rot": hold(tf)}, "shin_front": {"rot": hold(sf)},
            "thigh_back": {"rot": hold(tb)}, "shin_back": {"rot": hold(sb)},
            "foot_front": {"rot": hold(ff)}, "foot_back": {"rot": hold(fb)}}


def arms_pose(uf, lf, ub, lb):
    return {"arm_upper_front": {"rot": hold(uf)}, "arm_lower_front": {"rot": hold(lf)},
            "arm_upper_back": {"rot": hold(ub)}, "arm_lower_back": {"rot": hold(lb)}}


def merge(*dicts):
    out = {}
    for d in dicts:
        for part, chans in d.items():
            out.setdefault(part, {}).update(chans)
    return out


def ev(frame, name):
    return {"frame": frame, "name": name}


TUCK = legs_pose(70, -110, 45, -100, 10, 10)


def borvik_states():
    s = {}
    s["Run"] = {"frames": RUN, "loop": True, "tracks": merge(
        {"thigh_front": {"rot": [list(k) for k in thigh]}, "thigh_back": {"rot": cycle(thigh, 7, RUN)},
         "shin_front": {"rot": [list(k) for k in shin]}, "shin_back": {"rot": cycle(shin, 7, RUN)},
         "foot_front": {"rot": [list(k) for k in foot]}, "foot_back": {"rot": cycle(foot, 7, RUN)},
         "arm_upper_front": {"rot": [list(k) for k in arm]}, "arm_upper_back": {"rot": cycle(arm, 7, RUN)},
         "arm_lower_front": {"rot": hold(75)}, "arm_lower_back": {"rot": hold(75)},
         "body": {"y": ramp((0, -1), (3, 3), (7, -1), (10, 3), (14, -1))},
         "torso": {"rot": ramp((0, -10), (3, -8), (7, -10), (10, -8), (14, -10))},
         "head": {"rot": ramp((0, 4), (3, 6), (7, 4), (10, 6), (14, 4))}})}
    s["Jump"] = {"frames": 12, "tracks": merge(
        legs_pose(55, -95, 20, -60, 15, 5), arms_pose(150, 30, 120, 40),
        {"torso": {"rot": ramp((0, -5), (12, 0))}, "head": {"rot": hold(8)},
         "body": {"y": ramp((0, -4), (4, 2), (12, 0))}}),
        "events": [ev(12, "FallToGroundCompleteDelegate")]}
    s["Salta"] = {"frames": 14, "interp": "linear", "tracks": merge(
        TUCK, arms_pose(60, 100, 50, 100),
        {"body": {"rot": ramp((0, 0), (12, -360), (14, -360))}, "head": {"rot": hold(-10)}}),
        "events": [ev(14, "FallToGroundCompleteDelegate")]}
    slide = merge(legs_pose(85, -5, 10, -110, 20, 0), arms_pose(-40, 60, -60, 40),
                  {"body": {"y": hold(-17)}, "torso": {"rot": hold(38)}, "head": {"rot": hold(-20)}})
    s["SlideStart"] = {"frames": 6, "tracks": merge(
        {k: {c: [[0, 0], [6, v[0][1]]] for c, v in ch.items()} for k, ch in slide.items()}),
        "events": [ev(6, "SlideStartCompleteDelegate")]}
    s["SlideLoop"] = {"frames": 8, "loop": True, "tracks": merge(
        slide, {"body": {"y": ramp((0, -17), (4, -16), (8, -17))},
                "head": {"rot": ramp((0, -20), (4, -17), (8, -20))}})}
    s["SlideEnd"] = {"frames": 6, "tracks": merge(
        {k: {c: [[0, v[0][1]], [6, 0]] for c, v in ch.items()} for k, ch in slide.items()}),
        "events": [ev(6, "RunCompleteDelegate")]}
    s["Hit"] = {"frames": 9, "tracks": merge(
        {"arm_upper_front": {"rot": ramp((0, -30), (2, 95), (7, 95), (9, 20))},
         "arm_lower_front": {"rot": ramp((0, 90), (2, 0), (7, 0), (9, 60))},
         "hand_front": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]},
         "arm_upper_back": {"rot": ramp((0, 30), (2, -40), (9, -10))},
         "torso": {"rot": ramp((0, -5), (2, -20), (7, -18), (9, -8))},
         "body": {"x": ramp((0, 0), (2, 6), (7, 6), (9, 0))}},
        legs_pose(35, -20, -35, -40)),
        "events": [ev(9, "RunCompleteDelegate")]}
    s["SpinKick"] = {"frames": 12, "interp": "linear", "tracks": merge(
        legs_pose(95, 0, -10, -90, -10, 0), arms_pose(-60, 80, 120, 60),
        {"body": {"rot": ramp((0, 0), (10, -360), (12, -360))},
         "hand_front": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]}}),
        "events": [ev(12, "FallToGroundCompleteDelegate")]}
    s["PunchToFloor"] = {"frames": 10, "tracks": merge(
        {"arm_upper_front": {"rot": ramp((0, 170), (4, 175), (7, 40), (10, 30))},
         "arm_upper_back": {"rot": ramp((0, 160), (4, 165), (7, 30), (10, 25))},
         "arm_lower_front": {"rot": ramp((0, 10), (7, 0))}, "arm_lower_back": {"rot": ramp((0, 10), (7, 0))},
         "hand_front": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]},
         "hand_back": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]},
         "torso": {"rot": ramp((0, 10), (4, 12), (7, -30), (10, -30))},
         "head": {"rot": ramp((0, 10), (7, -10))},
         "body": {"y": ramp((0, 0), (7, -8), (10, -10))}},
        legs_pose(60, -100, 40, -110))}
    s["Roll"] = {"frames": 10, "interp": "linear", "tracks": merge(
        TUCK, arms_pose(70, 100, 60, 100),
        {"body": {"rot": ramp((0, 0), (10, -360)), "y": ramp((0, -5), (5, -15), (10, 0))}}),
        "events": [ev(10, "RunCompleteDelegate")]}
    s["Dive"] = {"frames": 8, "tracks": merge(
        legs_pose(-20, -30, -35, -20, -20, -20), arms_pose(160, 0, 150, 0),
        {"body": {"rot": ramp((0, 0), (8, -55))}, "head": {"rot": hold(25)}})}
    star = merge(legs_pose(45, -10, -45, -10), arms_pose(140, 20, -140, -20),
                 {"head": {"rot": hold(10)}})
    s["Bounce"] = {"frames": 10, "tracks": merge(
        {k: {c: [[0, 0], [5, v[0][1]]] for c, v in ch.items()} for k, ch in star.items()},
        {"body": {"y": ramp((0, -6), (5, 2), (10, 0))}})}
    s["BounceHold"] = {"frames": 8, "tracks": merge(
        star, {"arm_upper_front": {"rot": ramp((0, 140), (4, 160), (8, 140))},
               "arm_upper_back": {"rot": ramp((0, -140), (4, -160), (8, -140))}}),
        "events": [ev(8, "BounceHoldDelegate")]}
    s["Hang"] = {"frames": 24, "loop": True, "tracks": merge(
        arms_pose(175, 5, 170, 5),
        {"hand_front": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]},
         "hand_back": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]},
         "thigh_front": {"rot": ramp((0, 15), (12, -5), (24, 15))},
         "thigh_back": {"rot": ramp((0, -5), (12, 15), (24, -5))},
         "shin_front": {"rot": ramp((0, -20), (12, -5), (24, -20))},
         "shin_back": {"rot": ramp((0, -5), (12, -20), (24, -5))},
         "body": {"rot": ramp((0, 4), (12, -4), (24, 4))}})}
    s["FallToGround"] = {"frames": 10, "tracks": merge(
        legs_pose(35, -50, 10, -30, 10, 0), arms_pose(120, 40, 100, 50),
        {"arm_upper_front": {"rot": ramp((0, 120), (5, 135), (10, 120))},
         "torso": {"rot": hold(-4)}, "head": {"rot": hold(6)}})}
    s["DeadFall"] = {"frames": 20, "loop": True, "tracks": merge(
        {"arm_upper_front": {"rot": ramp((0, 150), (5, 175), (10, 150), (15, 175), (20, 150))},
         "arm_upper_back": {"rot": ramp((0, -150), (5, -175), (10, -150), (15, -175), (20, -150))},
         "thigh_front": {"rot": ramp((0, 30), (10, -10), (20, 30))},
         "thigh_back": {"rot": ramp((0, -10), (10, 30), (20, -10))},
         "shin_front": {"rot": hold(-40)}, "shin_back": {"rot": hold(-40)},
         "head": {"rot": ramp((0, 15), (10, 20), (20, 15))}})}
    s["Dead"] = {"frames": 24, "tracks": merge(
        {"body": {"rot": ramp((0, 0), (10, 80), (14, 90), (24, 90)), "y": ramp((0, 0), (14, -26), (24, -26))},
         "arm_upper_front": {"rot": ramp((0, 0), (10, 120), (24, 140))},
         "arm_upper_back": {"rot": ramp((0, 0), (10, 100), (24, 120))},
         "thigh_front": {"rot": ramp((0, 0), (14, 20), (24, 10))},
         "head": {"rot": ramp((0, 0), (14, 10))}})}
    s["StumbleFull"] = {"frames": 14, "tracks": merge(
        {"torso": {"rot": ramp((0, -5), (4, -40), (10, -30), (14, -8))},
         "head": {"rot": ramp((0, 0), (4, 20), (14, 4))},
         "arm_upper_front": {"rot": ramp((0, 0), (4, 130), (8, 90), (14, 0))},
         "arm_upper_back": {"rot": ramp((0, 0), (4, 110), (8, 150), (14, 0))},
         "thigh_front": {"rot": ramp((0, 30), (4, -30), (10, 40), (14, 35))},
         "thigh_back": {"rot": ramp((0, -30), (4, 40), (10, -20), (14, -35))},
         "shin_back": {"rot": ramp((0, -20), (4, -90), (14, -30))},
         "body": {"y": ramp((0, 0), (4, -8), (10, -4), (14, 0))}}),
        "events": [ev(14, "RunCompleteDelegate")]}
    s["PlayerGotHit"] = {"frames": 10, "tracks": merge(
        {"torso": {"rot": ramp((0, 0), (3, 22), (10, -8))},
         "head": {"rot": ramp((0, 0), (3, 18), (10, 4))},
         "arm_upper_front": {"rot": ramp((0, 0), (3, -50), (10, -20))},
         "arm_upper_back": {"rot": ramp((0, 0), (3, 60), (10, 20))},
         "body": {"x": ramp((0, 0), (3, -8), (10, 0))}},
        legs_pose(20, -30, -20, -30)),
        "events": [ev(10, "RunCompleteDelegate")]}
    return s


# ---------------------------------------------------------------- the donkey rider

GAL = 12
hip_f = [(0, 32), (6, -28), (12, 32)]
leg_f = [(0, 0), (3, -15), (6, -10), (9, -75), (12, 0)]
hip_b = [(0, -30), (6, 30), (12, -30)]
leg_b = [(0, 10), (3, 60), (6, 10), (9, 0), (12, 10)]


def donkey_legs(tuck=False, stretch=False):
    if tuck:
        return {"Donky_hip_front_front": {"rot": hold(55)}, "Donky_leg_front_front": {"rot": hold(-100)},
                "Donky_hip_front_back": {"rot": hold(45)}, "Donky_leg_front_back": {"rot": hold(-95)},
                "Donky_hip_back_front": {"rot": hold(-40)}, "Donky_leg_back_front": {"rot": hold(70)},
                "Donky_hip_back_back": {"rot": hold(-30)}, "Donky_leg_back_back": {"rot": hold(65)}}
    if stretch:
        return {"Donky_hip_front_front": {"rot": hold(50)}, "Donky_leg_front_front": {"rot": hold(-10)},
                "Donky_hip_front_back": {"rot": hold(40)}, "Donky_leg_front_back": {"rot": hold(-20)},
                "Donky_hip_back_front": {"rot": hold(-45)}, "Donky_leg_back_front": {"rot": hold(10)},
                "Donky_hip_back_back": {"rot": hold(-35)}, "Donky_leg_back_back": {"rot": hold(15)}}
    return {}


def gallop():
    return {"Donky_hip_front_front": {"rot": [list(k) for k in hip_f]},
            "Donky_leg_front_front": {"rot": [list(k) for k in leg_f]},
            "Donky_hip_front_back": {"rot": cycle(hip_f, 2, GAL)},
            "Donky_leg_front_back": {"rot": cycle(leg_f, 2, GAL)},
            "Donky_hip_back_front": {"rot": cycle(hip_b, 5, GAL)},
            "Donky_leg_back_front": {"rot": cycle(leg_b, 5, GAL)},
            "Donky_hip_back_back": {"rot": cycle(hip_b, 7, GAL)},
            "Donky_leg_back_back": {"rot": cycle(leg_b, 7, GAL)},
            "Donky_body": {"y": ramp((0, 0), (3, 4), (6, 0), (9, 4), (12, 0)),
                           "rot": ramp((0, 2), (6, -2), (12, 2))},
            "Donky_neck": {"rot": ramp((0, -4), (6, 5), (12, -4))},
            "donky_head": {"rot": ramp((0, 4), (6, -4), (12, 4))},
            "Rider": {"y": ramp((0, 0), (4, 3), (6, 0), (10, 3), (12, 0))},
            "torso": {"rot": ramp((0, -6), (6, -2), (12, -6))}}


def messiah_states():
    s = {}
    s["Run"] = {"frames": GAL, "loop": True, "tracks": gallop()}
    jump = merge(donkey_legs(tuck=True), {"Donky_body": {"rot": ramp((0, 0), (4, 12), (12, 8))},
                                          "Donky_neck": {"rot": hold(10)},
                                          "arm_upper_front": {"rot": hold(120)}})
    s["Jump"] = {"frames": 12, "tracks": jump, "events": [ev(12, "FallToGroundCompleteDelegate")]}
    s["Salta"] = {"frames": 14, "interp": "linear", "tracks": merge(
        donkey_legs(tuck=True), {"Donky_body": {"rot": ramp((0, 0), (12, 360), (14, 360))}}),
        "events": [ev(14, "FallToGroundCompleteDelegate")]}
    s["FallToGround"] = {"frames": 10, "tracks": merge(
        donkey_legs(stretch=True), {"Donky_body": {"rot": hold(-6)}, "arm_upper_front": {"rot": hold(100)},
                                    "arm_upper_back": {"rot": hold(90)}})}
    s["Roll"] = {"frames": 12, "tracks": merge(
        gallop(), {"Donky_body": {"y": ramp((0, -8), (4, 2), (12, 0)), "rot": ramp((0, -4), (12, 2))}}),
        "events": [ev(12, "RunCompleteDelegate")]}
    for name in ("SlideStart", "SlideLoop", "SlideEnd", "Hit", "SpinKick", "PunchToFloor",
                 "PlayerGotHit", "StumbleFull"):
        s[name] = {"frames": 12, "loop": name == "SlideLoop", "tracks": gallop()}
    s["Hit"]["tracks"] = merge(gallop(), {"arm_upper_front": {"rot": ramp((0, 20), (3, 100), (9, 100), (12, 30))},
                                          "arm_lower_front": {"rot": ramp((0, 60), (3, 0), (12, 40))},
                                          "hand_front": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]}})
    s["PlayerGotHit"]["tracks"] = merge(gallop(), {"torso": {"rot": ramp((0, 0), (3, 25), (12, -4))},
                                                   "head": {"rot": ramp((0, 0), (3, 15), (12, 0))}})
    s["StumbleFull"]["tracks"] = merge(gallop(), {"Donky_body": {"rot": ramp((0, 0), (4, -10), (12, 0))},
                                                  "torso": {"rot": ramp((0, 0), (4, -30), (12, -6))}})
    for name in ("SlideEnd", "Hit", "SpinKick", "PlayerGotHit", "StumbleFull"):
        s[name]["events"] = [ev(12, "RunCompleteDelegate")]
    s["PunchToFloor"]["tracks"] = merge(donkey_legs(stretch=True), {"Donky_body": {"rot": hold(-8)}})
    s["Dive"] = {"frames": 8, "tracks": merge(donkey_legs(stretch=True), {"Donky_body": {"rot": ramp((0, 0), (8, -20))}})}
    s["Bounce"] = {"frames": 10, "tracks": merge(donkey_legs(tuck=True), {"Donky_body": {"y": ramp((0, -6), (5, 4), (10, 0))}})}
    s["BounceHold"] = {"frames": 8, "tracks": merge(donkey_legs(tuck=True), {"Donky_neck": {"rot": ramp((0, 0), (4, 10), (8, 0))}}),
                       "events": [ev(8, "BounceHoldDelegate")]}
    s["Hang"] = {"frames": 24, "loop": True, "tracks": merge(
        donkey_legs(stretch=True), {"Donky_body": {"rot": ramp((0, 3), (12, -3), (24, 3))},
                                    "arm_upper_front": {"rot": hold(170)}, "arm_upper_back": {"rot": hold(165)}})}
    s["DeadFall"] = {"frames": 20, "loop": True, "tracks": merge(
        donkey_legs(stretch=True), {"Donky_body": {"rot": ramp((0, 0), (10, 8), (20, 0))},
                                    "arm_upper_front": {"rot": ramp((0, 150), (10, 175), (20, 150))}})}
    s["Dead"] = {"frames": 24, "tracks": merge(
        donkey_legs(stretch=True), {"Donky_body": {"rot": ramp((0, 0), (14, 20), (24, 20)), "y": ramp((0, 0), (14, -20), (24, -20))},
                                    "Donky_neck": {"rot": ramp((0, 0), (14, -30))}})}
    return s


def pray_states():
    return {"Pray": {"frames": 48, "loop": True, "tracks": {
        "body": {"rot": ramp((0, 0), (12, -7), (24, 0), (36, -7), (48, 0))},
        "head": {"rot": ramp((0, -8), (12, -14), (24, -8), (36, -14), (48, -8))},
        "thigh_front": {"rot": ramp((0, 0), (12, 5), (24, 0), (36, 5), (48, 0))},
        "thigh_back": {"rot": ramp((0, 0), (12, 5), (24, 0), (36, 5), (48, 0))}}}}


def rabbi_states():
    return {
        "Idle": {"frames": 60, "loop": True, "tracks": {
            "head": {"rot": ramp((0, 0), (30, 3), (60, 0))},
            "body": {"sy": ramp((0, 1), (30, 1.015), (60, 1))}}},
        "Losing": {"frames": 40, "loop": True, "tracks": {
            "arm_right": {"rot": ramp((0, 8), (8, 150), (40, 150))},
            "hand_right": {"rot": hold(40)},
            "head": {"rot": ramp((0, 0), (8, 6), (16, -8), (24, 8), (32, -8), (40, 6)),
                     "y": ramp((0, 0), (8, -3), (40, -3))},
            "arm_left": {"rot": ramp((0, -8), (8, -20), (40, -20))}}},
        "ThumbUp": {"frames": 30, "loop": True, "tracks": {
            "arm_right": {"rot": ramp((0, 8), (6, 140), (15, 130), (22, 140), (30, 140))},
            "hand_right": {"sprite": [[0, "Sprites/Rabbi/hand_thumb"]], "rot": hold(-15)},
            "head": {"rot": ramp((0, 0), (6, -8), (30, -8))},
            "body": {"y": ramp((0, 0), (6, 4), (10, 0), (15, 3), (20, 0), (30, 0))}}},
    }


def go_button_states():
    # On the start button object: pulse while waiting, then pop and vanish.
    return {
        "Idle": {"frames": 30, "loop": True, "tracks": {
            "": {"sx": ramp((0, 1), (15, 1.08), (30, 1)), "sy": ramp((0, 1), (15, 1.08), (30, 1))}}},
        "GoButtonEffect": {"frames": 12, "tracks": {
            "": {"sx": ramp((0, 1), (4, 1.35), (12, 0.01)), "sy": ramp((0, 1), (4, 1.35), (12, 0.01)),
                          "color": [[0, [1, 1, 1, 1]], [4, [1, 1, 1, 1]], [12, [1, 1, 1, 0]]]}},
            "events": [ev(12, "goBtnCompleteDelegate")]},
    }


def time_machine_states():
    return {
        "Idle": {"frames": 40, "loop": True, "tracks": {
            "": {"sy": ramp((0, 1), (20, 1.01), (40, 1))}}},
        "Timemachine": {"frames": 30, "tracks": {
            "": {"sx": ramp((0, 1), (5, 1.05), (10, 0.97), (15, 1.03), (20, 1), (30, 1)),
                                "sy": ramp((0, 1), (5, 0.96), (10, 1.04), (15, 0.98), (20, 1), (30, 1))}},
            "events": [ev(30, "StartDoorLoop")]},
        "TimemachineDoorClosesLoop": {"frames": 8, "loop": True, "tracks": {
            "": {"x": ramp((0, -1.5), (2, 1.5), (4, -1.5), (6, 1.5), (8, -1.5)),
                                "rot": ramp((0, -0.6), (4, 0.6), (8, -0.6))}}},
    }


def door_states():
    return {
        "Open": {"frames": 1, "tracks": {"TimeMachineDoor": {"sx": hold(0.05)}}},
        "TimemachineDoorClose": {"frames": 12, "tracks": {
            "TimeMachineDoor": {"sx": ramp((0, 0.05), (9, 1.04), (12, 1))}}},
    }


def write(name, states, default, comment):
    data = {"comment": comment, "fps": 30, "default": default, "states": states}
    (OUT / f"{name}.anim.json").write_text(json.dumps(data, indent=1) + "\n")


def main():
    write("Borvik", borvik_states(), "Run",
          "The running hero (Player/Borvik/BorvikAnimation); rig Borvik.rig.json. Generated by tools/art/make_clips.py.")
    write("Messiah", messiah_states(), "Run",
          "The hero on the white donkey (Player/Messiah/MessiahAnimation); rig Messiah.rig.json. Generated by tools/art/make_clips.py.")
    write("BorvikPray", pray_states(), "Pray",
          "The praying hero before the run (Player/BorvikPray); rig BorvikPray.rig.json. Generated by tools/art/make_clips.py.")
    write("Rabbi", rabbi_states(), "Idle",
          "The rabbi of the end and death menus (EndRabbi/Rabbi, EndRabbiDead/Rabbi); rig Rabbi.rig.json.")
    write("GoButton", go_button_states(), "Idle",
          "The start button: the Animator and the picture (Images/Gui/Go) on GoButton/GoButton/Go_Button itself.")
    write("TimeMachine", time_machine_states(), "Idle",
          "The time machine: the Animator on the machine object, which shows Sprites/World/TimeMachine.")
    write("TimeMachineDoor", door_states(), "Open",
          "TimeMachineAnimator; its child TimeMachineDoor shows Sprites/World/TimeMachineDoor at (-46, 14).")
    effect = {"default": "Effect", "clips": {"Effect": {"fps": 10, "wrap": "loop", "frames": [
        f"Sprites/World/TimeMachineEffect{i}" for i in (1, 2, 3)]}}}
    (OUT / "TimeMachineEffect.sprites.json").write_text(json.dumps(effect, indent=1) + "\n")


if __name__ == "__main__":
    main()
