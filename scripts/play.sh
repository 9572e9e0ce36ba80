#!/usr/bin/env bash
# Installs what is missing, builds Zolbar and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja > /dev/null
cmake --build build --target zolbar
exec ./build/zolbar "$@"
