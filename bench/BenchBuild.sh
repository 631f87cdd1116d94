# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the bench scripts after scripts/setup.sh. bench_build TARGET... configures
# the shared bench build for every benchmark (the window's included), whatever
# configured it before, and builds the targets named, so the scripts run in any order.
bench_dir=${TESSELLON_BENCH_BUILD_DIR:-$TESSELLON_ROOT/build-bench}
bench_build() {
  cmake -S "$TESSELLON_ROOT" -B "$bench_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSELLON_BUILD_BENCH=ON -DTESSELLON_BUILD_TESTS=OFF -DTESSELLON_BUILD_UI=ON >/dev/null
  cmake --build "$bench_dir" --target "$@" --parallel 2 >/dev/null
}
