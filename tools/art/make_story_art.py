#!/usr/bin/env python3
"""Writes the art of the story screens, the rabbi's pop-ups and the menus' settings, credits and
testers' panels: GUI images under assets/Resources/Images/Gui/ and story props under
assets/Resources/Sprites/Story/. Re-runnable; edit the shapes here, not in the SVGs.
"""
import math
from pathlib import Path

from make_gui import (BARK, CLAY, COAL, CREAM, EMBER, GOLD, INK, MIST, ROSE, ROYAL, SKIN,
                      button, outlined, shape, svg)

LEAF, PINE, SKY = "#72C04B", "#2E7D5A", "#8FD8F6"
ROOT = Path(__file__).resolve().parents[2] / "assets/Resources"
GUI = ROOT / "Images/Gui"
STORY = ROOT / "Sprites/Story"


def write(folder, name, text):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{name}.svg").write_text(text)


def svg_box(x, y, w, h, body, comment):
    """An SVG whose user-space origin (the pivot) sits inside the view box."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def board(w, h, ribbon=None, ribbon_w=0):
    """The menus' wooden board with a cream card, as the end and death menus have."""
    body = (f'  <rect x="6" y="14" width="{w - 12}" height="{h - 20}" rx="30" fill="{INK}" fill-opacity="0.35"/>\n'
            f'  <rect x="4" y="8" width="{w - 12}" height="{h - 20}" rx="30" fill="{CLAY}" stroke="{INK}" stroke-width="6"/>\n'
            f'  <rect x="22" y="26" width="{w - 48}" height="{h - 56}" rx="20" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>\n')
    if ribbon:
        l = (w - ribbon_w) / 2
        r = l + ribbon_w
        body += (f'  <path d="M {l},2 L {r},2 L {r - 18},34 L {r},66 L {l},66 L {l + 18},34 Z" fill="{ribbon}" '
                 f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
                 f'  <path d="M {l + 24},15 L {r - 24},15" stroke="{CREAM}" stroke-width="4" stroke-opacity="0.45" stroke-linecap="round"/>\n')
    return body


