#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tessellon with its tests and runs every test through CTest.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
build_dir=${TESSELLON_BUILD_DIR:-$TESSELLON_ROOT/build}
if [ ! -f "$build_dir/build.ninja" ]; then
  echo "A first build: this takes several minutes on two cores; later ones are quick." >&2
fi
build_tree "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTESSELLON_BUILD_TESTS=ON "$@"
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
