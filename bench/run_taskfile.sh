#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the task-file benchmark, times 100,000 and 1,000,000 entries and prints the
# figures with the ratio between the two sizes. Goals: load and a one-entry save of
# 100,000 entries at most 1 s each; ten times the entries at most 12 times the time.
# Then key-by-key work on a section of that many lines, shown as time per key.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_taskfile
build_dir=$bench_dir

work=$(mktemp -d /tmp/tessellon-bench-taskfile.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Each size runs in a process of its own (sharing a heap that the larger size had
# already grown would flatter the smaller one); the processes alternate, three times,
# so that both sizes meet the same load on a shared machine. Each figure is the best
# of all rounds.
best() { # merges lines of NAME=VALUE fields, keeping the smallest value of each
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); if (!(kv[1] in v) || kv[2] + 0 < v[kv[1]] + 0) v[kv[1]] = kv[2]; if (!(kv[1] in o)) { o[kv[1]] = ++n; k[n] = kv[1] } } }
       END { for (i = 1; i <= n; i++) printf "%s%s=%s", (i > 1 ? " " : ""), k[i], v[k[i]]; print "" }'
}
small_runs=""; large_runs=""
for run in 1 2 3; do
  small_runs+=$("$build_dir/bench/bench_taskfile" "$work" 3 100000)$'\n'
  large_runs+=$("$build_dir/bench/bench_taskfile" "$work" 3 1000000)$'\n'
done
small=$(grep . <<<"$small_runs" | best)
large=$(grep . <<<"$large_runs" | best)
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
    printf "%-23s 100k %7.1f ms (cpu %7.1f)   1M %8.1f ms (cpu %8.1f)   cpu ratio %5.2f, wall ratio %5.2f  [goal <= 12: %s]\n", f, sw, sc, lw, lc, r, lw / sw, verdict
    exit (verdict == "ok") ? 0 : 1
  }' || status=1
done
# Key by key in the store: the work per key must not grow with the section (a search
# through the lines would make it 10x per 10x). The time per key still rises somewhat
# once the key index no longer fits the processor's caches.
for f in write_every_key read_every_key counted_list_key_by_key; do
  sc=$(field "${f}_cpu_ms" "$small"); lc=$(field "${f}_cpu_ms" "$large")
  awk -v f="$f" -v sc="$sc" -v lc="$lc" 'BEGIN {
    printf "%-23s 100k %7.1f ms cpu = %5.0f ns/key   1M %8.1f ms cpu = %5.0f ns/key   ratio %5.2f\n", f, sc, sc * 1e6 / 1e5, lc, lc * 1e6 / 1e6, lc / sc
  }'
done
exit $status
