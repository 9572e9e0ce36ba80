#!/usr/bin/env bash
# Redraws docs/screens.svg from the graph the robot's last ctest run wrote (build/robot).
#   tools/robot/draw_screens.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
"$build/zolbar_robot" report --in "$build/robot" --dot "$build/robot/screens.dot" > "$build/robot/report.txt" || true
dot -Tsvg "$build/robot/screens.dot" -o docs/screens.svg
echo "docs/screens.svg redrawn; the robot's report is in $build/robot/report.txt"
