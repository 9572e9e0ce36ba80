#!/usr/bin/env python3
"""Writes the world art: ground and platform tiles, the step, pit edges, the book and challah
pickups, the time machine and the four parallax layers (assets/sprites/...).

Tiles and layers must repeat seamlessly, so their wavy edges are sums of sines whose periods
divide the tile width; that is why they are generated rather than drawn by hand.
"""
import math
import random
from pathlib import Path

INK, COAL, CREAM, MIST, SKIN, ROSE, BARK, CLAY, GOLD, EMBER, LEAF, PINE, SKY, ROYAL = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#F4C39B", "#E58A6E", "#7E4B2B", "#C88A4E",
    "#FFC93C", "#E9472E", "#72C04B", "#2E7D5A", "#8FD8F6", "#3B6FD6")
HAZE_PEAK, HAZE_FAR, HAZE_TOWN, HAZE_MID, HAZE_GRASS, HAZE_WOOD = (
    "#A5D3ED", "#6DB8BF", "#77A4BF", "#55A198", "#7ECA8F", "#667F97")
ROOT = Path(__file__).resolve().parents[2] / "assets/Resources/Sprites"


def svg(vb, body, comment):
    x, y, w, h = vb
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def write(rel, text):
    p = ROOT / rel
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(text)


def wave(width, base, terms, step=8):
    """Points of a seamless curve: y = base + sum(a * sin(2 pi k x / width + phase))."""
    pts = []
    for i in range(0, width + 1, step):
        y = base + sum(a * math.sin(2 * math.pi * k * i / width + ph) for a, k, ph in terms)
        pts.append((i, y))
    return pts


def poly(pts):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)


def path_from(pts, close_to=None):
    d = "M " + " L ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    if close_to is not None:
        d += f" L {pts[-1][0]:.1f},{close_to} L {pts[0][0]:.1f},{close_to} Z"
    return d


# ---------------------------------------------------------------- ground tiles (128 wide)

def grass_edge(width=128):
    return wave(width, 2, [(2.2, 4, 0.3), (1.2, 8, 1.1)], step=4)


def soil_details(rng, width, top=18, bottom=124, n=7):
    out = []
    for _ in range(n):
        x, y = rng.uniform(10, width - 10), rng.uniform(top + 14, bottom - 10)
        r = rng.uniform(3, 7)
        col = rng.choice([BARK, MIST, BARK])
        out.append(f'  <ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r * 1.4:.1f}" ry="{r:.1f}" fill="{col}" '
                   f'fill-opacity="{0.55 if col == BARK else 0.8}"/>\n')
    return "".join(out)


def ground_tile():
    rng = random.Random(4)
    top = grass_edge()
    shade = wave(128, 16, [(3, 4, 1.9), (1.5, 8, 0.2)], step=4)
    b = f'  <path d="{path_from(top, 128)}" fill="{CLAY}"/>\n'
    b += f'  <rect x="0" y="96" width="128" height="32" fill="{BARK}" fill-opacity="0.35"/>\n'
    b += soil_details(rng, 128)
    # grass band: from the surface edge down to a wavy lower edge
    band = top + [(x, y) for x, y in reversed(shade)]
    b += f'  <path d="{path_from(band)} Z" fill="{LEAF}"/>\n'
    b += f'  <path d="{path_from(shade)}" fill="none" stroke="{PINE}" stroke-width="4"/>\n'
    for x in (12, 44, 76, 108):
        b += f'  <path d="M {x},6 L {x + 3},10 M {x + 14},7 L {x + 16},11" stroke="{PINE}" stroke-width="2.5" stroke-linecap="round"/>\n'
    b += f'  <path d="{path_from(top)}" fill="none" stroke="{INK}" stroke-width="4"/>\n'
    return b, top, shade


