#!/usr/bin/env python3
"""Writes the boxes, pickups and power-up sprites (assets/Resources/Sprites/Collect/...): the air
and ground boxes, the bomb, the Angel of Books, Hand of God and Messiah pickups, the Holy Torah,
the Magen David star, the tefillin, the hand's grab frames, the angel's wing frames, and their
bursts (box splinters, pickup sparkle, Torah light, bomb blast).

Pickups that are good sit in a gold glow on a round cream-and-gold medallion, so they read as
"take me" at phone size; the bomb alone is coal and ember. Regular shapes (stars, rays) are
computed; a fixed seed keeps the output stable between runs.
"""
import math
import random
from pathlib import Path

INK, COAL, CREAM, MIST, SKIN, ROSE, BARK, CLAY, GOLD, EMBER, LEAF, PINE, SKY, ROYAL = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#F4C39B", "#E58A6E", "#7E4B2B", "#C88A4E",
    "#FFC93C", "#E9472E", "#72C04B", "#2E7D5A", "#8FD8F6", "#3B6FD6")
ROOT = Path(__file__).resolve().parents[2] / "assets/Resources/Sprites"
LINE = 'stroke-linejoin="round" stroke-linecap="round"'


def svg(vb, body, comment):
    x, y, w, h = vb
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def write(path, text):
    p = ROOT / f"{path}.svg"
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(text)


def poly(pts):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)


def star(cx, cy, n, r_out, r_in, rot=0.0, jitter=0.0, rng=None):
    pts = []
    for i in range(2 * n):
        a = rot + math.pi * i / n
        r = r_out if i % 2 == 0 else r_in
        if rng is not None and jitter:
            r *= 1 + rng.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def polygon(pts, fill, width=4.0, stroke=INK):
    s = f' stroke="{stroke}" stroke-width="{width}" {LINE}' if width else ""
    return f'  <polygon points="{poly(pts)}" fill="{fill}"{s}/>\n'


def path(d, fill="none", width=4.0, stroke=INK, extra=""):
    s = f' stroke="{stroke}" stroke-width="{width}" {LINE}' if width else ""
    return f'  <path d="{d}" fill="{fill}"{s}{extra}/>\n'


def circle(cx, cy, r, fill, width=4.0, stroke=INK):
    s = f' stroke="{stroke}" stroke-width="{width}"' if width else ""
    return f'  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{s}/>\n'


def rect(x, y, w, h, fill, rx=0, width=4.0, stroke=INK):
    s = f' stroke="{stroke}" stroke-width="{width}" {LINE}' if width else ""
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{s}/>\n'


def glow(cx, cy, r, colour=GOLD, opacity=0.35):
    return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" fill-opacity="{opacity}"/>\n'


def sparkle(cx, cy, r, fill=CREAM, width=2.5, rot=0.0):
    return polygon(star(cx, cy, 4, r, r * 0.36, rot=rot), fill, width)


def medallion(r=30):
    """The good pickups' round base: a double gold glow, a gold rim and a cream face."""
    return (glow(0, 0, r + 12) + glow(0, 0, r + 5) + circle(0, 0, r, GOLD) +
            circle(0, 0, r - 7, CREAM, 2.5) +
            path(f"M {-r * 0.55:.1f},{-r * 0.62:.1f} A {r * 0.8:.1f} {r * 0.8:.1f} 0 0 1 {r * 0.25:.1f},{-r * 0.82:.1f}",
                 width=3, stroke=CREAM, extra=' stroke-opacity="0.8"'))


def twinkles(points):
    return "".join(sparkle(x, y, r, GOLD if i % 2 else CREAM, 2) for i, (x, y, r) in enumerate(points))


# ---------------------------------------------------------------- boxes

def crate(fill, band, size=88):
    h = size / 2
    b = rect(-h, -h, size, size, fill, rx=6)
    # planks
    for y in (-h / 3, h / 3):
        b += path(f"M {-h + 4},{y:.1f} L {h - 4},{y:.1f}", width=2.5)
    # corner bands
    for sx in (-1, 1):
        for sy in (-1, 1):
            b += polygon([(sx * h, sy * h), (sx * (h - 18), sy * h), (sx * h, sy * (h - 18))], band, 3)
    return b


