#!/usr/bin/env python3
"""Writes the hero's effect sprites (assets/Resources/Sprites/Effects/...): the "Zal" word burst,
the impact stars behind and in front of a landing blow, the got-hit flash, the ground-slam dust
and the Messiah burst.

Starbursts and ray fans are regular shapes with a little jitter, so they are computed rather than
drawn by hand; a fixed seed keeps the output stable between runs.
"""
import math
import random
from pathlib import Path

INK, COAL, CREAM, MIST, SKIN, ROSE, BARK, CLAY, GOLD, EMBER, LEAF, PINE, SKY, ROYAL = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#F4C39B", "#E58A6E", "#7E4B2B", "#C88A4E",
    "#FFC93C", "#E9472E", "#72C04B", "#2E7D5A", "#8FD8F6", "#3B6FD6")
ROOT = Path(__file__).resolve().parents[2] / "assets/Resources/Sprites/Effects"
LINE = 'stroke-linejoin="round" stroke-linecap="round"'


def svg(vb, body, comment):
    x, y, w, h = vb
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def write(name, text):
    ROOT.mkdir(parents=True, exist_ok=True)
    (ROOT / f"{name}.svg").write_text(text)


def poly(pts):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)


def star(cx, cy, n, r_out, r_in, rot=0.0, jitter=0.0, rng=None, sx=1.0, sy=1.0):
    """Points of an n-pointed star; jitter varies the tip lengths for a hand-cut comic look."""
    pts = []
    for i in range(2 * n):
        a = rot + math.pi * i / n
        r = r_out if i % 2 == 0 else r_in
        if rng is not None and jitter:
            r *= 1 + rng.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * r * sx, cy + math.sin(a) * r * sy))
    return pts


def polygon(pts, fill, width=4.0, stroke=INK):
    s = f' stroke="{stroke}" stroke-width="{width}" {LINE}' if width else ""
    return f'  <polygon points="{poly(pts)}" fill="{fill}"{s}/>\n'


def glow(cx, cy, r, colour=GOLD, opacity=0.35, ry=None):
    if ry is None:
        return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" fill-opacity="{opacity}"/>\n'
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{ry}" fill="{colour}" fill-opacity="{opacity}"/>\n'


def sparkle(cx, cy, r, fill, width=2.5, rot=0.0):
    """A small four-pointed twinkle."""
    return polygon(star(cx, cy, 4, r, r * 0.36, rot=rot), fill, width)


# ---------------------------------------------------------------- impact stars (a blow lands)

def hit_back():
    rng = random.Random(11)
    b = glow(0, 0, 46)
    b += polygon(star(0, 0, 11, 43, 23, rot=-0.2, jitter=0.12, rng=rng), GOLD)
    b += polygon(star(0, 0, 11, 26, 15, rot=0.05, jitter=0.1, rng=rng), CREAM, 2.5)
    return svg((-50, -50, 100, 100), b,
               "impact star behind the blow: a big gold burst around a cream core; centre pivot")


def hit_front():
    b = glow(0, 0, 20, CREAM, 0.5)
    # speed streaks flying out between the points
    for a in (-1.15, -0.35, 0.35, 1.15, 2.4, 3.9):
        c, s = math.cos(a), math.sin(a)
        b += (f'  <path d="M {c * 24:.1f},{s * 24:.1f} L {c * 34:.1f},{s * 34:.1f}" '
              f'stroke="{INK}" stroke-width="3.5" {LINE}/>\n')
    b += polygon(star(0, 0, 4, 30, 8, rot=0.0), CREAM)
    b += polygon(star(0, 0, 4, 15, 5, rot=math.pi / 4), GOLD, 2.5)
    return svg((-36, -36, 72, 72), b,
               "impact twinkle in front of the fist: a sharp cream four-point star with speed streaks; centre pivot")


# ---------------------------------------------------------------- the hero is hit