def edge_tile(mirror):
    """Ground ending at a pit on the right (mirror=False) or on the left (mirror=True)."""
    rng = random.Random(7)
    t = grass_edge()
    tt = [(x, y) for x, y in t if x <= 100]
    shade = [(x, y) for x, y in wave(128, 16, [(3, 4, 1.9), (1.5, 8, 0.2)], step=4) if x <= 104]
    out = f'  <path d="M {poly(tt).split()[0]} L {" L ".join(poly(tt).split()[1:])} C 106,2 112,6 114,14 L 108,28 L 114,44 L 106,60 L 112,78 L 104,96 L 110,112 L 104,128 L 0,128 Z" fill="{CLAY}"/>\n'
    out += f'  <path d="M 0,96 L 106,96 L 110,112 L 104,128 L 0,128 Z" fill="{BARK}" fill-opacity="0.35"/>\n'
    out += soil_details(rng, 96)
    out += f'  <path d="M 108,28 L 114,44 L 106,60 L 112,78 L 104,96 L 110,112 L 104,128 L 96,128 L 100,108 L 96,92 L 102,74 L 98,58 L 104,40 Z" fill="{BARK}" fill-opacity="0.6"/>\n'
    band = tt + [(104, 4), (108, 14)] + [(x, y) for x, y in reversed(shade) if x <= 100]
    out += f'  <path d="{path_from(band)} Z" fill="{LEAF}"/>\n'
    out += f'  <path d="M {poly(shade[:-1]).replace(" ", " L ")} L 108,16" fill="none" stroke="{PINE}" stroke-width="4"/>\n'
    out += (f'  <path d="M {" L ".join(poly(tt).split())} C 106,2 112,6 114,14 L 108,28 L 114,44 L 106,60 L 112,78 L 104,96 L 110,112 L 104,128" '
            f'fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')
    for x, y in ((112, 22), (108, 52), (110, 86)):
        out += f'  <path d="M {x},{y} L {x + 6},{y + 4}" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>\n'
    if mirror:
        out = f'  <g transform="translate(128,0) scale(-1,1)">\n{out}  </g>\n'
    return svg((0, -12, 128, 140), out,
               f"ground end at a pit on the {'left' if mirror else 'right'}; surface at y = 0; "
               f"the soil breaks off in a jagged edge")


def platform(kind):
    """Wooden plank platform, 64 wide pieces: left cap, middle, right cap. Surface at y = 0."""
    w = 64
    b = ""
    x0 = 6 if kind == "left" else 0
    x1 = w - 6 if kind == "right" else w
    b += f'  <path d="M {x0},0 L {x1},0 L {x1},22 L {x0},22 Z" fill="{CLAY}"/>\n'
    b += f'  <path d="M {x0},12 L {x1},12" stroke="{BARK}" stroke-width="2.5"/>\n'
    for gx in (14, 40):
        b += f'  <path d="M {gx},4 C {gx + 6},6 {gx + 12},5 {gx + 16},7 M {gx - 4},17 C {gx + 4},15 {gx + 8},18 {gx + 14},17" fill="none" stroke="{BARK}" stroke-width="1.8" stroke-linecap="round" stroke-opacity="0.7"/>\n'
    for nx in ((10, 54) if kind == "mid" else (32,)):
        b += f'  <circle cx="{nx}" cy="6" r="1.8" fill="{INK}"/>\n  <circle cx="{nx}" cy="17" r="1.8" fill="{INK}"/>\n'
    b += f'  <path d="M {x0},-1 L {x1},-1" stroke="{LEAF}" stroke-width="3"/>\n'
    # outline: top and bottom everywhere; rounded cap on the ends
    if kind == "left":
        b += f'  <path d="M {w},0 L 12,0 C 4,0 2,4 2,11 C 2,18 4,22 12,22 L {w},22" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
        b = b.replace(f'M {x0},0 L {x1},0 L {x1},22 L {x0},22 Z', f'M 12,0 L {w},0 L {w},22 L 12,22 C 4,22 2,18 2,11 C 2,4 4,0 12,0 Z')
    elif kind == "right":
        b += f'  <path d="M 0,0 L {w - 12},0 C {w - 4},0 {w - 2},4 {w - 2},11 C {w - 2},18 {w - 4},22 {w - 12},22 L 0,22" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
        b = b.replace(f'M {x0},0 L {x1},0 L {x1},22 L {x0},22 Z', f'M 0,0 L {w - 12},0 C {w - 4},0 {w - 2},4 {w - 2},11 C {w - 2},18 {w - 4},22 {w - 12},22 L 0,22 Z')
    else:
        b += f'  <path d="M 0,0 L {w},0 M 0,22 L {w},22" stroke="{INK}" stroke-width="4"/>\n'
    return svg((0, -4, w, 30), b, f"wooden platform, {kind} piece (64 wide), walking surface at y = 0")


