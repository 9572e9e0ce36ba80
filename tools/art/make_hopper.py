#!/usr/bin/env python3
"""Draws the tap-to-fly levels' hazards: the standing and hanging pipes and the spike beds."""
import os

INK = "#2B2233"; COAL = "#4A4358"; MIST = "#CFCBDC"; EMBER = "#E9472E"; CREAM = "#FFF7E6"
LINE = f'stroke="{INK}" stroke-linejoin="round" stroke-linecap="round"'
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources", "Sprites", "Hopper")


def pipe(up):
    """An iron pipe 700 long behind its mouth at y 0; the ember collar bristles toward the gap."""
    W, L = 100, 700
    sgn = 1 if up else -1

    def Y(v):
        return v * sgn

    out = [f'<ellipse cx="0" cy="{Y(-10)}" rx="92" ry="46" fill="{EMBER}" fill-opacity="0.25"/>']
    y0, y1 = sorted([Y(34), Y(L)])
    out.append(f'<rect x="{-W/2+8}" y="{y0}" width="{W-16}" height="{y1-y0}" fill="{COAL}" '
               f'stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>')
    for k in range(1, 6):
        yy = Y(34 + k * 110)
        out.append(f'<rect x="{-W/2+4}" y="{yy-9}" width="{W-8}" height="18" fill="{MIST}" {LINE} stroke-width="4"/>')
        for rx in (-30, 0, 30):
            out.append(f'<circle cx="{rx}" cy="{yy}" r="3.5" fill="{INK}"/>')
    hy0, hy1 = sorted([Y(40), Y(L)])
    out.append(f'<rect x="{-W/2+18}" y="{hy0}" width="9" height="{hy1-hy0}" fill="{CREAM}" fill-opacity="0.35"/>')
    cy0, cy1 = sorted([Y(0), Y(36)])
    out.append(f'<rect x="{-W/2-8}" y="{cy0}" width="{W+16}" height="{cy1-cy0}" rx="6" fill="{EMBER}" {LINE} stroke-width="4"/>')
    out.append(f'<line x1="{-W/2}" y1="{Y(18)}" x2="{W/2}" y2="{Y(18)}" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
    n, span = 5, W + 16
    for i in range(n):
        x0 = -span / 2 + i * span / n; x1 = x0 + span / n; xm = (x0 + x1) / 2
        out.append(f'<polygon points="{x0:.1f},{Y(0)} {xm:.1f},{Y(-38)} {x1:.1f},{Y(0)}" fill="{MIST}" {LINE} stroke-width="3"/>')
        out.append(f'<polygon points="{xm-3:.1f},{Y(-26)} {xm:.1f},{Y(-38)} {xm+3:.1f},{Y(-26)}" fill="{EMBER}"/>')
    vb = (-70, -50, 140, L + 50) if up else (-70, -L, 140, L + 50)
    kind = "standing" if up else "hanging"
    body = "\n  ".join(out)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{vb[2]}" height="{vb[3]}" '
            f'viewBox="{vb[0]} {vb[1]} {vb[2]} {vb[3]}">\n'
            f'  <!-- {kind} pipe: an iron pipe whose ember collar bristles with spikes toward the gap; '
            f'pivot at the collar\'s edge -->\n  {body}\n</svg>\n')


def spikes(up):
    """A bed of iron teeth with ember tips, 256 wide."""
    W, H = 256, 56
    sgn = -1 if up else 1

    def Y(v):
        return v * sgn

    out = [f'<ellipse cx="0" cy="{Y(24)}" rx="{W/2+8}" ry="36" fill="{EMBER}" fill-opacity="0.25"/>']
    by0, by1 = sorted([Y(0), Y(14)])
    out.append(f'<rect x="{-W/2}" y="{by0}" width="{W}" height="{by1-by0}" rx="4" fill="{COAL}" {LINE} stroke-width="4"/>')
    n = 8
    for i in range(n):
        x0 = -W / 2 + i * W / n; x1 = x0 + W / n; xm = (x0 + x1) / 2
        h = H if i % 2 == 0 else H - 12
        out.append(f'<polygon points="{x0+2:.1f},{Y(12)} {xm:.1f},{Y(h)} {x1-2:.1f},{Y(12)}" fill="{MIST}" {LINE} stroke-width="3"/>')
        out.append(f'<polygon points="{xm-4:.1f},{Y(h-16)} {xm:.1f},{Y(h)} {xm+4:.1f},{Y(h-16)}" fill="{EMBER}"/>')
    vb = (-W / 2 - 12, -H - 16, W + 24, H + 20) if up else (-W / 2 - 12, -4, W + 24, H + 20)
    kind = ("a bed of spikes on the ground; pivot bottom-centre" if up
            else "spikes hanging from above; pivot top-centre")
    body = "\n  ".join(out)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{vb[2]}" height="{vb[3]}" '
            f'viewBox="{vb[0]} {vb[1]} {vb[2]} {vb[3]}">\n'
            f'  <!-- {kind}: iron teeth with ember tips -->\n  {body}\n</svg>\n')


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, text in [("PipeBottom", pipe(True)), ("PipeTop", pipe(False)),
                       ("Spikes", spikes(True)), ("SpikesHanging", spikes(False))]:
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)
