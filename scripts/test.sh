#!/usr/bin/env bash
# Installs what is missing, builds Zolbar and its tests, and runs every test.
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the same suite with AddressSanitizer and UBSan, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

sanitize=()
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=(--sanitize)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Leaks inside system libraries only; every leak of ours fails its test.
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

dir=$(./scripts/configure.sh "${sanitize[@]}")
cmake --build "$dir"
cd "$dir"
# Window tests need a display; Xvfb gives them one with Mesa's software renderer.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$(nproc)"
