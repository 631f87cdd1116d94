#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and times a rename run of 100,000 files with its journal
# against the same run without one, and its undo against a bare renameat2 loop.
#   bench/run_undo.sh [COUNT [ROUNDS]]
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_undo
build=$bench_dir

data=$(mktemp -d /tmp/tessellon-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
export XDG_STATE_HOME=$data/state XDG_DATA_HOME=$data/data
"$build/bench/bench_undo" "$data/files" "${1:-100000}" "${2:-5}"
