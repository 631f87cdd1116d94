#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, makes 2,000 MP3 files of 4 MB with ID3v2.4 tags under /tmp,
# times names under %Artist% - %Title%%oext%, alone and as the dry run of a job over
# the folder, against reading the head and the tail of each and against exiftool,
# prints the ratios (wall and processor time; the goals are 2 and 0.1) and removes the
# files. The ratios need both cores: on a machine busy with other work they mostly
# measure the neighbours, so the load average is printed before and after.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}" libimage-exiftool-perl
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_tags
build_dir=$bench_dir
data=$(mktemp -d /tmp/tessellon-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
echo "Making 2,000 songs in $data..." >&2
"$build_dir/bench/bench_tags" generate "$data"
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores" >&2
"$build_dir/bench/bench_tags" run "$data"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
