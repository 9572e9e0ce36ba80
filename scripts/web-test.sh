#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/web.sh --build), then drives Debian's chromium
# as a phone, by touch, with npm's playwright-core (which never fetches a browser of its own).
# The screenshot test compares with the desktop program in build/ (scripts/test.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(./scripts/web.sh --build)
cd web/tests
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
ZOLBAR_WEB_BUILD="$(cd "../../$dir" && pwd)" node --test browser.test.mjs
