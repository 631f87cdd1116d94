# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by run.sh and test.sh: installs what is missing, then configures and builds.
# Sourced, not run; callers set -euo pipefail.

TESSELLON_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian 13 has TagLib 2 as libtag-dev; Debian 12 has TagLib 1 as libtag1-dev.
taglib_package=libtag1-dev
debian_version=$( . /etc/os-release 2>/dev/null; [ "${ID:-}" = debian ] && echo "${VERSION_ID%%.*}" || true)
if [ "${debian_version:-0}" -ge 13 ] 2>/dev/null; then
  taglib_package=libtag-dev
fi

TESSELLON_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-gtk-platformtheme
  qt6-l10n-tools qt6-translations-l10n
  libgl-dev libssl-dev libdeflate-dev libexiv2-dev "$taglib_package"
  fonts-dejavu-core
  desktop-file-utils appstream libxml2-utils groff-base
  python3 python3-fusepy fuse3
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the named Debian packages that are not installed yet; quick when all are there.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree DIR [cmake options...]: configures once, then builds incrementally.
build_tree() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TESSELLON_ROOT" -B "$dir" -G Ninja "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