def step():
    """A stone step 128 wide and 48 high; its top surface is at y = 0, its foot at y = 48."""
    b = f'  <rect x="4" y="0" width="120" height="50" rx="6" fill="{MIST}"/>\n'
    for y, xs in ((16, (36, 84)), (33, (16, 62, 104))):
        b += f'  <path d="M 4,{y} L 124,{y}" stroke="{INK}" stroke-width="2.5" stroke-opacity="0.5"/>\n'
        for x in xs:
            yy = y - 16 if y == 16 else y - 17
            b += f'  <path d="M {x},{yy + 1} L {x},{y}" stroke="{INK}" stroke-width="2.5" stroke-opacity="0.5"/>\n'
    b += f'  <path d="M 8,40 L 120,40 L 120,48 L 8,48 Z" fill="{COAL}" fill-opacity="0.2"/>\n'
    b += f'  <rect x="4" y="0" width="120" height="50" rx="6" fill="none" stroke="{INK}" stroke-width="4"/>\n'
    b += (f'  <path d="M 2,2 C 10,-6 18,-2 24,-6 C 32,-2 40,-7 50,-3 C 60,-6 70,-2 80,-6 C 90,-3 100,-7 110,-3 C 116,-6 124,-4 126,2 '
          f'L 126,6 C 110,9 20,9 2,6 Z" fill="{LEAF}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')
    return svg((0, -10, 128, 64), b, "stone step: top surface at y = 0, it stands on the ground at y = 50")


# ---------------------------------------------------------------- pickups (64 x 64, centre pivot)

def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        a = rot + i * math.pi / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def book():
    b = f'  <circle cx="0" cy="0" r="30" fill="{GOLD}" fill-opacity="0.35"/>\n'
    b += f'  <circle cx="0" cy="0" r="22" fill="{GOLD}" fill-opacity="0.35"/>\n'
    b += f'  <path d="M -16,-16 L 14,-19 L 18,16 L -12,20 Z" fill="{CREAM}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
    b += f'  <path d="M -12,17 L 16,13 M -13,13 L 15,9.5" stroke="{MIST}" stroke-width="2"/>\n'
    b += f'  <path d="M -20,-20 L 11,-24 L 15,12 L -16,16 Z" fill="{ROYAL}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
    b += f'  <path d="M -14,-20.5 L -10,15" stroke="{INK}" stroke-width="2.5"/>\n'
    b += f'  <polygon points="{star_points(1.5, -4.5, 8.5, 4.5, 6)}" fill="{GOLD}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>\n'
    b += f'  <path d="M -17,-16 L -16.5,-10" stroke="{CREAM}" stroke-width="2.5" stroke-opacity="0.6" stroke-linecap="round"/>\n'
    return svg((-32, -32, 64, 64), b, "book pickup (the game's currency): a blue book in a gold glow; centre pivot")