def box_air():
    b = glow(0, 0, 62, SKY, 0.35)
    # wings: the box that waits in the air for a kick
    for s in (-1, 1):
        pts = [(s * 40, -10), (s * 78, -36), (s * 74, -20), (s * 86, -14), (s * 72, -2), (s * 80, 6), (s * 42, 14)]
        b += polygon(pts, CREAM)
        b += path(f"M {s * 46},{-4} L {s * 70},{-16} M {s * 46},{6} L {s * 68},{2}", width=2.5, stroke=MIST)
    b += crate(ROYAL, GOLD)
    # a gold star on its face: something good inside
    b += polygon(star(0, 0, 5, 22, 9, rot=-math.pi / 2), GOLD)
    b += sparkle(-30, -30, 7)
    return svg((-90, -66, 180, 132), b,
               "air box: a royal-blue crate with gold corners and a gold star, on cream wings; kick it open; centre pivot")


def box_ground():
    b = glow(0, -4, 62, GOLD, 0.25)
    b += crate(CLAY, COAL, 92)
    # iron bands and a gold arrow pointing down: slam the ground on it
    b += rect(-46, -8, 92, 16, COAL, rx=2, width=3)
    arrow = [(-14, -36), (14, -36), (14, -14), (26, -14), (0, 14), (-26, -14), (-14, -14)]
    b += polygon(arrow, GOLD)
    for x in (-34, 34):
        b += circle(x, 0, 3.5, MIST, 2)
    return svg((-64, -66, 128, 116), b,
               "ground box: a heavy clay crate with coal bands and a gold down arrow; slam the ground on it; centre pivot, bottom at y = 46")


# ---------------------------------------------------------------- thrown pickups

def bomb():
    b = glow(0, 4, 40, EMBER, 0.3)
    b += rect(-9, -34, 18, 12, MIST, rx=3, width=3)
    b += path("M 0,-34 C 4,-44 14,-46 18,-40", width=4, stroke=BARK)
    b += path("M 0,-34 C 4,-44 14,-46 18,-40", width=1.5, stroke=CLAY)
    b += circle(0, 4, 28, COAL)
    b += path("M -16,-8 A 20 20 0 0 1 -4,-18", width=5, stroke=MIST, extra=' stroke-opacity="0.7"')
    rng = random.Random(3)
    b += polygon(star(20, -42, 7, 11, 5, jitter=0.25, rng=rng), EMBER, 2.5)
    b += polygon(star(20, -42, 5, 5.5, 2.5, rot=0.4), GOLD, 1.5)
    return svg((-44, -58, 88, 104), b, "bomb: a round coal bomb with a lit ember fuse; harmful; centre pivot")


def angel_pickup():
    b = medallion()
    for s in (-1, 1):
        b += polygon([(s * 6, -4), (s * 22, -16), (s * 26, -8), (s * 20, 0), (s * 24, 4), (s * 8, 8)], CREAM, 2.5)
    b += path("M -11,-12 L 11,-14 L 13,12 L -9,14 Z", ROYAL, 2.5)
    b += polygon(star(1, 0, 5, 5, 2.2, rot=-math.pi / 2), GOLD, 1.5)
    b += f'  <ellipse cx="1" cy="-20" rx="9" ry="3" fill="none" stroke="{GOLD}" stroke-width="3"/>\n'
    return svg((-44, -44, 88, 88), b, "Angel of Books pickup: a winged blue book under a halo on a gold medallion; centre pivot")


def hand_icon(scale=1.0):
    s = scale
    pts = []
    # an open palm with four fingers and a thumb
    d = (f"M {-12 * s},{16 * s} L {-14 * s},{-2 * s} C {-14 * s},{-6 * s} {-9 * s},{-6 * s} {-9 * s},{-2 * s} "
         f"L {-9 * s},{-16 * s} C {-9 * s},{-21 * s} {-3 * s},{-21 * s} {-3 * s},{-16 * s} L {-3 * s},{-20 * s} "
         f"C {-3 * s},{-25 * s} {3 * s},{-25 * s} {3 * s},{-20 * s} L {3 * s},{-17 * s} C {3 * s},{-22 * s} {9 * s},{-22 * s} {9 * s},{-17 * s} "
         f"L {9 * s},{-12 * s} C {9 * s},{-16 * s} {14 * s},{-16 * s} {14 * s},{-11 * s} L {13 * s},{6 * s} "
         f"C {12 * s},{13 * s} {8 * s},{16 * s} {4 * s},{16 * s} Z")
    return path(d, SKIN, 2.5)


