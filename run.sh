#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tessellon in Release and starts it.
# ./run.sh [TASK.tsl [go]]: loads the task file; a second argument starts the job.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
build_tree "$TESSELLON_ROOT/build" -DCMAKE_BUILD_TYPE=Release
exec "$TESSELLON_ROOT/build/ui/tessellon" "$@"
