#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz/run.sh SECONDS [TARGET...]: builds the fuzz targets with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each one, or the named ones,
# for SECONDS. Fails on any crash, leak, sanitizer report, timeout or memory excess.
# Inputs that fail are kept under build-fuzz/artifacts/TARGET/.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
# Only fuzzing needs clang and its runtime libraries (libFuzzer among them).
ensure_packages clang libclang-rt-14-dev

build=${TESSELLON_FUZZ_BUILD_DIR:-$TESSELLON_ROOT/build-fuzz}
CC=clang CXX=clang++ build_tree "$build" -DTESSELLON_FUZZ=ON -DTESSELLON_BUILD_TESTS=OFF \
  -DTESSELLON_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Target and its largest input in bytes. What one input may make the target allocate
# is four times the largest input plus 64 MB: one allocation beyond that counts as
# running out of memory. The whole process may use 128 MB more, for what the
# sanitizers (shadow memory, a 16 MB quarantine), libFuzzer and Qt hold: about 45 MB
# at start, rising to about 120 MB in a minute.
declare -A max_len=(
  [fuzz_fsname]=4096
  [fuzz_mask]=4096
  [fuzz_photodate]=32768
  [fuzz_tags]=32768
  [fuzz_inifile]=65536
  [fuzz_taskfile]=65536
  [fuzz_splittext]=4096
  [fuzz_commandline]=65536
)
# ASan keeps the stack of every allocation it has seen. TagLib's parsers allocate along
# so many paths (recursing as deep as a file's atoms are nested) that these stacks alone
# outgrow the limit within a minute, even at four frames each (207 MB after 17,000
# runs; 87 MB after 30,000 without them). Faults and leaks are still caught; replaying
# the kept input gives their stacks.
declare -A asan_extra=(
  [fuzz_tags]=":malloc_context_size=0"
)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz_*; do [ -f "$t" ] && [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessellon-fuzz.XXXXXX")
# The files that targets write per input go to memory where it can: saves end with
# fsync, which on a disk would cost more than the rest of the input.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "$work")/tessellon-fuzz-tmp.XXXXXX")
trap 'rm -rf "$work" "$scratch"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:quarantine_size_mb=16"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

failed=()
for t in "${targets[@]}"; do
  len=${max_len[$t]:?no max_len set for $t in fuzz/run.sh}
  malloc_limit=$(( (4 * len + 1048575) / 1048576 + 64 ))
  rss=$(( malloc_limit + 128 ))
  mkdir -p "$work/$t/corpus" "$scratch/$t" "$work/$t/artifacts"
  seeds=$TESSELLON_ROOT/fuzz/corpus/$t
  log=$work/$t/log
  status=0
  # TMPDIR keeps the files a target makes inside the scratch folder, which goes at the end.
  ASAN_OPTIONS="$ASAN_OPTIONS${asan_extra[$t]:-}" TMPDIR="$scratch/$t" "$build/fuzz/$t" -max_total_time="$seconds" -max_len="$len" \
    -rss_limit_mb="$rss" -malloc_limit_mb="$malloc_limit" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$t/artifacts/" "$work/$t/corpus" "$seeds" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|==ERROR: libFuzzer' "$log"; then
    echo "FAIL $t (status $status, ${runs:-?} runs); log:" >&2
    tail -60 "$log" >&2
    mkdir -p "$build/artifacts/$t"
    cp -a "$work/$t/artifacts/." "$build/artifacts/$t/" 2>/dev/null || true
    echo "failing inputs kept in $build/artifacts/$t" >&2
    failed+=("$t")
  else
    echo "ok   $t: ${runs:-?} runs in ${seconds} s (max_len $len, allocation limit ${malloc_limit} MB, rss limit ${rss} MB)"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
