#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The run in the window against the command-line driver, side by side:
#  1. the same job of 20,000 files renamed through the window (offscreen, started as
#     `tessellon TASK.tsl go`) and through tessellon-run; the window's time as a ratio
#     of the driver's (goal: at most 1.3);
#  2. the longest gap between two ticks of a 10 ms timer on the window's GUI thread
#     while a 2 GiB file is hashed for %MD5% (goal: at most 100 ms);
#  3. the preview of PREVIEW_FILES files (100,000) with a name-only mask: from an edit of
#     the mask to the full view of the new names, the 300 ms pause included (goal: at
#     most 1 s), and the longest gap of the GUI thread meanwhile (goal: at most 100 ms).
# Data goes under a temporary folder in /tmp and is removed afterwards.
# Usage: bench/run_window.sh [FILES] [ROUNDS] [PREVIEW_FILES]
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
files=${1:-20000}
rounds=${2:-3}
preview_files=${3:-100000}
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_window tessellon-run
build=$bench_dir
window="$build/bench/bench_window"
driver="$build/cli/tessellon-run"

work=$(mktemp -d /tmp/tessellon-bench-window.XXXXXX)
trap 'rm -rf "$work"' EXIT

# make_job DIR: DIR/files holds $files small files, DIR/job.tsl renames them all.
make_job() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/files"
  (cd "$dir/files" && seq -f "photo_%06g.jpg" 1 "$files" | xargs touch)
  printf '[Job]\r\nMask=%%ofname%%_%%LeadZero%%%%oext%%\r\nOutput=\r\nOutputDir=0\r\nOverwrite=0\r\nStartCount=1\r\n\r\n[Files]\r\nCount=1\r\n1=Directory|%s/files/|*.jpg;|||||||\r\n\r\n' "$dir" > "$dir/job.tsl"
}

now_ms() { date +%s%3N; }

echo "== $files files renamed, $rounds rounds, best of each"
best_window=999999999
best_driver=999999999
for round in $(seq 1 "$rounds"); do
  make_job "$work/w"
  # The whole process, as for the driver: start-up, window, load, run, close.
  start=$(now_ms)
  line=$("$window" "$work/w/job.tsl" 2>/dev/null)
  wms=$(( $(now_ms) - start ))
  (( wms < best_window )) && best_window=$wms
  make_job "$work/d"
  start=$(now_ms)
  "$driver" "$work/d/job.tsl" > /dev/null
  ms=$(( $(now_ms) - start ))
  (( ms < best_driver )) && best_driver=$ms
  echo "round $round: window process ${wms} ms ($line); driver ${ms} ms"
done
echo "window best ${best_window} ms, driver best ${best_driver} ms, ratio $(awk "BEGIN{printf \"%.2f\", $best_window/$best_driver}") (goal <= 1.3)"

echo "== responsiveness while a 2 GiB file is hashed for %MD5%"
mkdir -p "$work/big"
truncate -s 2G "$work/big/large.bin"
printf '[Job]\r\nMask=%%MD5%%%%oext%%\r\nOutput=\r\nOutputDir=0\r\nOverwrite=0\r\nStartCount=1\r\n\r\n[Files]\r\nCount=1\r\n1=File|%s/big/large.bin||||||||\r\n\r\n' "$work" > "$work/big/job.tsl"
line=$("$window" "$work/big/job.tsl" 2>/dev/null)
echo "window: $line (goal: max_gap_ms <= 100)"

echo "== preview of $preview_files files, name-only mask, $rounds rounds"
mkdir -p "$work/p/files"
(cd "$work/p/files" && seq -f "photo_%06g.jpg" 1 "$preview_files" | xargs touch)
printf '[Job]\r\nMask=%%ofname%%_%%Lead100%%%%oext%%\r\nOutput=\r\nOutputDir=0\r\nOverwrite=0\r\nStartCount=1\r\n\r\n[Files]\r\nCount=1\r\n1=Directory|%s/p/files/|*.jpg;|||||||\r\n\r\n' "$work" > "$work/p/job.tsl"
for round in $(seq 1 "$rounds"); do
  line=$("$window" --preview "$work/p/job.tsl" 2>/dev/null)
  echo "round $round: $line (goals: preview_ms <= 1000, max_gap_ms <= 100)"
done
