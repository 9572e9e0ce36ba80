#!/usr/bin/env bash
# Zolbar's renderer against the baseline (installed by `scripts/install-deps.sh --bench`, left
# at rest on its first screen), both under the same Xvfb at 1280x720: frame time (median, p99)
# of a busy scene, time to the first frame, CPU per second when paced, and peak RSS; then the
# game itself as played, paced at 60 fps by its window: level 1 running its finishing replay,
# level 1 paused and the main screen at rest, each as the CPU per second of its frames after
# the start (two runs of different lengths, differenced), with the pixels it fills per drawn
# frame and its peak RSS.
# Usage: bench/render_vs_baseline.sh [build-dir]
# ZOLBAR_BENCH=path runs an already built benchmark binary instead of building one (and the
# game beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --bench
dir=${1:-build}
bench=${ZOLBAR_BENCH:-}
if [ -z "$bench" ]; then
    cmake -S . -B "$dir" -G Ninja > /dev/null
    cmake --build "$dir" --target zolbar_bench zolbar > /dev/null
    bench=$dir/zolbar_bench
fi
game=$(dirname "$bench")/zolbar
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy
export PATH="$PATH:/usr/games"
# The baseline: the program its package puts in /usr/games, with the arguments that put it on
# its first screen at our size.
files=$(dpkg -L "$(./scripts/install-deps.sh --baseline-package)" 2> /dev/null || true)
baseline=$(grep -m1 '^/usr/games/.' <<< "$files" || echo none)
export BASELINE_CMD=$baseline BASELINE_ARGS="--renderer sdl -g 1280x720"

xvfb-run -a -s "-screen 0 1280x720x24" bash -s "$bench" "$game" "$out" "$PWD" <<'INNER'
set -euo pipefail
bench=$1 game=$2 out=$3 tree=$4
"$bench" --benchmark_filter='BM_RenderBusyScene' --benchmark_format=json \
    > "$out/zolbar.json" 2> /dev/null

# name frames args...: "name frames elapsed user system maxrss-kB", the run's fill line and the
# renderer it drew with.
play() {
    local name=$1 frames=$2
    shift 2
    rm -f "$out/prefs.db"
    /usr/bin/time -f "%e %U %S %M" -o "$out/time" "$game" --prefs "$out/prefs.db" \
        --frames "$frames" "$@" > /dev/null 2> "$out/log" || true
    echo "$name $frames $(tail -1 "$out/time") $(grep -o 'filled per drawn frame [0-9.]*' \
        "$out/log" | grep -o '[0-9.]*$' || echo 0) $(grep -o 'on renderer [^ ]*' "$out/log" |
        grep -o '[^ ]*$' || echo none)" >> "$out/game.txt"
}
level=(--scene levels/Level1.tmj)
# Ten seconds of running at 60 fps; a screen at rest runs twenty frames a second.
play running 60 "${level[@]}" --input "$tree/tests/replays/level1-finish.jsonl"
play running 660 "${level[@]}" --input "$tree/tests/replays/level1-finish.jsonl"
play paused 120 "${level[@]}" --input "$tree/bench/level1-pause.jsonl"
play paused 320 "${level[@]}" --input "$tree/bench/level1-pause.jsonl"
play still 60 --scene MainScreen
play still 260 --scene MainScreen

if ! command -v "$BASELINE_CMD" > /dev/null; then
    echo "not installed: no baseline" > "$out/baseline.txt"
    exit 0
fi
# Time to its window (named like the program, without its version digit), then ten seconds on
# its first screen.
window=$(basename "$BASELINE_CMD")
window=${window%%[0-9]*}
start=$(date +%s.%N)
# shellcheck disable=SC2086
/usr/bin/time -f "%e %U %S %M" -o "$out/baseline.time" \
    "$BASELINE_CMD" $BASELINE_ARGS > /dev/null 2>&1 &
pid=$!
for _ in $(seq 3000); do
    xwininfo -root -tree 2> /dev/null | grep -i "$window" > /dev/null && break
    sleep 0.01
done
shown=$(date +%s.%N)
sleep 10
# Stop the game itself (the child of time, which then reports its figures). It does not
# leave its first screen on SIGINT or SIGTERM.
kill -KILL "$(pgrep -P "$pid")" 2> /dev/null || true
wait "$pid" 2> /dev/null || true
echo "$start $shown $(tail -1 "$out/baseline.time")" > "$out/baseline.txt"
INNER

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
runs = {b["name"].split("/")[0]: b for b in json.load(open(out + "/zolbar.json"))["benchmarks"]}
frame, paced = runs["BM_RenderBusySceneFrame"], runs["BM_RenderBusyScenePaced"]
print("Zolbar, 300 sprites + 30 texts + 10 screen images, zooming camera, 1280x720:")
print(f"  frame time median {frame['median_ms']:.2f} ms, p99 {frame['p99_ms']:.2f} ms (unpaced)")
print(f"  first presented frame {frame['first_frame_ms']:.0f} ms after start")
print(f"  paced at 60 fps: {paced['fps']:.1f} fps, {paced['cpu_ms_per_s']:.0f} ms CPU per second")
print(f"  peak RSS {max(frame['peak_rss_mb'], paced['peak_rss_mb']):.1f} MB")
game, drawnWith = {}, "no"
for line in open(out + "/game.txt"):
    name, frames, elapsed, user, system, rss, fill, renderer = line.split()
    game.setdefault(name, []).append((int(frames), float(elapsed), float(user) + float(system),
                                      float(rss) / 1024, float(fill)))
    drawnWith = renderer
labels = {"running": "level 1 running (its finishing replay)", "paused": "level 1 paused",
          "still": "the main screen at rest"}
figures = {}
print(f"Zolbar as played, paced at 60 fps by its window ({drawnWith} renderer), after its start:")
for name, label in labels.items():
    (f0, e0, c0, r0, _), (f1, e1, c1, r1, fill) = sorted(game[name])
    cpu = 1000 * (c1 - c0) / max(e1 - e0, 1e-9)
    figures[name] = (cpu, max(r0, r1))
    print(f"  {label}: {cpu:.0f} ms CPU per second, {(f1 - f0) / max(e1 - e0, 1e-9):.0f} frames "
          f"per second, {fill:.2f} screens filled per drawn frame, peak RSS {max(r0, r1):.1f} MB")
text = open(out + "/baseline.txt").read().split()
if len(text) < 6:
    print("Baseline: " + " ".join(text))
    sys.exit(0)
start, shown, elapsed, user, system, rss_kb = map(float, text[:6])
cpu = (user + system) * 1000 / elapsed
rss = rss_kb / 1024
print("Baseline at rest, ten seconds:")
print(f"  window shown {1000 * (shown - start):.0f} ms after start")
print(f"  {cpu:.0f} ms CPU per second, peak RSS {rss:.1f} MB")
print("Ratios Zolbar / baseline:")
print(f"  busy scene: CPU per second {paced['cpu_ms_per_s'] / cpu:.2f}, "
      f"peak RSS {max(frame['peak_rss_mb'], paced['peak_rss_mb']) / rss:.2f}")
print(f"  level 1 running: CPU per second {figures['running'][0] / cpu:.2f}, "
      f"peak RSS {figures['running'][1] / rss:.2f}")
print(f"  level 1 paused: CPU per second {figures['paused'][0] / cpu:.2f}")
print(f"  main screen at rest: CPU per second {figures['still'][0] / cpu:.2f}")
print(f"  start to first frame {frame['first_frame_ms'] / (1000 * (shown - start)):.2f}")
PY