def got_hit():
    rng = random.Random(5)
    b = glow(0, 0, 44, EMBER, 0.3)
    b += polygon(star(0, 0, 9, 37, 19, rot=0.3, jitter=0.2, rng=rng), EMBER)
    b += polygon(star(0, 0, 9, 21, 11, rot=0.6, jitter=0.16, rng=rng), GOLD, 2.5)
    b += f'  <circle cx="0" cy="0" r="5" fill="{CREAM}" stroke="{INK}" stroke-width="2.5"/>\n'
    # dizzy stars thrown off the hit
    for x, y, r, col, rot in ((-34, -32, 10, GOLD, 0.2), (36, -26, 8, CREAM, -0.3),
                              (32, 34, 7, GOLD, 0.5), (-37, 26, 6.5, CREAM, 0.0)):
        b += polygon(star(x, y, 5, r, r * 0.45, rot=rot - math.pi / 2), col, 2.5)
    return svg((-47, -47, 94, 94), b,
               "got-hit flash: a red-orange burst with a hot core and small stars flying off; centre pivot")


# ---------------------------------------------------------------- ground slam dust

def slam_dust():
    # The template is created 10 units above the hero's feet, so the ground is at y = +10.
    ground = 10
    # billows grow toward both sides, where the cloud rolls out, then thin away
    puffs = []
    for side in (-1, 1):
        for dx, r in ((20, 20), (46, 25), (78, 28), (108, 21), (128, 12)):
            puffs.append((side * dx, ground - r * 0.85, r))
    puffs.append((0, ground - 22, 18))
    base = (-132, ground - 14, 264, 16)  # flat foot of the cloud, resting on the ground
    b = glow(0, ground, 138, MIST, 0.35, ry=10)
    # outline as the union of the shapes: ink shapes one stroke wider, then the fills over them
    bx, by, bw, bh = base
    b += f'  <rect x="{bx - 2}" y="{by - 2}" width="{bw + 4}" height="{bh + 4}" rx="{(bh + 4) / 2}" fill="{INK}"/>\n'
    for cx, cy, r in puffs:
        b += f'  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r + 2:.1f}" fill="{INK}"/>\n'
    b += f'  <rect x="{bx + 2}" y="{by + 2}" width="{bw - 4}" height="{bh - 4}" rx="{(bh - 4) / 2}" fill="{MIST}"/>\n'
    for cx, cy, r in puffs:
        b += f'  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r - 2:.1f}" fill="{MIST}"/>\n'
    for cx, cy, r in puffs:  # cream tops, the shade stays along the bottom
        b += (f'  <circle cx="{cx + r * 0.1:.1f}" cy="{cy - r * 0.2:.1f}" r="{r * 0.72:.1f}" '
              f'fill="{CREAM}"/>\n')
    for side in (-1, 1):
        # soil thrown out sideways
        for dx, dy, r in ((134, -22, 5), (122, -40, 4), (100, -52, 3.5)):
            b += (f'  <circle cx="{side * dx}" cy="{dy}" r="{r}" fill="{CLAY}" '
                  f'stroke="{INK}" stroke-width="2.5"/>\n')
        # speed lines along the ground, pointing the way the cloud rolls
        for x0, x1, y in ((142, 156, ground - 4), (138, 150, ground - 16)):
            b += (f'  <path d="M {side * x0},{y} L {side * x1},{y}" stroke="{INK}" '
                  f'stroke-width="3" {LINE}/>\n')
    return svg((-160, -60, 320, 74), b,
               "ground-slam dust: cloud billows rolling out both ways along the ground (ground at y = 10); "
               "pivot 10 units above the ground, under the hero")


# ---------------------------------------------------------------- Messiah mode begins

