#!/usr/bin/env python3
"""Writes the terrain hazards' sprites (assets/Resources/Sprites/Hazards/...): thorns, hay bales,
the barriers to jump over and to slide under, pig mud and its splash, cave covers, cave rock and
floor, and the cave exit.

Hazards are warm (ember, clay, gold straw) and sharp (spikes, stakes, jagged straw); spikes are
regular shapes with a little jitter, computed with a fixed seed so the output is stable.
Each sprite's origin is its pivot (see assets/art/STYLE.md); the prefabs give the same pivots.
"""
import math
import random
from pathlib import Path

INK, COAL, CREAM, MIST, SKIN, ROSE, BARK, CLAY, GOLD, EMBER, LEAF, PINE, SKY, ROYAL = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#F4C39B", "#E58A6E", "#7E4B2B", "#C88A4E",
    "#FFC93C", "#E9472E", "#72C04B", "#2E7D5A", "#8FD8F6", "#3B6FD6")
SPRITES = Path(__file__).resolve().parents[2] / "assets/Resources/Sprites"
LINE = 'stroke-linejoin="round" stroke-linecap="round"'


def svg(vb, body, comment):
    x, y, w, h = vb
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{x} {y} {w} {h}">\n  <!-- {comment} -->\n{body}</svg>\n')


def write(folder, name, vb, body, comment):
    d = SPRITES / folder
    d.mkdir(parents=True, exist_ok=True)
    (d / f"{name}.svg").write_text(svg(vb, body, comment))


def pts(p):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in p)


def polygon(p, fill, width=4.0):
    s = f' stroke="{INK}" stroke-width="{width}" {LINE}' if width else ""
    return f'  <polygon points="{pts(p)}" fill="{fill}"{s}/>\n'


def rect(x, y, w, h, fill, width=4.0, rx=0):
    s = f' stroke="{INK}" stroke-width="{width}" {LINE}' if width else ""
    r = f' rx="{rx}"' if rx else ""
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}"{r} fill="{fill}"{s}/>\n'


def circle(cx, cy, r, fill, width=4.0, opacity=None):
    s = f' stroke="{INK}" stroke-width="{width}" {LINE}' if width else ""
    o = f' fill-opacity="{opacity}"' if opacity is not None else ""
    return f'  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{o}{s}/>\n'


def ellipse(cx, cy, rx, ry, fill, width=4.0, opacity=None):
    s = f' stroke="{INK}" stroke-width="{width}" {LINE}' if width else ""
    o = f' fill-opacity="{opacity}"' if opacity is not None else ""
    return f'  <ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}"{o}{s}/>\n'


def line(x1, y1, x2, y2, colour=INK, width=2.5):
    return (f'  <line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{colour}" '
            f'stroke-width="{width}" {LINE}/>\n')


def spike(bx, by, angle, length, half, fill=EMBER, tip=CREAM):
    """A sharp thorn from (bx, by) pointing along `angle` (radians, SVG axes), with a pale tip."""
    dx, dy = math.cos(angle), math.sin(angle)
    nx, ny = -dy, dx
    a = (bx + nx * half, by + ny * half)
    b = (bx - nx * half, by - ny * half)
    t = (bx + dx * length, by + dy * length)
    m = (bx + dx * length * 0.62, by + dy * length * 0.62)
    out = polygon([a, t, b], fill, 3)
    out += polygon([(m[0] + nx * half * 0.3, m[1] + ny * half * 0.3), t,
                    (m[0] - nx * half * 0.3, m[1] - ny * half * 0.3)], tip, 0)
    return out


def stake(x, top, bottom, w, fill=CLAY):
    """A sharpened wooden stake, point up, ember-tipped."""
    body = polygon([(x - w / 2, bottom), (x - w / 2, top + w), (x, top), (x + w / 2, top + w),
                    (x + w / 2, bottom)], fill)
    tipl = top + w * 0.55
    body += polygon([(x - w * 0.22, tipl), (x, top + 1.5), (x + w * 0.22, tipl)], EMBER, 0)
    return body


def glow(cx, cy, rx, ry, colour=EMBER, opacity=0.28):
    return ellipse(cx, cy, rx, ry, colour, 0, opacity)


rng = random.Random(8)

