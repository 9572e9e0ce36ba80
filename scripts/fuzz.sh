#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, with clang, ASan and UBSan, in build-fuzz/) and runs
# each on its seed corpus (fuzz/corpus/<target>/ and the game's own files of that kind).
#   scripts/fuzz.sh                 10 million executions of each target
#   scripts/fuzz.sh --runs N        N executions of each
#   scripts/fuzz.sh --seconds S     S seconds of each (what CI runs)
# Targets run side by side. A crash, hang, leak or sanitizer report fails the script and
# leaves its input in build-fuzz/findings/<target>/: fix the fault, then keep the input in
# fuzz/corpus/<target>/ so that every later run tries it again.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

limit=(-runs=10000000)
case "${1:-}" in
  --runs) limit=("-runs=$2") ;;
  --seconds) limit=("-max_total_time=$2") ;;
  "") ;;
  *) echo "usage: scripts/fuzz.sh [--runs N | --seconds S]" >&2; exit 2 ;;
esac

dir=build-fuzz
jobs=()
[ -n "${ZOLBAR_COMPILE_JOBS:-}" ] && jobs=("-DZOLBAR_COMPILE_JOBS=$ZOLBAR_COMPILE_JOBS")
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DZOLBAR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${jobs[@]}" > /dev/null
cmake --build "$dir" --target fuzz

# The game's own files seed each target beside its corpus in the tree.
declare -A seeds=(
  [records]=""
  [scene]="assets/scenes"
  [prefab]="assets/Resources/Prefabs assets/Resources/PrefabEffects"
  [clip]=""
  [tiled_map]="assets/levels"
  [replay]="tests/replays"
  [svg]="assets/Resources/Images/Gui"
)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy

pids=()
names=()
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  work="$dir/corpus/$name"
  findings="$dir/findings/$name"
  mkdir -p "$work" "$findings" "fuzz/corpus/$name"
  extra=()
  for s in ${seeds[$name]:-}; do [ -d "$s" ] && extra+=("$s"); done
  # A leak inside a library built without frame pointers needs the slow unwinder to be named
  # (and suppressed); only the picture reader meets one.
  unwind=1
  [ "$name" = svg ] && unwind=0
  # New inputs go to the build folder's corpus; the tree's corpus and the game's files only seed.
  ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=$unwind" "$dir/fuzz_$name" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=131072 \
    -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work" "fuzz/corpus/$name" "${extra[@]}" > "$dir/fuzz-$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz-${names[$i]}.log" | grep -o '[0-9]*$' || true)
    echo "fuzz ${names[$i]}: ${runs:-?} executions, nothing found"
  else
    failed=1
    echo "fuzz ${names[$i]}: FAILED (inputs in $dir/findings/${names[$i]}/), the end of its log:"
    tail -40 "$dir/fuzz-${names[$i]}.log"
  fi
done
exit $failed
