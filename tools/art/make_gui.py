#!/usr/bin/env python3
"""Writes the GUI images under assets/Resources/Images/Gui/ (buttons share one round base).

Run from anywhere; it rewrites the files it owns. Edit the icon shapes here, not in the SVGs.
"""
from pathlib import Path

INK, COAL, CREAM, MIST, GOLD, EMBER, ROYAL, CLAY, BARK, SKIN, ROSE = (
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#FFC93C", "#E9472E", "#3B6FD6", "#C88A4E",
    "#7E4B2B", "#F4C39B", "#E58A6E")
OUT = Path(__file__).resolve().parents[2] / "assets/Resources/Images/Gui"


def svg(w, h, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def button(icon, on):
    fill = GOLD if on else ROYAL
    glow = (f'  <circle cx="64" cy="64" r="62" fill="{GOLD}" fill-opacity="0.45"/>\n' if on else "")
    return (glow +
            f'  <circle cx="64" cy="67" r="55" fill="{INK}" fill-opacity="0.35"/>\n'
            f'  <circle cx="64" cy="64" r="55" fill="{fill}" stroke="{INK}" stroke-width="6"/>\n'
            f'  <path d="M 24,52 C 30,32 46,20 64,19" fill="none" stroke="{CREAM}" stroke-width="6" '
            f'stroke-opacity="0.45" stroke-linecap="round"/>\n' + icon)


def outlined(d, width=11, inner=5, join="round"):
    return (f'  <path d="{d}" fill="none" stroke="{INK}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="{join}"/>\n'
            f'  <path d="{d}" fill="none" stroke="{CREAM}" stroke-width="{inner}" stroke-linecap="round" stroke-linejoin="{join}"/>\n')


def shape(d, fill=CREAM):
    return f'  <path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'


ICONS = {
    "Jump": shape("M 64,26 L 94,60 L 76,60 L 76,98 L 52,98 L 52,60 L 34,60 Z"),
    "Slide": outlined("M 44,30 L 64,46 L 84,30") +
             shape("M 26,76 L 70,76 L 70,62 L 100,86 L 70,110 L 70,96 L 26,96 Z"),
    "Hit": shape("M 46,92 L 82,92 L 82,110 L 46,110 Z") +
           shape("M 48,36 C 36,36 32,42 32,52 L 32,78 C 32,88 40,94 50,94 L 80,94 C 90,94 96,88 96,78 L 96,52 C 96,42 92,36 80,36 Z") +
           f'  <path d="M 48,38 L 48,58 M 64,38 L 64,58 M 80,38 L 80,58" stroke="{INK}" stroke-width="4.5" stroke-linecap="round"/>\n' +
           shape("M 38,64 C 38,60 42,58 46,58 L 72,58 C 78,58 80,62 80,66 C 80,70 78,74 72,74 L 46,74 C 42,74 38,72 38,68 Z") +
           f'  <path d="M 36,20 L 42,28 M 64,12 L 64,24 M 92,20 L 86,28" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>\n',
    "Restart": outlined("M 90,48 A 30,30 0 1 0 94,70", 13, 6) +
               shape("M 80,34 L 104,36 L 100,60 Z"),
    "Pause": (f'  <rect x="40" y="36" width="17" height="56" rx="6" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>\n'
              f'  <rect x="71" y="36" width="17" height="56" rx="6" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>\n'),
    "Play": shape("M 48,34 L 96,64 L 48,94 Z"),
}


def star(cx, cy, r_out, r_in):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def write(name, text):
    (OUT / f"{name}.svg").write_text(text)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name in ("Jump", "Slide", "Hit", "Restart"):
        for state, on in (("On", True), ("Off", False)):
            write(name + state, svg(128, 128, button(ICONS[name], on),
                                    f"{name} button, {'lit (pressed or active)' if on else 'idle'}; top-left pivot"))
    write("Pause", svg(128, 128, button(ICONS["Pause"], False), "pause button (the game runs)"))
    write("Play", svg(128, 128, button(ICONS["Play"], True), "resume button (the game is paused)"))

    go_letters = outlined("M 104,78 A 30,30 0 1 0 104,114 L 104,98 L 88,98", 16, 8) + \
                 f'  <circle cx="146" cy="96" r="26" fill="none" stroke="{INK}" stroke-width="16"/>\n' \
                 f'  <circle cx="146" cy="96" r="26" fill="none" stroke="{CREAM}" stroke-width="8"/>\n'
    write("Go", svg(192, 192,
                    f'  <circle cx="96" cy="96" r="94" fill="{GOLD}" fill-opacity="0.35"/>\n'
                    f'  <circle cx="96" cy="100" r="80" fill="{INK}" fill-opacity="0.35"/>\n'
                    f'  <circle cx="96" cy="96" r="80" fill="{EMBER}" stroke="{INK}" stroke-width="7"/>\n'
                    f'  <circle cx="96" cy="96" r="66" fill="none" stroke="{GOLD}" stroke-width="5"/>\n'
                    f'  <path d="M 38,70 C 48,44 70,30 96,28" fill="none" stroke="{CREAM}" stroke-width="7" stroke-opacity="0.45" stroke-linecap="round"/>\n'
                    + go_letters.replace("M 104,78 A 30,30 0 1 0 104,114 L 104,98 L 88,98",
                                         "M 80,74 A 24,24 0 1 0 80,118 L 80,98 L 64,98"),
                    "start button: 'GO' on a big round ember button; tap anywhere to run"))

    # HUD icons, 64 x 64
    write("Book", svg(64, 64,
                      f'  <circle cx="32" cy="32" r="30" fill="{GOLD}" fill-opacity="0.35"/>\n'
                      f'  <path d="M 14,14 L 46,12 L 50,48 L 18,52 Z" fill="{CREAM}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
                      f'  <path d="M 12,12 L 44,8 L 48,46 L 16,50 Z" fill="{ROYAL}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
                      f'  <path d="M 18,11.5 L 22,49" stroke="{INK}" stroke-width="2.5"/>\n'
                      f'  <polygon points="{star(33, 28, 9, 4.2)}" fill="{GOLD}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>\n',
                      "HUD book counter icon"))
    write("Hala", svg(64, 64,
                      f'  <circle cx="32" cy="32" r="30" fill="{GOLD}" fill-opacity="0.35"/>\n'
                      f'  <ellipse cx="32" cy="36" rx="26" ry="15" fill="{CLAY}" stroke="{INK}" stroke-width="4"/>\n'
                      f'  <ellipse cx="16" cy="34" rx="8" ry="9" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n'
                      f'  <ellipse cx="29" cy="30" rx="9" ry="10" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n'
                      f'  <ellipse cx="43" cy="31" rx="8" ry="9.5" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n'
                      f'  <ellipse cx="53" cy="36" rx="5" ry="6.5" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n'
                      f'  <path d="M 24,26 L 26,25 M 38,26 L 40,25 M 13,30 L 15,29" stroke="{CREAM}" stroke-width="2.5" stroke-linecap="round"/>\n',
                      "HUD challah counter icon"))
    heart = "M 32,54 C 18,44 6,34 6,22 C 6,13 13,7 21,7 C 26,7 30,10 32,14 C 34,10 38,7 43,7 C 51,7 58,13 58,22 C 58,34 46,44 32,54 Z"
    write("Heart", svg(64, 64, shape(heart, EMBER) +
                       f'  <path d="M 14,20 C 14,16 17,13 21,13" fill="none" stroke="{CREAM}" stroke-width="4" stroke-opacity="0.7" stroke-linecap="round"/>\n',
                       "faith bar heart (one life)"))
    write("XSymbol", svg(64, 64, outlined("M 18,18 L 46,46 M 46,18 L 18,46", 14, 6), "times sign before the life count"))
    write("StarOn", svg(96, 96,
                        f'  <circle cx="48" cy="50" r="44" fill="{GOLD}" fill-opacity="0.35"/>\n'
                        f'  <polygon points="{star(48, 52, 42, 19)}" fill="{GOLD}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
                        f'  <path d="M 36,34 L 41,26" stroke="{CREAM}" stroke-width="5" stroke-linecap="round"/>\n',
                        "end menu star, earned"))
    write("StarOff", svg(96, 96,
                         f'  <polygon points="{star(48, 52, 42, 19)}" fill="{MIST}" stroke="{INK}" stroke-width="6" stroke-linejoin="round" fill-opacity="0.9"/>\n',
                         "end menu star slot, not earned"))

    def panel(ribbon, comment, extra=""):
        return svg(640, 440,
                   f'  <rect x="14" y="22" width="612" height="410" rx="36" fill="{INK}" fill-opacity="0.35"/>\n'
                   f'  <rect x="10" y="12" width="612" height="410" rx="36" fill="{CLAY}" stroke="{INK}" stroke-width="6"/>\n'
                   f'  <rect x="30" y="32" width="572" height="370" rx="24" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>\n'
                   f'  <path d="M 50,380 L 582,380" stroke="{MIST}" stroke-width="4" stroke-linecap="round"/>\n'
                   f'  <path d="M 150,6 L 490,6 L 470,40 L 490,74 L 150,74 L 170,40 Z" fill="{ribbon}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
                   f'  <path d="M 176,20 L 464,20" stroke="{CREAM}" stroke-width="4" stroke-opacity="0.45" stroke-linecap="round"/>\n'
                   + extra, comment)

    write("MenuEndPanel", panel(GOLD, "end menu background: title ribbon on top, three star slots, room for texts",
                                "".join(f'  <polygon points="{star(x, 140, 44, 20)}" fill="{MIST}" fill-opacity="0.6" stroke="{INK}" stroke-width="4" stroke-opacity="0.4" stroke-linejoin="round"/>\n'
                                        for x in (196, 316, 436))))
    write("MenuDeadPanel", panel(EMBER, "death menu background: ember title ribbon, room for the rabbi and texts"))


if __name__ == "__main__":
    main()