# ---- thorns ------------------------------------------------------------------------------------
def thorns():
    body = glow(0, -26, 66, 40)
    # A dark bramble mound, jagged along the top.
    mound = [(-58, 4)]
    for i in range(13):
        x = -58 + i * 116 / 12
        y = -34 - rng.uniform(0, 18) if i % 2 else -22 - rng.uniform(0, 8)
        mound.append((x, y))
    mound.append((58, 4))
    body += polygon(mound, BARK)
    for x1, y1, x2, y2 in [(-40, 0, -18, -40), (-8, 0, 10, -48), (20, 0, 36, -36), (-26, -6, 40, -20)]:
        body += line(x1, y1, x2, y2, INK, 2.5)
    for i in range(11):
        a = math.pi + math.pi * (i + 0.5) / 11 + rng.uniform(-0.08, 0.08)
        r = 30 + rng.uniform(0, 8)
        bx, by = math.cos(a) * 46, -14 + math.sin(a) * r
        body += spike(bx, by, a, 26 + rng.uniform(0, 8), 7)
    write("Hazards", "Thorns", (-96, -96, 192, 104), body,
          "thorns: a bramble of ember spikes; pivot bottom-centre on the ground")


def thorns_low():
    body = glow(0, -30, 64, 36)
    body += rect(-60, -14, 120, 18, BARK)
    for i in range(7):
        x = -51 + i * 17
        h = 60 + (i % 2) * 16
        body += polygon([(x - 9, -12), (x, -12 - h), (x + 9, -12)], EMBER, 3)
        body += polygon([(x - 3, -12 - h * 0.62), (x, -12 - h + 2), (x + 3, -12 - h * 0.62)], CREAM, 0)
    write("Hazards", "ThornsLow", (-68, -96, 136, 104), body,
          "spring thorns: a row of ember spikes on a board; pivot bottom-centre")


def thorns_high():
    body = glow(0, 34, 64, 34)
    body += rect(-64, -8, 128, 20, BARK)
    body += line(-40, -8, -40, -60, INK, 3) + line(40, -8, 40, -60, INK, 3)
    for i in range(7):
        x = -51 + i * 17
        h = 54 + (i % 2) * 14
        body += polygon([(x - 9, 10), (x, 10 + h), (x + 9, 10)], EMBER, 3)
        body += polygon([(x - 3, 10 + h * 0.62), (x, 10 + h - 2), (x + 3, 10 + h * 0.62)], CREAM, 0)
    write("Hazards", "ThornsHigh", (-70, -64, 140, 148), body,
          "hanging thorns: ember spikes under a beam on two ropes; pivot at the beam's centre")


# ---- hay ---------------------------------------------------------------------------------------
def straw_tufts(cx, cy, r, n, rot=0.0):
    out = ""
    for i in range(n):
        a = rot + 2 * math.pi * i / n + rng.uniform(-0.1, 0.1)
        bx, by = cx + math.cos(a) * (r - 4), cy + math.sin(a) * (r - 4)
        out += spike(bx, by, a, 14 + rng.uniform(0, 6), 4, GOLD, CREAM)
    return out


def hay_round():
    body = straw_tufts(0, 0, 42, 16)
    body += circle(0, 0, 42, CLAY)
    body += circle(0, 0, 30, GOLD, 2.5)
    # The rolled straw's spiral and the ember binding that says: this hurts.
    path = []
    for i in range(60):
        t = i / 59 * 4 * math.pi
        r = 4 + t * 1.9
        path.append((math.cos(t) * r, math.sin(t) * r))
    body += f'  <polyline points="{pts(path)}" fill="none" stroke="{BARK}" stroke-width="2.5" {LINE}/>\n'
    body += line(-42, 0, 42, 0, EMBER, 6) + line(-42, 0, 42, 0, INK, 1.5)
    write("Hazards", "HayRound", (-72, -72, 144, 144), body,
          "rolling hay bale: gold straw spiral, jagged straw, ember band; pivot centre")


def hay_square():
    body = ""
    for x in range(-44, 48, 11):
        body += spike(x, -34, -math.pi / 2 + rng.uniform(-0.4, 0.4), 12 + rng.uniform(0, 6), 4, GOLD, CREAM)
        body += spike(x, 34, math.pi / 2 + rng.uniform(-0.4, 0.4), 10 + rng.uniform(0, 5), 4, GOLD, CREAM)
    body += rect(-48, -36, 96, 72, GOLD, 4, 8)
    for y in (-20, -4, 12, 26):
        body += line(-40, y + rng.uniform(-2, 2), 40, y + rng.uniform(-2, 2), CLAY, 2.5)
    body += rect(-22, -38, 10, 76, EMBER, 3) + rect(14, -38, 10, 76, EMBER, 3)
    write("Hazards", "HaySquare", (-62, -62, 124, 124), body,
          "hay bale that drops from above: gold straw with ember bands; pivot centre")