def hala():
    b = f'  <circle cx="0" cy="0" r="30" fill="{GOLD}" fill-opacity="0.35"/>\n'
    b += f'  <ellipse cx="0" cy="6" rx="27" ry="13" fill="{CLAY}" stroke="{INK}" stroke-width="4"/>\n'
    for cx, cy, rx, ry in ((-19, 3, 7, 8), (-7, -2, 9, 10), (7, -2, 9, 10), (19, 3, 7, 8)):
        b += f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n'
        b += f'  <path d="M {cx - rx * 0.5:.1f},{cy - ry * 0.5:.1f} L {cx - rx * 0.2:.1f},{cy - ry * 0.65:.1f}" stroke="{CREAM}" stroke-width="2.5" stroke-linecap="round"/>\n'
    b += f'  <path d="M -12,8 C -8,11 -4,11 0,8 C 4,11 8,11 12,8" fill="none" stroke="{BARK}" stroke-width="2" stroke-linecap="round"/>\n'
    for x, y in ((-10, -8), (-3, -6), (5, -9), (12, -5), (0, 1)):
        b += f'  <ellipse cx="{x}" cy="{y}" rx="1.4" ry="0.8" fill="{CREAM}"/>\n'
    return svg((-32, -32, 64, 64), b, "challah pickup: a braided golden loaf in a gold glow; centre pivot")


# ---------------------------------------------------------------- time machine

def time_machine():
    b = ""
    b += f'  <ellipse cx="0" cy="-2" rx="120" ry="8" fill="{INK}" fill-opacity="0.25"/>\n'
    # pipes behind
    for s in (-1, 1):
        x = 96 * s
        b += f'  <path d="M {70 * s},-60 C {x},-60 {x},-80 {x},-120 L {x},-250" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>\n'
        b += f'  <path d="M {70 * s},-60 C {x},-60 {x},-80 {x},-120 L {x},-250" fill="none" stroke="{GOLD}" stroke-width="7" stroke-linecap="round"/>\n'
        b += f'  <circle cx="{x}" cy="-256" r="12" fill="{SKY}" stroke="{INK}" stroke-width="4"/>\n'
        b += f'  <circle cx="{x - 3}" cy="-259" r="4" fill="{CREAM}"/>\n'
    # cabinet
    b += f'  <path d="M -74,0 L -74,-220 C -74,-232 -66,-238 -54,-238 L 54,-238 C 66,-238 74,-232 74,-220 L 74,0 Z" fill="{ROYAL}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n'
    b += f'  <rect x="-84" y="-14" width="168" height="14" rx="4" fill="{BARK}" stroke="{INK}" stroke-width="4"/>\n'
    b += f'  <path d="M -64,-224 L -64,-20 M 64,-224 L 64,-20" stroke="{GOLD}" stroke-width="4"/>\n'
    # doorway (dark, swirling) — the door part covers it when closed
    b += f'  <rect x="-46" y="-196" width="92" height="182" rx="10" fill="{INK}"/>\n'
    b += f'  <path d="M 0,-110 C 20,-110 24,-140 0,-142 C -30,-142 -32,-96 0,-92 C 40,-90 42,-150 0,-158 C -48,-160 -52,-80 0,-74" fill="none" stroke="{ROYAL}" stroke-width="5" stroke-linecap="round"/>\n'
    b += f'  <path d="M 0,-110 C 20,-110 24,-140 0,-142 C -30,-142 -32,-96 0,-92" fill="none" stroke="{GOLD}" stroke-width="3" stroke-linecap="round"/>\n'
    b += f'  <rect x="-46" y="-196" width="92" height="182" rx="10" fill="none" stroke="{GOLD}" stroke-width="4"/>\n'
    # crown with the clock
    b += f'  <path d="M -60,-236 C -60,-290 60,-290 60,-236 Z" fill="{ROYAL}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n'
    b += f'  <circle cx="0" cy="-262" r="34" fill="{CREAM}" stroke="{INK}" stroke-width="5"/>\n'
    b += f'  <circle cx="0" cy="-262" r="27" fill="none" stroke="{GOLD}" stroke-width="3"/>\n'
    for i in range(12):
        a = i * math.pi / 6
        r0, r1 = (20, 25) if i % 3 else (17, 25)
        b += f'  <path d="M {r0 * math.sin(a):.1f},{-262 - r0 * math.cos(a):.1f} L {r1 * math.sin(a):.1f},{-262 - r1 * math.cos(a):.1f}" stroke="{INK}" stroke-width="{3 if i % 3 == 0 else 2}" stroke-linecap="round"/>\n'
    b += f'  <path d="M 0,-262 L 0,-280 M 0,-262 L 12,-256" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>\n'
    b += f'  <circle cx="0" cy="-262" r="3.5" fill="{EMBER}" stroke="{INK}" stroke-width="2"/>\n'
    b += f'  <polygon points="{star_points(0, -306, 14, 6)}" fill="{GOLD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
    b += f'  <path d="M 0,-292 L 0,-286" stroke="{INK}" stroke-width="4"/>\n'
    # side dials and lamps
    for s in (-1, 1):
        b += f'  <circle cx="{60 * s}" cy="-30" r="7" fill="{EMBER if s < 0 else LEAF}" stroke="{INK}" stroke-width="3"/>\n'
    b += f'  <path d="M -50,-226 C -30,-232 30,-232 50,-226" fill="none" stroke="{CREAM}" stroke-width="4" stroke-opacity="0.4" stroke-linecap="round"/>\n'
    return svg((-130, -324, 260, 324), b, "time machine at the level's end: bottom-centre pivot on the ground; "
               "the open doorway is covered by TimeMachineDoor when it closes")


