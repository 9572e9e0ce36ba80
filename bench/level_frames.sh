#!/usr/bin/env bash
# Every story level as the player sees it on the software renderer (a virtual display: no GPU),
# at 2400x1080 and at 2560x1440: its finishing replay played unpaced in a window, and the level
# paused at its slowest frame. Prints one table: per level and size the median, 99th-percentile
# and slowest frame in ms (update, draw and present), the median and 99th percentile of the CPU
# time of a frame, and the CPU a second of the pause costs paced at 60 fps with how many of its
# frames drew anything new ("no pause" where the level could not be paused there: its end or
# death menu was up, which has no pause button). The wall-clock figures show the machine's load
# (the load average is printed with the table); the CPU times much less so.
# Usage: bench/level_frames.sh [build-dir] [levels regex, e.g. '(1|15|30)']
# JOBS=N measures N levels side by side (default 1: steadier figures).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
levels=${2:-'[0-9]+'}
jobs=${JOBS:-1}
bench=${ZOLBAR_BENCH:-}
if [ -z "$bench" ]; then
    cmake --build "$dir" --target zolbar_bench > /dev/null
    bench=$dir/zolbar_bench
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy

run() {  # level width height
    xvfb-run -a -s "-screen 0 2560x1440x24" "$bench" --benchmark_filter="BM_LevelFrames/$1/$2/$3/" \
        --benchmark_format=json > "$out/$1-$2.json" 2> /dev/null || true
}
export -f run
export bench out
for size in "2400 1080" "2560 1440"; do
    for level in $(seq 1 30); do
        if [[ $level =~ ^${levels}$ ]]; then echo "$level $size"; fi
    done
done | xargs -P "$jobs" -L 1 bash -c 'run "$@"' _

python3 - "$out" <<'PY'
import glob, json, os, sys
rows = {}
for f in glob.glob(sys.argv[1] + "/*.json"):
    try:
        data = json.load(open(f))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        _, level, w, h = b["name"].split("/")[:4]
        rows[(int(level), f"{w}x{h}")] = b
sizes = ["2400x1080", "2560x1440"]
print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
head = "level"
for s in sizes:
    head += f" | {s}: median  p99   max (frame) cpu: median  p99  paused ms/s, drawn"
print(head)
worst = {s: (0, 0) for s in sizes}
for level in sorted({k[0] for k in rows}):
    line = f"{level:5d}"
    for s in sizes:
        b = rows.get((level, s))
        if not b or "median_ms" not in b:
            line += " | " + (b.get("error_message", "no run") if b else "no run")[:60].ljust(60)
            continue
        line += (f" | {b['median_ms']:17.1f} {b['p99_ms']:5.1f} {b['max_ms']:5.1f} ({b['slowest_frame']:5.0f})"
                 f" {b['cpu_median_ms']:11.1f} {b['cpu_p99_ms']:5.1f}"
                 f" {b['paused_cpu_ms_per_s']:10.1f}, {b['paused_drawn']:3.0f}/{b['paused_frames']:.0f}"
                 + ("" if b.get("paused_time_scale", 0) == 0 else " (no pause: a menu up)"))
        worst[s] = max(worst[s], (b["p99_ms"], level))
    print(line)
for s in sizes:
    print(f"highest p99 at {s}: {worst[s][0]:.1f} ms (level {worst[s][1]})")
PY
