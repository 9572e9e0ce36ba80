#!/usr/bin/env python3
"""Checks Zolbar's SVG art against the style sheet (assets/art/STYLE.md).

Only what SDL2_image's nanosvg draws is allowed, attributes must be inline, width/height must
equal the viewBox size (1 unit = 1 pixel at zoom 1), and solid colours must come from the
palette. Exit status 1 when any file breaks a rule; each problem is one line "file: message".
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

PALETTE = {
    "#2B2233", "#4A4358", "#FFF7E6", "#CFCBDC", "#F4C39B", "#E58A6E", "#7E4B2B",
    "#C88A4E", "#FFC93C", "#E9472E", "#72C04B", "#2E7D5A", "#8FD8F6", "#3B6FD6",
    # haze colours, for background layers
    "#A5D3ED", "#6DB8BF", "#77A4BF", "#55A198", "#7ECA8F", "#667F97",
}
ALLOWED = {"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
           "defs", "linearGradient", "radialGradient", "stop"}
FORBIDDEN_ATTRS = {"class", "style"}
COLOUR_ATTRS = {"fill", "stroke", "stop-color"}


def local(tag):
    return tag.split("}", 1)[-1]


def check(path):
    problems = []
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        return [f"{path}: not well-formed XML: {e}"]
    if local(root.tag) != "svg":
        return [f"{path}: root element is not svg"]
    vb = root.get("viewBox")
    if not vb:
        problems.append(f"{path}: no viewBox")
    else:
        parts = [float(v) for v in re.split(r"[ ,]+", vb.strip())]
        w, h = root.get("width"), root.get("height")
        if w is None or h is None or abs(float(w) - parts[2]) > 1e-6 or abs(float(h) - parts[3]) > 1e-6:
            problems.append(f"{path}: width/height ({w}x{h}) differ from the viewBox size")
    ids = {el.get("id") for el in root.iter() if el.get("id")}
    for el in root.iter():
        tag = local(el.tag)
        if tag not in ALLOWED:
            problems.append(f"{path}: element <{tag}> is not drawn by nanosvg")
        for attr, value in el.attrib.items():
            name = local(attr)
            if name in FORBIDDEN_ATTRS:
                problems.append(f"{path}: attribute {name} on <{tag}> (use inline attributes)")
            if name in COLOUR_ATTRS:
                v = value.strip()
                if v == "none":
                    continue
                m = re.fullmatch(r"url\(#([\w-]+)\)", v)
                if m:
                    if m.group(1) not in ids:
                        problems.append(f"{path}: {name} refers to missing #{m.group(1)}")
                    continue
                if v.upper() not in PALETTE:
                    problems.append(f"{path}: colour {v} on <{tag}> is not in the palette")
    return problems


def main(argv):
    repo = Path(__file__).resolve().parents[2]
    files = [Path(a) for a in argv] or sorted((repo / "assets").rglob("*.svg"))
    problems = [p for f in files for p in check(f)]
    for p in problems:
        print(p)
    print(f"{len(files)} files checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
