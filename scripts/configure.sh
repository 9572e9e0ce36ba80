#!/usr/bin/env bash
# Configures a build folder with the one set of flags every script uses for it, so that
# play.sh, test.sh and CI share what the others built. Prints the folder.
#   scripts/configure.sh              build/        the game and its tests
#   scripts/configure.sh --sanitize   build-asan/   the same with AddressSanitizer and UBSan
# ZOLBAR_COMPILE_JOBS=N in the environment limits the compilers of one build (all cores by
# default).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DZOLBAR_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags+=(-DZOLBAR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
[ -n "${ZOLBAR_COMPILE_JOBS:-}" ] && flags+=("-DZOLBAR_COMPILE_JOBS=$ZOLBAR_COMPILE_JOBS")
cmake -S . -B "$dir" -G Ninja "${flags[@]}" > /dev/null
echo "$dir"
