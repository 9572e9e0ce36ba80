#!/usr/bin/env bash
# Regenerates the level editor's object types from the templates under assets/Resources/.
# Run it after adding or changing a prefab; the test suite fails while the file is stale.
#   tools/levels/make_object_types.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
cmake --build "$build" --target zolbar >/dev/null
"$build/zolbar" object-types assets/levels/objecttypes.json