def hand_pickup():
    b = medallion()
    for a in range(8):
        ang = a * math.pi / 4 + math.pi / 8
        b += path(f"M {math.cos(ang) * 17:.1f},{math.sin(ang) * 17:.1f} L {math.cos(ang) * 21:.1f},{math.sin(ang) * 21:.1f}",
                  width=2.5, stroke=GOLD)
    b += hand_icon(0.95)
    return svg((-44, -44, 88, 88), b, "Hand of God pickup: an open hand in gold rays on a gold medallion; centre pivot")


def messiah_pickup():
    b = medallion()
    # the white donkey's head, ears up
    b += polygon([(-8, -6), (-12, -24), (-3, -10)], CREAM, 2.5)
    b += polygon([(0, -8), (2, -26), (6, -9)], CREAM, 2.5)
    b += path("M -12,-6 C -8,-12 6,-12 10,-4 L 18,8 C 20,13 14,17 8,14 L -4,10 C -12,8 -14,0 -12,-6 Z", MIST, 2.5)
    b += circle(14, 10, 1.8, INK, 0)
    b += circle(-1, -2, 2.2, INK, 0)
    b += path("M -14,4 L -16,16", width=3, stroke=ROYAL)
    return svg((-44, -44, 88, 88), b, "Messiah pickup: the white donkey's head on a gold medallion; centre pivot")


def torah():
    b = glow(0, 0, 44) + glow(0, 0, 36)
    for x in (-20, 20):
        b += rect(x - 4, -38, 8, 76, BARK, rx=4, width=3)
        b += circle(x, -40, 5, GOLD, 2.5)
        b += circle(x, 40, 5, GOLD, 2.5)
    b += rect(-17, -28, 34, 56, CREAM, rx=3)
    b += path("M -16,-28 L 16,-28 L 16,26 L -16,26 Z", ROYAL, 3)
    b += rect(-16, -28, 32, 8, GOLD, width=2.5)
    b += polygon([(-9, -32), (-6, -40), (-2, -34), (0, -42), (2, -34), (6, -40), (9, -32)], GOLD, 2.5)
    b += polygon(star(0, 0, 6, 10, 5.5, rot=-math.pi / 2), GOLD, 2)
    return svg((-46, -48, 92, 96), b, "Holy Torah: a blue-mantled scroll on wooden rollers with a gold crown, in a gold glow; centre pivot")


def magen_david():
    b = glow(0, 0, 40) + glow(0, 0, 30)
    up = [(0, -30), (26, 15), (-26, 15)]
    down = [(0, 30), (26, -15), (-26, -15)]
    b += polygon(up, GOLD, 5)
    b += polygon(down, GOLD, 5)
    b += polygon(up, "none", 2.5)
    b += circle(0, 0, 7, CREAM, 2.5)
    b += sparkle(-24, -26, 6) + sparkle(26, 24, 5, GOLD)
    return svg((-42, -42, 84, 84), b, "Magen David: a bold gold star of David with a cream heart, in a gold glow; centre pivot")


def tfilin():
    b = glow(0, 0, 38) + glow(0, 0, 28)
    b += path("M -30,18 C -14,6 -8,30 8,20 C 20,12 26,26 34,18", width=5, stroke=INK)
    b += path("M -30,18 C -14,6 -8,30 8,20 C 20,12 26,26 34,18", width=2, stroke=COAL)
    b += polygon([(-16, -8), (10, -16), (20, -4), (-6, 4)], COAL, 3)
    b += polygon([(-16, -8), (-6, 4), (-6, 22), (-16, 12)], INK, 3)
    b += polygon([(-6, 4), (20, -4), (20, 14), (-6, 22)], COAL, 3)
    b += path("M 2,4 L 10,2 L 8,12", width=2.5, stroke=GOLD)
    b += sparkle(22, -24, 6)
    return svg((-40, -40, 80, 80), b, "tefillin: a black leather box with its strap and a gold letter, in a gold glow; centre pivot")


# ---------------------------------------------------------------- the hand and the angel

def cloud(cx, cy, w):
    b = ""
    for dx, r in ((-0.42, 0.2), (-0.18, 0.28), (0.1, 0.3), (0.36, 0.22)):
        b += circle(cx + dx * w, cy, r * w, INK, 0)
    for dx, r in ((-0.42, 0.2), (-0.18, 0.28), (0.1, 0.3), (0.36, 0.22)):
        b += circle(cx + dx * w, cy, r * w - 3, CREAM, 0)
    return b


