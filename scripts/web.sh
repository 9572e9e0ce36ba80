#!/usr/bin/env bash
# Installs what is missing, builds the browser version of Zolbar and serves it on a local port,
# printing the address to open (on this machine, or on a phone on the same network).
#   scripts/web.sh            build, then serve (port 8080, or ZOLBAR_WEB_PORT)
#   scripts/web.sh --build    build only; prints the folder that holds the page
# The libraries are built once per machine from Debian's sources (scripts/web-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh >&2
./scripts/web-install.sh
. scripts/web-env.sh
deps=$(./scripts/web-deps.sh)

dir=build-web
flags=(-DZOLBAR_WEB_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release)
[ -n "${ZOLBAR_COMPILE_JOBS:-}" ] && flags+=("-DZOLBAR_COMPILE_JOBS=$ZOLBAR_COMPILE_JOBS")
emcmake cmake -S . -B "$dir" -G Ninja "${flags[@]}" > /dev/null
cmake --build "$dir" >&2
if [ "${1:-}" = "--build" ]; then
  echo "$dir"
  exit 0
fi
exec python3 web/serve.py "$dir" --port "${ZOLBAR_WEB_PORT:-8080}"
