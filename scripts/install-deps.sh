#!/usr/bin/env bash
# Installs the Debian packages Zolbar needs to build, test, benchmark and make its assets.
# Only what is missing is installed; run as root or with sudo available.
#   --bench             also installs what the benchmarks compare against
#   --baseline-package  prints the package of the renderer benchmark's baseline and stops
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  clang libclang-rt-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libbox2d-dev nlohmann-json3-dev libtweeny-dev libsqlite3-dev sqlite3
  libcurl4-openssl-dev libssl-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth libgl1-mesa-dri sox libsox-fmt-all espeak-ng fonts-dejavu-core
  tiled  # the level editor; the tests save every map with its command line
  nodejs  # runs the title's cloud script in its test
  graphviz  # draws the robot's graph of screens (docs/screens.svg)
)
# The renderer benchmark's baseline, only when asked for: scripts/install-deps.sh --bench
baseline_package=supertux
[ "${1:-}" = "--baseline-package" ] && { echo "$baseline_package"; exit 0; }
[ "${1:-}" = "--bench" ] && packages+=("$baseline_package")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
