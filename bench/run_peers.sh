#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every row of the speed table in one run: Tessellon beside a bare renameat2 loop and
# the renamers people use (perl's rename and mmv, installed here for the benchmark
# only), each tree made anew before each run, medians of ROUNDS runs.
#   bench/run_peers.sh [FILES [ROUNDS]]      (100000 files, 5 rounds)
#   TESSELLON_BENCH_HUGE=1 also tries the dry run over 10,000,000 files.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}" rename mmv time
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_run bench_undo bench_window tessellon-run
run="$bench_dir/bench/bench_run"
undo="$bench_dir/bench/bench_undo"
window="$bench_dir/bench/bench_window"
driver="$bench_dir/cli/tessellon-run"
files=${1:-100000}
rounds=${2:-5}

data=$(mktemp -d /tmp/tessellon-bench-peers.XXXXXX)
trap 'rm -rf "$data"' EXIT
export XDG_STATE_HOME=$data/state XDG_DATA_HOME=$data/data

now() { date +%s.%N; }
# seconds COMMAND...: the wall time of the whole process, output dropped.
seconds() {
  local s e
  s=$(now); "$@" >/dev/null 2>&1; e=$(now)
  awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() { printf '%-58s %8s   goal %s\n' "$1" "$2" "$3"; }
# A new tree, written out before the clock starts: the writeback of making it would
# otherwise land in whichever timed run follows, and its cost varies from run to run.
fresh() { rm -rf "$1"; "$run" make "$1" 1 "$files" jpg 0 >/dev/null; sync; }
counted() { rm -rf "$1"; "$run" makecounted "$1" "$files" >/dev/null; sync; }
# peak_mb COMMAND...: the largest resident size of the process, in MB.
peak_mb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%d", $1 / 1024 }'; }

echo "== $files files, medians of $rounds; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

ours=() loop=() looked=() chain=() swaps=()
for _ in $(seq "$rounds"); do
  fresh "$data/a"; ours+=("$("$run" rename "$data/a" | cut -d' ' -f1)")
  fresh "$data/b"; loop+=("$("$run" renameloop "$data/b" "$files" | cut -d' ' -f1)")
  fresh "$data/b"; looked+=("$("$run" renameloop "$data/b" "$files" look | cut -d' ' -f1)")
  counted "$data/c"; chain+=("$("$run" renumber "$data/c" "$files" chain | cut -d' ' -f1)")
  counted "$data/c"; swaps+=("$("$run" renumber "$data/c" "$files" swap | cut -d' ' -f1)")
done
l=$(median "${loop[@]}")
# What a look at each file before its move costs, whoever makes it: the floor of a
# guarded run against the bare loop.
row "lstat and renameat2 loop / renameat2 loop (the floor)" "$(ratio "$(median "${looked[@]}")" "$l")" "-"
row "rename, planned and checked / renameat2 loop" "$(ratio "$(median "${ours[@]}")" "$l")" "<= 1.3"
row "chain over all files / renameat2 loop" "$(ratio "$(median "${chain[@]}")" "$l")" "<= 1.5"
row "swaps of half the files / renameat2 loop" "$(ratio "$(median "${swaps[@]}")" "$l")" "<= 2"

u=$("$undo" "$data/u" "$files" "$rounds" | sed -n 's/^undo .* ratio \([0-9.]*\).*/\1/p')
row "undo of that rename / renameat2 loop" "$u" "<= 1.3"

# The same job in three programs: every name gets the prefix x_.
ours=() perl=() mmvs=() dry=() json=() mmvn=()
for _ in $(seq "$rounds"); do
  fresh "$data/t"; ours+=("$(seconds "$driver" --mask 'x_%ofname%%oext%' --dir "$data/t")")
  fresh "$data/p"; perl+=("$(seconds sh -c 'cd "$1" && find . -maxdepth 1 -type f -printf "%f\0" | xargs -0 file-rename "s/^/x_/"' _ "$data/p")")
  fresh "$data/m"; mmvs+=("$(seconds sh -c 'cd "$1" && mmv "*" "x_#1"' _ "$data/m")")
  fresh "$data/d"
  dry+=("$(seconds "$driver" --dry-run --mask 'x_%ofname%%oext%' --dir "$data/d")")
  json+=("$(seconds "$driver" --dry-run --json --mask 'x_%ofname%%oext%' --dir "$data/d")")
  mmvn+=("$(seconds sh -c 'cd "$1" && mmv -n "*" "x_#1"' _ "$data/d")")
done
o=$(median "${ours[@]}"); p=$(median "${perl[@]}"); m=$(median "${mmvs[@]}")
faster=$(awk -v a="$p" -v b="$m" 'BEGIN { print (a < b ? a : b) }')
row "rename with a prefix / perl rename" "$(ratio "$o" "$p")" "-"
row "rename with a prefix / mmv" "$(ratio "$o" "$m")" "-"
row "rename with a prefix / the faster of the two" "$(ratio "$o" "$faster")" "<= 0.9"
n=$(median "${mmvn[@]}")
row "dry run / mmv -n" "$(ratio "$(median "${dry[@]}")" "$n")" "<= 1.0"
row "dry run, JSON / mmv -n" "$(ratio "$(median "${json[@]}")" "$n")" "<= 1.0"

# The window: offscreen, whole processes, as run_window.sh measures them.
task() { printf '[Job]\r\nMask=%s\r\nOutput=\r\nOutputDir=0\r\nOverwrite=0\r\nStartCount=1\r\n\r\n[Files]\r\nCount=1\r\n1=Directory|%s/|*.jpg;|||||||\r\n\r\n' "$2" "$1" > "$1.tsl"; }
previews=()
fresh "$data/v"; task "$data/v" '%ofname%_%Lead100%%oext%'
for _ in $(seq "$rounds"); do
  previews+=("$("$window" --preview "$data/v.tsl" 2>/dev/null | sed -n 's/.*preview_ms=\([0-9]*\).*/\1/p')")
done
row "Preview tab, edit to full view (ms, 300 ms pause included)" "$(median "${previews[@]}")" "<= 500"
small=20000 wins=() drvs=()
for _ in $(seq "$rounds"); do
  rm -rf "$data/w"; "$run" make "$data/w" 1 "$small" jpg 0 >/dev/null; sync; task "$data/w" '%ofname%_%LeadZero%%oext%'
  wins+=("$(seconds "$window" "$data/w.tsl")")
  rm -rf "$data/w"; "$run" make "$data/w" 1 "$small" jpg 0 >/dev/null; sync
  drvs+=("$(seconds "$driver" "$data/w.tsl")")
done
row "the window's run / tessellon-run, $small files" "$(ratio "$(median "${wins[@]}")" "$(median "${drvs[@]}")")" "<= 1.1"

rm -rf "$data"/[a-z] "$data"/*.tsl
"$run" make "$data/big" 1000 1000 jpg 0 >/dev/null
row "peak memory, dry run over 1,000,000 files (MB)" \
  "$(peak_mb "$driver" --dry-run --mask 'x_%ofname%%oext%' --recursive --dir "$data/big")" "<= 200"
row "peak memory, real run over 1,000,000 files (MB)" \
  "$(peak_mb "$driver" --mask 'x_%ofname%%oext%' --recursive --dir "$data/big")" "<= 200"
rm -rf "$data/big"

if [ -n "${TESSELLON_BENCH_HUGE:-}" ]; then
  "$run" make "$data/huge" 10000 1000 jpg 0 >/dev/null
  row "peak memory, dry run over 10,000,000 files (MB)" \
    "$(peak_mb "$driver" --dry-run --mask 'x_%ofname%%oext%' --recursive --dir "$data/huge")" "<= 2048"
else
  row "dry run over 10,000,000 files in 10,000 directories" "skipped" "completes, <= 2 GB (TESSELLON_BENCH_HUGE=1)"
fi