def time_machine_door():
    # pivot at the hinge: the doorway's left edge (-46, -14) in the machine's frame
    b = f'  <rect x="0" y="-182" width="92" height="182" rx="10" fill="{ROYAL}" stroke="{INK}" stroke-width="5"/>\n'
    b += f'  <rect x="12" y="-168" width="68" height="70" rx="6" fill="{SKY}" stroke="{INK}" stroke-width="4"/>\n'
    b += f'  <path d="M 20,-112 L 44,-160 M 36,-108 L 56,-150" stroke="{CREAM}" stroke-width="5" stroke-opacity="0.7" stroke-linecap="round"/>\n'
    b += f'  <rect x="12" y="-84" width="68" height="70" rx="6" fill="none" stroke="{GOLD}" stroke-width="4"/>\n'
    b += f'  <circle cx="78" cy="-92" r="6" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n'
    return svg((-4, -186, 100, 190), b, "time machine door: pivot at its hinge (left, bottom); place at (-46, -14) "
               "on the machine; closing scales x from 0 to 1")


def time_machine_effect(frame):
    rng = random.Random(10 + frame)
    b = ""
    rot = frame * math.pi / 6
    for i in range(10):
        a = rot + i * 2 * math.pi / 10
        r = 40 + 30 * ((i + frame) % 3)
        x, y = r * math.cos(a), -100 + r * 0.9 * math.sin(a)
        size = rng.uniform(6, 12)
        col = GOLD if i % 2 else CREAM
        b += f'  <polygon points="{star_points(x, y, size, size * 0.4, 4, a)}" fill="{col}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>\n'
    b = f'  <ellipse cx="0" cy="-100" rx="{70 + 8 * frame}" ry="{90 + 8 * frame}" fill="{GOLD}" fill-opacity="{0.35 - 0.08 * frame:.2f}"/>\n' + b
    return svg((-130, -220, 260, 220), b, f"time machine effect, frame {frame + 1} of 3 (sparkles spiralling out); "
               "bottom-centre pivot, same frame as the machine")


# ---------------------------------------------------------------- parallax layers (1024 wide)

W = 1024


