#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, makes 2,000 JPEG photos with Exif under /tmp, times %Taken%
# against reading the first 64 KiB of each and against the exiv2 tool, prints the
# ratios and removes the photos. The ratios need both cores: on a machine busy with
# other work they mostly measure the neighbours.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}" exiv2
source "$(dirname "$0")/BenchBuild.sh"
bench_build bench_photodate
build_dir=$bench_dir
data=$(mktemp -d /tmp/tessellon-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
echo "Making 2,000 photos in $data..." >&2
"$build_dir/bench/bench_photodate" generate "$data"
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores" >&2
"$build_dir/bench/bench_photodate" run "$data"
