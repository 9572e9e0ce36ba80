#!/usr/bin/env bash
# Installs the Debian packages the browser version needs to build and test, beside the
# desktop's (scripts/install-deps.sh): the WebAssembly compiler, what unpacks and prepares
# Debian source packages, and the browser the tests drive. Only what is missing is installed.
set -euo pipefail
packages=(
  emscripten            # the compiler (Debian's, with its own clang and binaryen)
  dpkg-dev patch        # apt-get source unpacks and patches the libraries' Debian sources
  tcl                   # SQLite's source tree makes its one-file form with tclsh
  chromium              # the browser the tests and the benchmark drive, headless
  nodejs npm            # playwright-core, which drives it
)
missing=()
for p in "${packages[@]}"; do
  # A node and npm from elsewhere serve as well as Debian's.
  case "$p" in nodejs|npm) command -v "${p/nodejs/node}" > /dev/null && continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