# ---- barriers ----------------------------------------------------------------------------------
def ground_bump():
    body = glow(0, -22, 70, 30)
    for x, lean in ((-34, -0.35), (0, -0.3), (34, -0.25)):
        tip = (x + 26 * math.cos(-math.pi / 2 + lean), -20 + 46 * math.sin(-math.pi / 2 + lean))
        a = -math.pi / 2 + lean
        body += polygon([(x - 6, -18), (tip[0], tip[1]), (x + 6, -18)], CLAY, 3)
        body += polygon([(tip[0] + 2, tip[1] + 10), tip, (tip[0] + 6, tip[1] + 12)], EMBER, 0)
        _ = a
    mound = [(-64, 4), (-56, -18), (-40, -32), (-14, -40), (14, -40), (40, -32), (56, -18), (64, 4)]
    body += polygon(mound, BARK)
    body += line(-44, -16, -20, -24, CLAY, 2.5) + line(8, -30, 34, -22, CLAY, 2.5)
    write("Hazards", "GroundBump", (-72, -80, 144, 88), body,
          "ground bump: an earth mound bristling with sharpened stakes; pivot bottom-centre")


def fence(arrow):
    body = glow(0, -46, 64, 50)
    # A pig peeks over the pen: this is its fence ("HazirBump").
    body += ellipse(28, -86, 20, 16, ROSE) + ellipse(40, -82, 8, 6, SKIN, 2.5)
    body += circle(38, -83, 1.6, INK, 0) + circle(42, -83, 1.6, INK, 0) + circle(22, -92, 2.2, INK, 0)
    body += polygon([(14, -98), (10, -110), (22, -100)], ROSE, 2.5)
    for x in (-40, -14, 12, 38):
        body += stake(x, -100, 2, 16)
    body += rect(-52, -70, 104, 14, CLAY) + rect(-52, -34, 104, 14, CLAY)
    for x in (-40, -14, 12, 38):
        body += circle(x, -63, 2, INK, 0) + circle(x, -27, 2, INK, 0)
    if arrow:
        body += rect(-34, -58, 56, 38, CREAM, 4, 5)
        body += polygon([(-22, -26), (-8, -40), (-16, -40), (-4, -52), (8, -40), (0, -40), (14, -26)],
                        EMBER, 3)
    write("Hazards", "HazirBumpArrow" if arrow else "HazirBump", (-62, -116, 124, 124), body,
          ("pig-pen fence with a jump sign" if arrow else "pig-pen fence")
          + ": ember-tipped stakes; pivot bottom-centre")


def barn():
    # A barn to slide under: it stands on stilts, thorns hang along its lower edge.
    w, low, top = 256, -62, -330
    body = rect(-w / 2 + 10, low - 4, 18, -low + 6, BARK) + rect(w / 2 - 28, low - 4, 18, -low + 6, BARK)
    body += polygon([(-w / 2, low), (-w / 2, top + 80), (0, top), (w / 2, top + 80), (w / 2, low)], CLAY)
    for x in range(int(-w / 2) + 16, int(w / 2), 24):
        body += line(x, low - 4, x, top + 92 - abs(x) * 0.6 + 8, BARK, 2.5)
    body += polygon([(-w / 2 - 12, top + 86), (0, top - 8), (w / 2 + 12, top + 86), (w / 2 - 8, top + 92),
                     (0, top + 14), (-w / 2 + 8, top + 92)], EMBER)
    body += rect(-36, top + 120, 72, 90, BARK) + line(-36, top + 120, 36, top + 210, CLAY, 4)
    body += line(36, top + 120, -36, top + 210, CLAY, 4)
    body += rect(-w / 2, low - 16, w, 16, BARK)
    for i in range(12):
        x = -w / 2 + 11 + i * (w - 22) / 11
        body += polygon([(x - 8, low - 2), (x, low + 18), (x + 8, low - 2)], EMBER, 3)
        body += polygon([(x - 2.5, low + 10), (x, low + 16), (x + 2.5, low + 10)], CREAM, 0)
    write("Hazards", "Barn", (-w / 2 - 16, top - 14, w + 32, -top + 20), body,
          "barn on stilts to slide under: thorns along its low edge; pivot at the ground below its centre")