def gear():
    pts = []
    for i in range(16):
        a = i * math.pi / 8
        r = 34 if (i // 1) % 2 == 0 else 26
        pts.append(f"{64 + r * math.cos(a):.1f},{64 + r * math.sin(a):.1f}")
    return (f'  <polygon points="{" ".join(pts)}" fill="{CREAM}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'  <circle cx="64" cy="64" r="11" fill="{ROYAL}" stroke="{INK}" stroke-width="5"/>\n')


NOTE = (shape("M 52,86 L 52,36 L 90,28 L 90,78", CREAM).replace('fill="#FFF7E6"', 'fill="none"') +
        shape("M 40,88 C 40,80 48,76 54,78 C 60,80 62,88 56,94 C 50,98 40,96 40,88 Z") +
        shape("M 78,80 C 78,72 86,68 92,70 C 98,72 100,80 94,86 C 88,90 78,88 78,80 Z") +
        outlined("M 52,36 L 90,28", 11, 5))

ICONS = {
    "Settings": gear(),
    "MusicOn": NOTE,
    "MusicOff": NOTE + f'  <path d="M 30,30 L 98,98" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>\n'
                       f'  <path d="M 30,30 L 98,98" stroke="{EMBER}" stroke-width="8" stroke-linecap="round"/>\n',
    "Movie": shape("M 28,42 L 86,42 L 86,90 L 28,90 Z") +
             shape("M 86,58 L 104,46 L 104,86 L 86,74 Z") +
             f'  <circle cx="44" cy="32" r="10" fill="{CREAM}" stroke="{INK}" stroke-width="5"/>\n'
             f'  <circle cx="68" cy="32" r="10" fill="{CREAM}" stroke="{INK}" stroke-width="5"/>\n'
             f'  <path d="M 48,56 L 68,66 L 48,76 Z" fill="{EMBER}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n',
    "Credits": f'  <circle cx="64" cy="36" r="9" fill="{CREAM}" stroke="{INK}" stroke-width="5"/>\n' +
               shape("M 52,52 L 72,52 L 72,90 L 80,90 L 80,100 L 48,100 L 48,90 L 56,90 L 56,62 L 52,62 Z"),
    "Close": outlined("M 42,42 L 86,86 M 86,42 L 42,86", 18, 8),
}



def study_house():
    """The shtetl's study house: wooden walls, a clay roof, a lit window with books."""
    b = (f'  <ellipse cx="0" cy="-2" rx="230" ry="10" fill="{INK}" fill-opacity="0.2"/>\n'
         f'  <path d="M -190,0 L -190,-230 L 190,-230 L 190,0 Z" fill="{CLAY}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')
    for x in range(-160, 190, 40):
        b += f'  <path d="M {x},-226 L {x},-4" stroke="{BARK}" stroke-width="2.5" stroke-opacity="0.6"/>\n'
    b += (f'  <path d="M -220,-222 L 0,-350 L 220,-222 Z" fill="{ROSE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
          f'  <path d="M -150,-262 L 150,-262 M -80,-304 L 80,-304" stroke="{INK}" stroke-width="2.5" stroke-opacity="0.5"/>\n'
          f'  <polygon points="{star6(0, -280, 22)}" fill="{GOLD}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>\n'
          f'  <path d="M -40,0 L -40,-120 C -40,-150 40,-150 40,-120 L 40,0 Z" fill="{BARK}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
          f'  <circle cx="26" cy="-60" r="5" fill="{GOLD}" stroke="{INK}" stroke-width="2.5"/>\n')
    for wx in (-130, 130):
        b += (f'  <rect x="{wx - 40}" y="-190" width="80" height="90" rx="6" fill="{GOLD}" stroke="{INK}" stroke-width="4"/>\n'
              f'  <path d="M {wx},-190 L {wx},-100 M {wx - 40},-145 L {wx + 40},-145" stroke="{INK}" stroke-width="4"/>\n')
        for i, col in enumerate((ROYAL, EMBER, ROYAL, PINE)):
            x = wx - 34 + i * 9
            b += f'  <rect x="{x}" y="-138" width="7" height="32" fill="{col}" stroke="{INK}" stroke-width="1.5"/>\n'
    return svg_box(-230, -360, 460, 372, b, "the shtetl's study house; bottom-centre pivot on the ground")


def star6(cx, cy, r):
    a = [(cx + r * math.cos(math.pi / 2 + k * math.pi / 3), cy - r * math.sin(math.pi / 2 + k * math.pi / 3)) for k in range(6)]
    pts = []
    for k in range(6):
        # a hexagram drawn as one outline: outer points with inner corners between them
        ang = math.pi / 2 + k * math.pi / 3
        pts.append(f"{cx + r * math.cos(ang):.1f},{cy - r * math.sin(ang):.1f}")
        ang2 = ang + math.pi / 6
        pts.append(f"{cx + r * 0.58 * math.cos(ang2):.1f},{cy - r * 0.58 * math.sin(ang2):.1f}")
    return " ".join(pts)


def swirl():
    """The storm out of time: rings of sky and mist turning round a gold eye; centre pivot."""
    b = f'  <circle cx="0" cy="0" r="250" fill="{SKY}" fill-opacity="0.35"/>\n'
    for i, (r, col, w) in enumerate(((230, "#CFCBDC", 16), (180, SKY, 14), (130, "#CFCBDC", 12), (85, SKY, 10))):
        a0 = i * 0.9
        d = []
        for k in range(0, 31):
            t = a0 + k * 0.18
            rr = r * (1 - k / 60)
            d.append(f"{rr * math.cos(t):.1f},{rr * math.sin(t):.1f}")
        path = "M " + " L ".join(d)
        b += (f'  <path d="{path}" fill="none" stroke="{INK}" stroke-width="{w + 6}" stroke-linecap="round" stroke-linejoin="round"/>\n'
              f'  <path d="{path}" fill="none" stroke="{col}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>\n')
    b += (f'  <circle cx="0" cy="0" r="44" fill="{GOLD}" fill-opacity="0.45"/>\n'
          f'  <circle cx="0" cy="0" r="26" fill="{GOLD}" stroke="{INK}" stroke-width="4"/>\n')
    return svg_box(-260, -260, 520, 520, b, "the storm out of time that carries the books away; centre pivot")


def shelf(full):
    """A bookshelf, full or emptied; bottom-centre pivot."""
    b = (f'  <rect x="-110" y="-260" width="220" height="260" rx="6" fill="{BARK}" stroke="{INK}" stroke-width="4"/>\n'
         f'  <rect x="-96" y="-246" width="192" height="232" fill="#4A4358" stroke="{INK}" stroke-width="3"/>\n')
    for row in range(3):
        y = -246 + (row + 1) * 77
        b += f'  <rect x="-100" y="{y - 6}" width="200" height="10" fill="{CLAY}" stroke="{INK}" stroke-width="3"/>\n'
        if full:
            x = -92
            for i in range(11):
                col = (ROYAL, EMBER, PINE, ROYAL, GOLD)[(i + row * 2) % 5]
                h = 52 + (i * 7 + row * 5) % 14
                b += f'  <rect x="{x}" y="{y - 6 - h}" width="14" height="{h}" rx="2" fill="{col}" stroke="{INK}" stroke-width="2"/>\n'
                x += 17
        elif row == 2:
            b += (f'  <rect x="-88" y="{y - 56}" width="14" height="50" rx="2" fill="{ROYAL}" stroke="{INK}" stroke-width="2" transform="rotate(-14 -81 {y - 6})"/>\n')
    return svg_box(-116, -266, 232, 272, b, f"bookshelf, {'full' if full else 'emptied by the storm'}; bottom-centre pivot")


def main():
    for name, icon in ICONS.items():
        on = name in ("MusicOn",)
        write(GUI, name, svg(128, 128, button(icon, on), f"{name} menu button; top-left pivot"))
    # The menus' own button face, in ember, for a step that cannot be undone.
    blue = (GUI / "Menu/ButtonBlue.svg").read_text()
    write(GUI, "ButtonEmber", blue.replace(ROYAL, EMBER).replace("(blue)", "(ember: a step that cannot be undone)"))
    write(GUI, "PopUpPanel", svg(620, 330, board(620, 330, ROYAL, 300), "the rabbi's pop-up: royal ribbon for the title, room for three lines"))
    write(GUI, "CreditsPanel", svg(760, 420, board(760, 420, GOLD, 420), "credits window: gold ribbon, room for the licences"))
    write(GUI, "ConfirmPanel", svg(620, 330, board(620, 330, EMBER, 300), "confirmation window before erasing the saved data"))
    write(GUI, "SidePanel", svg(260, 360,
                                f'  <rect x="6" y="12" width="250" height="340" rx="30" fill="{INK}" fill-opacity="0.35"/>\n'
                                f'  <rect x="2" y="6" width="250" height="340" rx="30" fill="{CLAY}" stroke="{INK}" stroke-width="6"/>\n'
                                f'  <rect x="24" y="22" width="132" height="308" rx="20" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>\n',
                                "settings side panel; the gear tab stays in view at its right end"))
    write(GUI, "StoryCaption", svg(1120, 170,
                                   f'  <rect x="8" y="14" width="1104" height="150" rx="28" fill="{INK}" fill-opacity="0.35"/>\n'
                                   f'  <rect x="4" y="6" width="1104" height="150" rx="28" fill="{CLAY}" stroke="{INK}" stroke-width="6"/>\n'
                                   f'  <rect x="20" y="22" width="1072" height="118" rx="18" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>\n',
                                   "story picture caption card; top-left pivot"))
    write(STORY, "StudyHouse", study_house())
    write(STORY, "Swirl", swirl())
    write(STORY, "ShelfFull", shelf(True))
    write(STORY, "ShelfEmpty", shelf(False))


if __name__ == "__main__":
    main()