def messiah_burst():
    # The template is created at the hero's feet level; the burst centres on the rider, 80 up.
    cy = -80
    n = 16
    b = glow(0, cy, 160, GOLD, 0.25)
    b += glow(0, cy, 110, GOLD, 0.3)
    # a ring of rays, hollow in the middle so the rider shows through
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        long = i % 2 == 0
        r0, r1, half = (66, 156, 0.17) if long else (70, 124, 0.14)
        tip = (math.cos(a) * r1, cy + math.sin(a) * r1)
        base_l = (math.cos(a - half) * r0, cy + math.sin(a - half) * r0)
        base_r = (math.cos(a + half) * r0, cy + math.sin(a + half) * r0)
        b += polygon([base_l, tip, base_r], GOLD if long else CREAM)
    b += (f'  <circle cx="0" cy="{cy}" r="62" fill="none" stroke="{INK}" stroke-width="10"/>\n'
          f'  <circle cx="0" cy="{cy}" r="62" fill="none" stroke="{GOLD}" stroke-width="5"/>\n')
    for x, y, r in ((-118, cy - 96, 12), (124, cy - 78, 10), (-132, cy + 74, 9), (110, cy + 104, 12),
                    (0, cy - 160, 9)):
        b += sparkle(x, y, r, CREAM)
    return svg((-172, -252, 344, 344), b,
               "Messiah burst: gold and cream rays round a gold ring, hollow so the rider shows; "
               "pivot at the hero's feet level, the burst centred 80 units above it")


# ---------------------------------------------------------------- Zal word burst

def letters():
    """Blocky comic letters Z, A, L and "!" as outline polygons (about 44 high, baseline y = 22)."""
    t, h = -22, 22
    z = [(-60, t), (-26, t), (-26, t + 10), (-46, h - 10), (-24, h - 10), (-24, h),
         (-62, h), (-62, h - 10), (-42, t + 10), (-60, t + 10)]
    a = [(-20, h), (-7, t), (7, t), (20, h), (8, h), (5, h - 9), (-5, h - 9), (-8, h)]
    a_hole = [(-3, h - 18), (3, h - 18), (0, t + 12)]
    el = [(24, t), (36, t), (36, h - 11), (54, h - 11), (54, h), (24, h)]
    bang = [(60, t), (72, t), (69, h - 14), (63, h - 14)]
    return z, a, a_hole, el, bang


def zal():
    rng = random.Random(23)
    b = glow(0, 0, 112, GOLD, 0.3, ry=68)
    b += polygon(star(0, 0, 18, 98, 70, rot=0.1, jitter=0.1, rng=rng, sx=1.0, sy=0.62), EMBER)
    b += polygon(star(0, 0, 18, 86, 68, rot=0.25, jitter=0.06, rng=rng, sx=1.0, sy=0.58), GOLD, 3)
    z, a, a_hole, el, bang = letters()
    g = ""
    # drop shadow in ink, then the cream letters over it
    for pts in (z, a, el, bang):
        g += polygon([(x + 4, y + 4) for x, y in pts], INK, 4)
    g += f'  <circle cx="70" cy="18" r="7" fill="{INK}"/>\n'
    for pts in (z, el, bang):
        g += polygon(pts, CREAM)
    ad = ("M " + " L ".join(f"{x},{y}" for x, y in a) + " Z M "
          + " L ".join(f"{x},{y}" for x, y in a_hole) + " Z")
    g += (f'  <path d="{ad}" fill="{CREAM}" fill-rule="evenodd" stroke="{INK}" stroke-width="4" {LINE}/>\n')
    g += f'  <circle cx="66" cy="15" r="6" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>\n'
    b += f'  <g transform="rotate(-6) skewX(-8)">\n{g}  </g>\n'
    return svg((-112, -68, 224, 136), b,
               "Zal: a comic word burst, the letters ZAL! on a jagged ember and gold burst; centre pivot")


def main():
    write("HitBack", hit_back())
    write("HitFront", hit_front())
    write("GotHit", got_hit())
    write("SlamDust", slam_dust())
    write("MessiahBurst", messiah_burst())
    write("Zal", zal())


if __name__ == "__main__":
    main()