def big_hand(close):
    """The hand seen from the side, reaching down from a cloud; `close` 0 = open, 1 = fist round
    the hero's collar. The pivot is the hand's hold point: the hero hangs with his shoulders just
    below the fingertips."""
    b = glow(0, -30, 66, GOLD, 0.25)
    b += path("M -24,-132 L -20,-58 L 20,-58 L 24,-132 Z", CREAM, 4)   # the sleeve of light
    b += path("M -20,-80 L 20,-80", width=2.5, stroke=MIST)
    b += rect(-24, -64, 48, 12, GOLD, rx=4)
    b += path("M -20,-52 C -28,-30 -22,-12 -6,-6 L 16,-6 C 28,-12 30,-30 22,-52 Z", SKIN)   # palm
    # fingers: curl inward as the hand closes
    for x in (-11, -2, 7, 16):
        tip = 30 - 18 * close
        bend = 10 * close
        b += path(f"M {x},-12 L {x + bend:.1f},{-12 + tip:.1f}", width=13, stroke=INK)
        b += path(f"M {x},-12 L {x + bend:.1f},{-12 + tip:.1f}", width=7, stroke=SKIN)
    b += path(f"M -20,-36 L {-32 + 18 * close:.1f},{-18 + 8 * close:.1f}", width=13, stroke=INK)
    b += path(f"M -20,-36 L {-32 + 18 * close:.1f},{-18 + 8 * close:.1f}", width=7, stroke=SKIN)
    b += path("M -9,-40 C -3,-36 6,-36 11,-40", width=2.5, stroke=ROSE)
    b += cloud(0, -132, 116)
    b += sparkle(-42, -84, 8) + sparkle(44, -60, 6, GOLD)
    return b


def hand_frames():
    for i, c in enumerate((0.0, 0.35, 0.7, 1.0)):
        write(f"Collect/Hand{i + 1}", svg((-80, -172, 160, 200), big_hand(c),
              f"Hand of God, grab frame {i + 1} of 4: a great hand from a cloud closing; pivot at the hold point under the fingers"))


def angel(flap):
    b = glow(0, 0, 66, GOLD, 0.25)
    # wings behind: up or down
    wy = -34 if flap == 0 else 6
    for s, col in ((-1, MIST), (1, CREAM)):
        pts = [(s * 6, -12), (s * 50, wy - 14), (s * 58, wy), (s * 44, wy + 4), (s * 50, wy + 14), (s * 14, 4)]
        b += polygon(pts, col, 3.5)
    # robe, face, halo
    b += path("M -16,-10 C -18,10 -24,34 -28,46 L 28,46 C 24,34 18,10 16,-10 Z", CREAM)
    b += path("M -4,0 L -6,44 M 6,0 L 8,44", width=2.5, stroke=MIST)
    b += rect(-18, 12, 36, 8, GOLD, rx=3, width=3)
    b += circle(0, -24, 14, SKIN)
    b += path("M -9,-32 C -4,-40 8,-40 12,-30 C 8,-34 -2,-34 -9,-32 Z", GOLD, 2.5)
    b += circle(5, -25, 1.8, INK, 0)
    b += path("M 3,-18 C 6,-16 9,-17 10,-20", width=2, stroke=ROSE)
    b += f'  <ellipse cx="0" cy="-46" rx="14" ry="4.5" fill="none" stroke="{INK}" stroke-width="6"/>\n'
    b += f'  <ellipse cx="0" cy="-46" rx="14" ry="4.5" fill="none" stroke="{GOLD}" stroke-width="3"/>\n'
    # an open book held out in front
    b += path("M 10,-4 L 30,-10 L 34,6 L 14,10 Z", ROYAL, 3)
    b += path("M 14,-4 L 28,-8", width=2, stroke=CREAM)
    b += polygon(star(23, -1, 5, 4.5, 2, rot=-math.pi / 2), GOLD, 1.5)
    return svg((-72, -70, 144, 128), b,
               f"Angel of Books, wings {'up' if flap == 0 else 'down'}: a cream-robed angel with a gold halo holding a blue book; centre pivot")


# ---------------------------------------------------------------- bursts

