#!/usr/bin/env bash
# Time from launching the game to its first presented frame, for the main screen and level 1,
# broken into phases (the game marks them when ZOLBAR_STARTUP_TRACE is set): loading (process
# start, prefs, the first scene), the window, the first frame's update, its drawing (which
# rasterises and uploads the pictures it shows) and the present. Each case runs with an empty
# picture cache ("cold") and again with the cache the cold runs left ("warm"); the median of
# several runs is shown, with the least total beside it, on the clock and in CPU time.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
runs=${2:-5}
game=$dir/zolbar
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

xvfb-run -a -s "-screen 0 1280x720x24" bash -s "$game" "$work" "$runs" <<'INNER'
set -euo pipefail
game=$1 work=$2 runs=$3
for scene in MainScreen levels/Level1.tmj; do
    name=${scene##*/}; name=${name%%.*}
    for cache in cold warm; do
        for i in $(seq "$runs"); do
            [ "$cache" = cold ] && rm -rf "$work/cache"
            rm -f "$work/prefs.db"
            start=$(date +%s%6N)
            XDG_CACHE_HOME="$work/cache" ZOLBAR_STARTUP_TRACE=1 "$game" --scene "$scene" \
                --prefs "$work/prefs.db" --frames 1 2> "$work/trace" > /dev/null
            echo "$name $cache $start $(grep '^startup ' "$work/trace" | tr '\n' ' ')"
        done
    done
done > "$work/runs.txt"
INNER

python3 - "$work/runs.txt" <<'PY'
import statistics, sys
phases = ["loaded", "window", "logic", "drawn", "present"]
labels = {"loaded": "load", "window": "window", "logic": "update", "drawn": "draw",
          "present": "present"}
cases = {}
for line in open(sys.argv[1]):
    f = line.split()
    name, cache, start = f[0], f[1], int(f[2])
    marks = {f[i + 1]: (int(f[i + 2]), int(f[i + 3])) for i in range(3, len(f) - 3)
             if f[i] == "startup"}
    if not all(p in marks for p in phases):
        print(f"{name} ({cache}): a run did not reach its first frame")
        continue
    prev, prev_cpu, wall, cpu = start, 0, {}, {}
    for p in phases:
        wall[labels[p]] = (marks[p][0] - prev) / 1000
        cpu[labels[p]] = (marks[p][1] - prev_cpu) / 1000
        prev, prev_cpu = marks[p]
    wall["total"] = (marks["present"][0] - start) / 1000
    cpu["total"] = marks["present"][1] / 1000
    cases.setdefault((name, cache), []).append((wall, cpu))
cols = list(labels.values()) + ["total"]
def table(title, pick):
    print(f"{title:26}" + "".join(f"{c:>9}" for c in cols) + f"{'least':>9}")
    for (name, cache), runs in cases.items():
        rows = [pick(r) for r in runs]
        print(f"{'  ' + name + ' (' + cache + ')':26}" +
              "".join(f"{statistics.median(r[c] for r in rows):9.1f}" for c in cols) +
              f"{min(r['total'] for r in rows):9.1f}")
# On a busy machine the clock also counts waits for a core; the CPU time is what the start costs.
table("clock ms, median", lambda r: r[0])
table("CPU ms (all threads)", lambda r: r[1])
PY