def layer_sky():
    h = 720
    b = ('  <defs>\n'
         f'    <linearGradient id="sky" x1="0" y1="-720" x2="0" y2="0" gradientUnits="userSpaceOnUse">\n'
         f'      <stop offset="0" stop-color="{SKY}"/>\n'
         f'      <stop offset="1" stop-color="{CREAM}"/>\n'
         '    </linearGradient>\n  </defs>\n')
    b += f'  <rect x="0" y="-720" width="{W}" height="{h}" fill="url(#sky)"/>\n'
    b += f'  <circle cx="780" cy="-560" r="90" fill="{GOLD}" fill-opacity="0.2"/>\n'
    b += f'  <circle cx="780" cy="-560" r="62" fill="{GOLD}" fill-opacity="0.35"/>\n'
    b += f'  <circle cx="780" cy="-560" r="44" fill="{GOLD}"/>\n'

    def cloud(x, y, s):
        parts = [(0, 0, 40), (36, -14, 34), (70, 0, 36), (30, 8, 36)]
        out = f'  <ellipse cx="{x + 36 * s:.1f}" cy="{y + 20 * s:.1f}" rx="{78 * s:.1f}" ry="{14 * s:.1f}" fill="{MIST}"/>\n'
        for dx, dy, r in parts:
            out += f'  <circle cx="{x + dx * s:.1f}" cy="{y + dy * s:.1f}" r="{r * s:.1f}" fill="{CREAM}"/>\n'
        out += f'  <rect x="{x - 40 * s:.1f}" y="{y + 4 * s:.1f}" width="{150 * s:.1f}" height="{30 * s:.1f}" rx="{15 * s:.1f}" fill="{CREAM}"/>\n'
        return out
    for x, y, s in ((120, -520, 1.0), (450, -610, 0.7), (620, -430, 0.85), (980, -560, 0.9), (300, -380, 0.55)):
        b += cloud(x, y, s)
        if x + 130 * s > W:
            b += cloud(x - W, y, s)
    return svg((0, -h, W, h), b, "sky layer (farthest): gradient, sun and clouds; repeats every 1024")


def houses(rng, y0, x_from, x_to, fill, roof):
    out = ""
    x = x_from
    while x < x_to:
        w = rng.randint(34, 56)
        h = rng.randint(22, 34)
        kind = rng.random()
        out += f'  <rect x="{x}" y="{y0 - h}" width="{w}" height="{h + 30}" fill="{fill}"/>\n'
        out += f'  <polygon points="{x - 5},{y0 - h} {x + w / 2:.0f},{y0 - h - w * 0.55:.0f} {x + w + 5},{y0 - h}" fill="{roof}"/>\n'
        if kind < 0.5:
            out += f'  <rect x="{x + w * 0.7:.0f}" y="{y0 - h - w * 0.5:.0f}" width="6" height="{w * 0.3:.0f}" fill="{roof}"/>\n'
        out += f'  <rect x="{x + w * 0.3:.0f}" y="{y0 - h * 0.7:.0f}" width="7" height="7" fill="{GOLD}" fill-opacity="0.5"/>\n'
        x += w + rng.randint(6, 40)
    return out


