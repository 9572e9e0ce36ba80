#!/usr/bin/env bash
# The kill soak at length: 1,000 runs of the real game killed with SIGKILL at random instants,
# each followed by the prefs database checks. Prints the failures and their count.
#   tests/soak/bench.sh [KILLS]     (builds build/zolbar first)
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(./scripts/configure.sh)
cmake --build "$dir" --target zolbar > /dev/null
SDL_AUDIODRIVER=dummy exec tests/soak/kill_soak.py --zolbar "$dir/zolbar" --kills "${1:-1000}" --jobs "$(nproc)"