# ---- pig mud -----------------------------------------------------------------------------------
def pig_mud(frame):
    body = ellipse(0, -4, 86, 16, BARK)
    body += ellipse(-20, -8, 30, 5, CLAY, 0, 0.6) + ellipse(34, -4, 16, 3, CLAY, 0, 0.6)
    for x, r in ((-52, 5), (-36, 3.5), (52, 4.5)):
        body += circle(x, -10, r, CLAY, 2.5)
    # The pig wallowing at the far end: ears, snout and a wink.
    body += ellipse(58, -20, 20, 16, ROSE) + ellipse(72, -18, 8, 7, SKIN, 2.5)
    body += circle(70, -19, 1.6, INK, 0) + circle(74, -19, 1.6, INK, 0)
    body += line(52, -26, 58, -26, INK, 2.5)
    body += polygon([(46, -32), (42, -46), (54, -36)], ROSE, 2.5)
    if frame:
        rise = 26 * frame
        for i, x in enumerate((-60, -36, -12, 12, 36)):
            h = rise + (i % 2) * 10
            body += polygon([(x - 7, -12), (x, -12 - h), (x + 7, -12)], BARK, 3)
            body += circle(x + (i - 2) * 3, -18 - h, 5, BARK, 2.5)
    write("Hazards", "PigMud" if not frame else f"PigMudSplash{frame}", (-96, -100, 196, 124), body,
          "pig mud" + (f", splash {frame}" if frame else "") + ": a springy wallow; pivot at its surface centre")


# ---- caves -------------------------------------------------------------------------------------
def cave_cover():
    body = rect(-96, -4, 192, 26, CLAY)
    for x in (-64, -32, 0, 32, 64):
        body += line(x, -2, x, 20, BARK, 2.5)
    for x in (-80, -48, -16, 16, 48, 80):
        body += circle(x, 4, 2, INK, 0) + circle(x, 14, 2, INK, 0)
    body += f'  <polyline points="{pts([(-20, -2), (-12, 8), (-22, 14), (-14, 22)])}" fill="none" stroke="{INK}" stroke-width="2.5" {LINE}/>\n'
    body += f'  <polyline points="{pts([(40, -2), (46, 10), (38, 20)])}" fill="none" stroke="{INK}" stroke-width="2.5" {LINE}/>\n'
    body += rect(-30, -10, 60, 8, EMBER, 3, 3)
    write("Hazards", "CaveCover", (-100, -14, 200, 40), body,
          "cave cover: cracked planks over a shaft, an ember slam mark; pivot at its top centre")


def cave_rock():
    # Warm earth, not the hero's dark cloth, so that he stands out down here.
    body = rect(0, 0, 128, 128, BARK, 0)
    for cx, cy, rx, ry in ((26, 30, 18, 10), (90, 22, 20, 8), (64, 78, 24, 12), (16, 104, 12, 8), (110, 100, 14, 10)):
        body += ellipse(cx, cy, rx, ry, INK, 0, 0.25)
    body += line(40, 0, 52, 28, CLAY, 2.5) + line(52, 28, 44, 50, CLAY, 2.5) + line(100, 60, 120, 84, CLAY, 2.5)
    body += circle(84, 52, 3, GOLD, 0) + circle(30, 70, 2.5, GOLD, 0)
    write("Hazards", "CaveRock", (0, 0, 128, 128), body,
          "cave rock, repeats every 128 units both ways; pivot bottom-left")


def cave_floor():
    body = rect(0, 0, 128, 72, COAL, 0)
    body += polygon([(0, 2), (18, -3), (40, 1), (64, -4), (88, 0), (110, -3), (128, 2), (128, 14), (0, 14)], MIST, 4)
    for x, y, r in ((24, 34, 9), (70, 46, 12), (108, 30, 7)):
        body += circle(x, y, r, INK, 0, 0.45)
    write("Hazards", "CaveFloor", (0, -8, 128, 80), body,
          "cave floor: a stone ledge, repeats every 128 units; pivot at the left end of its surface")


def cave_exit():
    body = ellipse(0, -2, 56, 12, INK) + ellipse(0, -4, 44, 7, COAL, 0)
    body += rect(-16, -70, 8, 70, BARK, 3) + rect(8, -70, 8, 70, BARK, 3)
    for y in (-58, -40, -22):
        body += rect(-12, y, 24, 6, CLAY, 2.5)
    body += polygon([(-30, -96), (30, -96), (30, -80), (0, -70), (-30, -80)], GOLD)
    body += polygon([(-12, -92), (12, -92), (0, -78)], INK, 0)
    write("Hazards", "CaveExit", (-62, -102, 124, 118), body,
          "cave exit: a hole with a ladder and a gold sign; pivot on the ground at its centre")


thorns()
thorns_low()
thorns_high()
hay_round()
hay_square()
ground_bump()
fence(False)
fence(True)
barn()
for f in (0, 1, 2):
    pig_mud(f)
cave_cover()
cave_rock()
cave_floor()
cave_exit()
