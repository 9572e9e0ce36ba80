#!/usr/bin/env bash
# Builds the SDL2_image (nanosvg) art previewer and writes contact sheets, posed figures and a
# mock game screen to build-art/preview/. Usage: tools/art/preview.sh [sheet|figures|scene|all]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/build-art/preview"
bin="$root/build-art/svg_preview"
mkdir -p "$out"
src="$root/tools/art/svg_preview.cpp"
clip="$root/src/platform/anim_clip.cpp"
if [ ! -x "$bin" ] || [ "$src" -nt "$bin" ] || [ "$clip" -nt "$bin" ]; then
  g++ -std=c++20 -O1 -I"$root/src" -o "$bin" "$src" "$clip" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
fi
export ZOLBAR_ROOT="$root"
what="${1:-all}"
cd "$root"

sheet() {  # sheet NAME CELL FILES...
  local name="$1" cell="$2"; shift 2
  if [ "$#" -gt 0 ]; then "$bin" sheet "$out/$name.png" "$cell" "$@" && echo "$out/$name.png"; fi
}

if [ "$what" = sheet ] || [ "$what" = all ]; then
  shopt -s nullglob
  sheet hero 96 assets/Resources/Sprites/Borvik/*.svg
  sheet donkey 96 assets/Resources/Sprites/Donkey/*.svg
  sheet rabbi 128 assets/Resources/Sprites/Rabbi/*.svg
  sheet gui 112 assets/Resources/Images/Gui/*.svg
  sheet world 160 assets/Resources/Sprites/World/*.svg assets/Resources/Sprites/*.svg
  sheet backgrounds 400 assets/Resources/Sprites/Background/*.svg
fi
if [ "$what" = figures ] || [ "$what" = all ]; then
  for rig in assets/clips/*.rig.json; do
    name="$(basename "$rig" .rig.json)"
    clips="assets/clips/$name.anim.json"
    poses=()
    if [ -f "$clips" ]; then
      # every state at a few frames across its length
      mapfile -t poses < <(python3 - "$clips" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for name, st in d["states"].items():
    n = st.get("frames", 1)
    for f in sorted({0, n // 3, (2 * n) // 3}):
        print(f"{name}:{f}")
PY
)
    else
      clips=-
    fi
    "$bin" rig "$out/figure-$name.png" 1.5 "$rig" "$clips" "${poses[@]}" && echo "$out/figure-$name.png"
  done
fi
if [ "$what" = scene ] || [ "$what" = all ]; then
  for s in tools/art/scenes/*.json; do
    "$bin" scene "$out/scene-$(basename "$s" .json).png" "$s" && echo "$out/scene-$(basename "$s" .json).png"
  done
fi