def box_burst():
    rng = random.Random(9)
    b = glow(0, 0, 70, GOLD, 0.3)
    b += polygon(star(0, 0, 10, 48, 24, jitter=0.2, rng=rng), CREAM, 3)
    for i in range(9):
        a = i * 2 * math.pi / 9 + rng.uniform(-0.2, 0.2)
        r = rng.uniform(40, 62)
        x, y = math.cos(a) * r, math.sin(a) * r
        w, h = rng.uniform(16, 26), rng.uniform(6, 9)
        rot = math.degrees(a) + rng.uniform(-30, 30)
        b += (f'  <rect x="{-w / 2:.1f}" y="{-h / 2:.1f}" width="{w:.1f}" height="{h:.1f}" rx="2" fill="{CLAY if i % 3 else ROYAL}" '
              f'stroke="{INK}" stroke-width="3" {LINE} transform="translate({x:.1f} {y:.1f}) rotate({rot:.0f})"/>\n')
    b += twinkles([(-20, -16, 8), (18, 14, 7), (4, -30, 6)])
    return svg((-80, -80, 160, 160), b, "box burst: splinters of the crate flying out of a cream flash; centre pivot")


def pickup_burst():
    b = glow(0, 0, 56, GOLD, 0.3)
    b += f'  <circle cx="0" cy="0" r="40" fill="none" stroke="{GOLD}" stroke-width="8"/>\n'
    b += f'  <circle cx="0" cy="0" r="40" fill="none" stroke="{CREAM}" stroke-width="3"/>\n'
    for i in range(8):
        a = i * math.pi / 4
        b += sparkle(math.cos(a) * 48, math.sin(a) * 48, 9 if i % 2 else 6, GOLD if i % 2 else CREAM, 2, rot=a)
    b += polygon(star(0, 0, 4, 22, 7), CREAM, 3)
    return svg((-62, -62, 124, 124), b, "pickup sparkle: a gold ring of twinkles round a cream star; centre pivot")


def torah_burst():
    b = glow(0, 0, 64, GOLD, 0.3)
    for i in range(12):
        a = i * math.pi / 6
        c, s = math.cos(a), math.sin(a)
        b += polygon([(c * 18 - s * 5, s * 18 + c * 5), (c * 60, s * 60), (c * 18 + s * 5, s * 18 - c * 5)],
                     GOLD if i % 2 else CREAM, 2.5)
    # a heart: the life the Torah gives
    b += path("M 0,14 C -26,-2 -18,-22 -6,-18 C -2,-17 0,-13 0,-11 C 0,-13 2,-17 6,-18 C 18,-22 26,-2 0,14 Z", EMBER, 3.5)
    b += path("M -10,-10 C -8,-13 -5,-13 -4,-12", width=2.5, stroke=CREAM)
    return svg((-66, -66, 132, 132), b, "Torah light: gold and cream rays round a red heart; centre pivot")


def bomb_blast():
    rng = random.Random(21)
    b = glow(0, 0, 90, EMBER, 0.3)
    for cx, cy, r in ((-40, 30, 26), (42, 26, 24), (0, 44, 22), (-52, -10, 18), (54, -14, 18)):
        b += circle(cx, cy, r, MIST, 3.5)
    b += polygon(star(0, 0, 12, 76, 38, jitter=0.18, rng=rng), EMBER, 4)
    b += polygon(star(0, 0, 10, 48, 26, rot=0.2, jitter=0.15, rng=rng), GOLD, 3)
    b += polygon(star(0, 0, 8, 24, 13, rot=0.5), CREAM, 2.5)
    return svg((-92, -92, 184, 184), b, "bomb blast: a jagged red-gold explosion over grey smoke puffs; centre pivot")


def main():
    write("Collect/BoxAir", box_air())
    write("Collect/BoxGround", box_ground())
    write("Collect/Bomb", bomb())
    write("Collect/CollectAngelOfBooks", angel_pickup())
    write("Collect/CollectHandOfGod", hand_pickup())
    write("Collect/CollectMessiah", messiah_pickup())
    write("Collect/HollyTorah", torah())
    write("Collect/MagenDavid", magen_david())
    write("Collect/Tfilin", tfilin())
    hand_frames()
    write("Collect/Angel1", angel(0))
    write("Collect/Angel2", angel(1))
    write("Effects/BoxExplode", box_burst())
    write("Effects/PickupEffect", pickup_burst())
    write("Effects/HolyToraFx", torah_burst())
    write("Effects/BombBlast", bomb_blast())


if __name__ == "__main__":
    main()
