#!/usr/bin/env bash
# Builds the benchmarks, makes trees under /tmp, and prints how the file list, a rename
# run and a copy run compare with find, a bare renameat2 loop and cp. Deletes the trees.
#   bench/run_filelist.sh [list|rename|copy]...   (all three when none is named)
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
build=${TESSELLON_BENCH_BUILD_DIR:-$TESSELLON_ROOT/build-bench}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$TESSELLON_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSELLON_BUILD_BENCH=ON -DTESSELLON_BUILD_TESTS=OFF -DTESSELLON_BUILD_UI=OFF >/dev/null
fi
cmake --build "$build" --target bench_run --parallel 2 >/dev/null
bench=$build/bench/bench_run

data=$(mktemp -d /tmp/tessellon-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT

now() { date +%s.%N; }
# seconds COMMAND...: wall time of one run, output dropped.
seconds() {
  local s e
  s=$(now); "$@" >/dev/null; e=$(now)
  awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
best() { printf '%s\n' "$@" | sort -g | head -1; }

run_list() {
  echo "== file list: 1,000,000 files in 1,000 directories, filter *.jpg;"
  "$bench" make "$data/tree" 1000 1000 jpg 0
  # Warm the caches for both sides, then take the best of three.
  find "$data/tree" -type f -name '*.jpg' >/dev/null
  "$bench" list "$data/tree" >/dev/null
  local ours=() peers=() line kb
  for _ in 1 2 3; do
    peers+=("$(seconds find "$data/tree" -type f -name '*.jpg')")
    line=$("$bench" list "$data/tree")
    ours+=("${line%% *}")
    kb=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' <<<"$line")
  done
  local o p
  o=$(best "${ours[@]}"); p=$(best "${peers[@]}")
  echo "BuildFileList ${o}s  find ${p}s  ratio $(ratio "$o" "$p") (target <= 1.5)"
  echo "peak memory $((kb / 1024)) MB (target <= 400)"
  rm -rf "$data/tree"
}

run_rename() {
  echo "== rename run: 100,000 files, mask %ofname%_%Lead100%%oext%"
  local ours=() peers=() o p
  for _ in 1 2 3; do
    "$bench" make "$data/ours" 1 100000 jpg 0
    "$bench" make "$data/loop" 1 100000 jpg 0
    ours+=("$("$bench" rename "$data/ours" | cut -d' ' -f1)")
    peers+=("$("$bench" renameloop "$data/loop" 100000 | cut -d' ' -f1)")
    rm -rf "$data/ours" "$data/loop"
  done
  o=$(best "${ours[@]}"); p=$(best "${peers[@]}")
  echo "RunJob ${o}s  renameat2 loop ${p}s  ratio $(ratio "$o" "$p") (target <= 2)"
}

run_copy() {
  echo "== copy run: 1,000 files of 1 MiB"
  "$bench" make "$data/src" 1 1000 bin 1048576
  cat "$data"/src/* >/dev/null
  local ours=() peers=() o p
  for _ in 1 2 3; do
    mkdir "$data/out" "$data/cp"
    ours+=("$("$bench" copy "$data/src" "$data/out" | cut -d' ' -f1)")
    peers+=("$(seconds cp --preserve=timestamps "$data"/src/* "$data/cp/")")
    rm -rf "$data/out" "$data/cp"
  done
  o=$(best "${ours[@]}"); p=$(best "${peers[@]}")
  echo "RunJob copy ${o}s  cp --preserve=timestamps ${p}s  ratio $(ratio "$o" "$p") (target <= 1.2)"
}

parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(list rename copy)
for part in "${parts[@]}"; do
  "run_$part"
done
