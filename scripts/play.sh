#!/usr/bin/env bash
# Installs what is missing, builds Zolbar and starts the game. Extra arguments go to the game.
# It builds in the same folder, with the same configuration, as scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
dir=$(./scripts/configure.sh)
cmake --build "$dir" --target zolbar
exec "./$dir/zolbar" "$@"