def layer_far():
    h = 380
    rng = random.Random(3)
    peaks = wave(W, -250, [(40, 1, 0.4), (28, 3, 1.3), (14, 7, 2.2)])
    hills = wave(W, -150, [(22, 2, 2.0), (14, 5, 0.3), (6, 9, 1.0)])
    b = f'  <path d="{path_from(peaks, 0)}" fill="{HAZE_PEAK}"/>\n'
    # snowy caps: small lighter tips on the high points
    b += f'  <path d="{path_from(hills, 0)}" fill="{HAZE_FAR}"/>\n'
    town_y = -118
    b += houses(rng, town_y, 120, 420, HAZE_TOWN, HAZE_TOWN)
    # wooden synagogue with a tiered roof
    sx = 470
    b += f'  <rect x="{sx}" y="{town_y - 60}" width="110" height="90" fill="{HAZE_TOWN}"/>\n'
    b += f'  <polygon points="{sx - 14},{town_y - 60} {sx + 55},{town_y - 100} {sx + 124},{town_y - 60}" fill="{HAZE_TOWN}"/>\n'
    b += f'  <rect x="{sx + 25}" y="{town_y - 124}" width="60" height="30" fill="{HAZE_TOWN}"/>\n'
    b += f'  <polygon points="{sx + 15},{town_y - 122} {sx + 55},{town_y - 150} {sx + 95},{town_y - 122}" fill="{HAZE_TOWN}"/>\n'
    b += f'  <rect x="{sx + 50}" y="{town_y - 176}" width="10" height="28" fill="{HAZE_TOWN}"/>\n'
    for wx in (sx + 18, sx + 48, sx + 78):
        b += f'  <rect x="{wx}" y="{town_y - 44}" width="12" height="18" rx="6" fill="{GOLD}" fill-opacity="0.5"/>\n'
    b += houses(rng, town_y, 610, 830, HAZE_TOWN, HAZE_TOWN)
    # windmill
    mx, my = 900, town_y - 4
    b += f'  <polygon points="{mx - 16},{my} {mx - 9},{my - 60} {mx + 9},{my - 60} {mx + 16},{my}" fill="{HAZE_TOWN}"/>\n'
    for a in (20, 110, 200, 290):
        r = math.radians(a)
        b += f'  <path d="M {mx},{my - 60} L {mx + 46 * math.cos(r):.1f},{my - 60 + 46 * math.sin(r):.1f}" stroke="{HAZE_TOWN}" stroke-width="8" stroke-linecap="round"/>\n'
    front = wave(W, -100, [(8, 3, 0.9), (5, 8, 2.4)])
    b += f'  <path d="{path_from(front, 0)}" fill="{HAZE_FAR}"/>\n'
    return svg((0, -h, W, h), b, "far layer: misty mountains, hills and a shtetl silhouette with its wooden "
               "synagogue and a windmill; repeats every 1024")


def tree_round(x, y, r, leaf, trunk):
    return (f'  <rect x="{x - r * 0.12:.1f}" y="{y - r * 0.6:.1f}" width="{r * 0.24:.1f}" height="{r * 0.7:.1f}" fill="{trunk}"/>\n'
            f'  <circle cx="{x:.1f}" cy="{y - r * 1.2:.1f}" r="{r:.1f}" fill="{leaf}"/>\n'
            f'  <circle cx="{x - r * 0.6:.1f}" cy="{y - r * 0.8:.1f}" r="{r * 0.65:.1f}" fill="{leaf}"/>\n'
            f'  <circle cx="{x + r * 0.6:.1f}" cy="{y - r * 0.85:.1f}" r="{r * 0.7:.1f}" fill="{leaf}"/>\n')


def layer_mid():
    h = 300
    rng = random.Random(5)
    hills = wave(W, -130, [(26, 1, 1.0), (18, 3, 2.6), (8, 6, 0.5)])
    b = f'  <path d="{path_from(hills, 0)}" fill="{HAZE_GRASS}"/>\n'
    xs = [40, 130, 190, 330, 420, 470, 610, 700, 860, 940]
    for x in xs:
        yy = dict(hills).get(x - x % 8, -130) + 10
        r = rng.uniform(22, 34)
        b += tree_round(x, yy, r, HAZE_MID, HAZE_WOOD)
    # a barn
    b += f'  <rect x="520" y="-150" width="70" height="60" fill="{HAZE_WOOD}"/>\n'
    b += f'  <polygon points="512,-150 555,-186 598,-150" fill="{HAZE_WOOD}"/>\n'
    front = wave(W, -70, [(10, 2, 0.2), (6, 5, 1.7)])
    b += f'  <path d="{path_from(front, 0)}" fill="{HAZE_MID}"/>\n'
    return svg((0, -h, W, h), b, "middle layer: meadow hills with round trees and a barn; repeats every 1024")


