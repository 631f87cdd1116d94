#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, makes trees under /tmp, and prints how the file list, a rename
# run, renumberings that collide (a chain, swaps), a copy run and the memory of a run
# over a million files compare with find, a bare renameat2 loop and cp. Deletes the trees.
#   bench/run_filelist.sh [list|rename|collide|copy|memory]...   (all when none is named)
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_run
build=$bench_dir
bench=$build/bench/bench_run

data=$(mktemp -d /tmp/tessellon-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
# Runs write journals (and may fill the trash): not in the user's home.
export XDG_STATE_HOME=$data/state XDG_DATA_HOME=$data/data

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

run_collide() {
  echo "== renumbering 100,000 files that collide: a chain over the whole list, 50,000 swaps"
  local chain=() swap=() peers=() c w p
  for _ in 1 2 3; do
    "$bench" makecounted "$data/chain" 100000
    "$bench" makecounted "$data/swap" 100000
    "$bench" make "$data/loop" 1 100000 jpg 0
    chain+=("$("$bench" renumber "$data/chain" 100000 chain | cut -d' ' -f1)")
    swap+=("$("$bench" renumber "$data/swap" 100000 swap | cut -d' ' -f1)")
    peers+=("$("$bench" renameloop "$data/loop" 100000 | cut -d' ' -f1)")
    rm -rf "$data/chain" "$data/swap" "$data/loop"
  done
  c=$(best "${chain[@]}"); w=$(best "${swap[@]}"); p=$(best "${peers[@]}")
  echo "chain ${c}s  renameat2 loop ${p}s  ratio $(ratio "$c" "$p") (target <= 3)"
  echo "50,000 swaps ${w}s  renameat2 loop ${p}s  ratio $(ratio "$w" "$p") (target <= 4)"
}

run_memory() {
  echo "== peak memory of a planned rename run over 1,000,000 files in 1,000 directories"
  "$bench" make "$data/tree" 1000 1000 jpg 0
  local line kb
  line=$("$bench" renametree "$data/tree")
  kb=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' <<<"$line")
  echo "run ${line%% *}s  peak memory $((kb / 1024)) MB (target <= 400)"
  rm -rf "$data/tree"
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
[ ${#parts[@]} -eq 0 ] && parts=(list rename collide copy memory)
for part in "${parts[@]}"; do
  "run_$part"
done
