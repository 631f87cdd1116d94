#!/usr/bin/env bash
# Builds the task-file benchmark, times 100,000 and 1,000,000 entries and prints the
# figures with the ratio between the two sizes. Goals: load and a one-entry save of
# 100,000 entries at most 1 s each; ten times the entries at most 12 times the time.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
build_dir=${TESSELLON_BENCH_BUILD_DIR:-$TESSELLON_ROOT/build-bench}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$TESSELLON_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSELLON_BUILD_BENCH=ON -DTESSELLON_BUILD_TESTS=OFF -DTESSELLON_BUILD_UI=OFF >/dev/null
fi
cmake --build "$build_dir" --target bench_taskfile --parallel 2

work=$(mktemp -d /tmp/tessellon-bench-taskfile.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The two sizes take turns in one process, five rounds; each figure is the best.
out=$("$build_dir/bench/bench_taskfile" "$work" 5 100000 1000000)
small=$(grep '^entries=100000 ' <<<"$out")
large=$(grep '^entries=1000000 ' <<<"$out")
echo "$small"
echo "$large"

field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$2"; }
# On a machine shared with other work the wall time also counts waiting for a CPU;
# the ratios are taken on the process's CPU time, the wall times are shown beside.
status=0
for f in load save_one_changed save_unchanged save_new; do
  sw=$(field "${f}_wall_ms" "$small"); lw=$(field "${f}_wall_ms" "$large")
  sc=$(field "${f}_cpu_ms" "$small"); lc=$(field "${f}_cpu_ms" "$large")
  awk -v f="$f" -v sw="$sw" -v lw="$lw" -v sc="$sc" -v lc="$lc" 'BEGIN {
    r = lc / sc
    verdict = (r <= 12) ? "ok" : "OVER"
    if ((f == "load" || f == "save_one_changed") && sw > 1000) verdict = verdict ", 100k OVER 1 s"
    printf "%-17s 100k %7.1f ms (cpu %7.1f)   1M %8.1f ms (cpu %8.1f)   cpu ratio %5.2f, wall ratio %5.2f  [goal <= 12: %s]\n", f, sw, sc, lw, lc, r, lw / sw, verdict
    exit (verdict == "ok") ? 0 : 1
  }' || status=1
done
exit $status