def layer_near():
    h = 300  # the tallest birch's crown reaches y -296
    rng = random.Random(8)
    b = ""
    ground = wave(W, -40, [(6, 2, 0.5), (3, 7, 1.2)])
    # birches
    for x, hh in ((90, 210), (560, 240), (820, 190)):
        b += f'  <rect x="{x - 7}" y="{-hh}" width="14" height="{hh}" fill="{CREAM}" stroke="{INK}" stroke-width="3"/>\n'
        for i in range(5):
            yy = -hh + 30 + i * hh / 6
            b += f'  <path d="M {x - 7},{yy:.0f} L {x - 1},{yy + 3:.0f}" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>\n'
        for cx, cy, r in ((0, -hh - 10, 44), (-34, -hh + 20, 34), (34, -hh + 18, 36), (0, -hh + 30, 30)):
            b += f'  <circle cx="{x + cx}" cy="{cy}" r="{r}" fill="{LEAF}" stroke="{INK}" stroke-width="3"/>\n'
        b += f'  <circle cx="{x - 12}" cy="{-hh - 22}" r="12" fill="{CREAM}" fill-opacity="0.25"/>\n'
    # fence: posts and two rails, continuous across the seam
    for y in (-92, -62):
        b += f'  <rect x="-4" y="{y}" width="{W + 8}" height="9" fill="{CLAY}" stroke="{INK}" stroke-width="3"/>\n'
    for x in range(16, W, 64):
        b += f'  <path d="M {x - 7},-40 L {x - 7},-104 L {x},-112 L {x + 7},-104 L {x + 7},-40 Z" fill="{CLAY}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>\n'
    # bushes along the bottom
    for x in (200, 380, 700, 980, 980 - W):
        for dx, r in ((-30, 26), (0, 36), (32, 28)):
            b += f'  <circle cx="{x + dx}" cy="-36" r="{r}" fill="{PINE}" stroke="{INK}" stroke-width="3"/>\n'
        b += f'  <circle cx="{x - 6}" cy="-52" r="9" fill="{LEAF}" fill-opacity="0.6"/>\n'
    b += f'  <path d="{path_from(ground, 0)}" fill="{LEAF}"/>\n'
    b += f'  <path d="{path_from(ground)}" fill="none" stroke="{INK}" stroke-width="3"/>\n'
    for x in range(30, W, 90):
        b += f'  <circle cx="{x}" cy="-20" r="4" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>\n'
        b += f'  <circle cx="{x + 40}" cy="-14" r="3.5" fill="{CREAM}" stroke="{INK}" stroke-width="2"/>\n'
    return svg((0, -h, W, h), b, "near layer: birches, a wooden fence and bushes with flowers; repeats every 1024")


def main():
    b, _, _ = ground_tile()
    write("World/Ground.svg", svg((0, -12, 128, 140), b, "ground tile: walking surface at y = 0, repeats every 128 units"))
    write("World/GroundEndRight.svg", edge_tile(False))
    write("World/GroundEndLeft.svg", edge_tile(True))
    for k in ("left", "mid", "right"):
        write(f"World/Platform{k.capitalize()}.svg", platform(k))
    write("World/Step.svg", step())
    write("Book.svg", book())
    write("Hala.svg", hala())
    write("World/TimeMachine.svg", time_machine())
    write("World/TimeMachineDoor.svg", time_machine_door())
    for f in range(3):
        write(f"World/TimeMachineEffect{f + 1}.svg", time_machine_effect(f))
    write("Background/Sky.svg", layer_sky())
    write("Background/Far.svg", layer_far())
    write("Background/Mid.svg", layer_mid())
    write("Background/Near.svg", layer_near())


if __name__ == "__main__":
    main()
