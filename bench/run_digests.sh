#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, makes 10,000 files of 100 KiB, one file of 1 GiB and a
# 4000x3000 JPEG under /tmp, times new names against rhash and MD5 alone and picture
# sizes against a full decode, prints the ratios and removes the data. The ratios need
# both cores: on a machine busy with other work they mostly measure the neighbours.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}" rhash
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_digests
build_dir=$bench_dir
data=$(mktemp -d /tmp/tessellon-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
echo "Making the data in $data (about 2 GiB)..." >&2
"$build_dir/bench/bench_digests" generate "$data"
sync
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores" >&2
"$build_dir/bench/bench_digests" run "$data"
