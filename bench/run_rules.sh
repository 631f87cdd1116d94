#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the rules after the mask against the same dry run without them, in one run:
#   rules     100,000 files, two regular-expression rules and a case change, against
#             the mask alone (target <= 1.3)
#   name      numbering in natural name order against list order (target <= 1.1)
#   taken     numbering by date taken (with %Taken% in the mask) against reading the
#             dates alone, as %Taken% in list order does (target <= 1.2)
#   bench/run_rules.sh [rules|name|taken]...   (all when none is named)
# TESSELLON_BENCH_FILES sets the number of files (100000).
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
ensure_packages "${TESSELLON_PACKAGES[@]}"
source "$(dirname "$0")/BenchBuild.sh"
bench_build tessellon-run
build=$bench_dir
run=$build/cli/tessellon-run
files=${TESSELLON_BENCH_FILES:-100000}

data=$(mktemp -d /tmp/tessellon-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
export XDG_STATE_HOME=$data/state XDG_DATA_HOME=$data/data

now() { date +%s.%N; }
seconds() {
  local s e
  s=$(now); "$@" >/dev/null 2>&1 || true; e=$(now)
  awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
best() { printf '%s\n' "$@" | sort -g | head -1; }

# compare LABEL TARGET -- PEER... -- OURS...: best of three each, side by side.
compare() {
  local label=$1 target=$2 peer=() ours=() p=() o=()
  shift 3
  while [ "$1" != -- ]; do peer+=("$1"); shift; done
  shift
  ours=("$@")
  "${peer[@]}" >/dev/null 2>&1 || true
  "${ours[@]}" >/dev/null 2>&1 || true
  for _ in 1 2 3; do
    p+=("$(seconds "${peer[@]}")")
    o+=("$(seconds "${ours[@]}")")
  done
  local bp bo
  bp=$(best "${p[@]}"); bo=$(best "${o[@]}")
  echo "$label: ${bo}s against ${bp}s, ratio $(ratio "$bo" "$bp") (target <= $target)"
}

# Empty files IMG_1.JPG ... in one directory.
make_names() {
  mkdir -p "$data/names"
  python3 - "$data/names" "$files" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
for i in range(1, n + 1):
    open(os.path.join(d, f"IMG_{i}.JPG"), "wb").close()
PY
}

# JPEG files with an Exif date each (a few share a second), written from one made here.
make_photos() {
  mkdir -p "$data/photos"
  python3 - "$data/photos" "$files" <<'PY'
import os, struct, sys
d, n = sys.argv[1], int(sys.argv[2])
def photo(date):
    # A minimal JPEG: SOI, an APP1 Exif block whose IFD0 points to an Exif IFD with
    # DateTimeOriginal, then EOI; enough for the date reader.
    value = date.encode() + b"\0"
    ifd0 = struct.pack("<H", 1) + struct.pack("<HHII", 0x8769, 4, 1, 26) + struct.pack("<I", 0)
    exif = struct.pack("<H", 1) + struct.pack("<HHII", 0x9003, 2, len(value), 44) + struct.pack("<I", 0)
    tiff = b"II*\0" + struct.pack("<I", 8) + ifd0 + exif + value
    app1 = b"Exif\0\0" + tiff
    return b"\xff\xd8\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + b"\xff\xd9"
for i in range(1, n + 1):
    s = (i * 7919) % 86400
    date = "2024:07:14 %02d:%02d:%02d" % (s // 3600, s % 3600 // 60, s % 60)
    with open(os.path.join(d, f"P_{i}.jpg"), "wb") as f:
        f.write(photo(date))
PY
}

run_rules() {
  [ -d "$data/names" ] || make_names
  compare "two regular-expression rules and a case change, $files files" 1.3 \
    -- "$run" --dry-run --mask '%ofname%_%Lead100%%oext%' --dir "$data/names" \
    -- "$run" --dry-run --mask '%ofname%_%Lead100%%oext%' --dir "$data/names" \
       --regex --find '^img_(\d+)' --replace 'photo-\1' --find '(\d+)$' --replace '[\1]' \
       --case title --ext-case lower
}

run_name() {
  [ -d "$data/names" ] || make_names
  compare "natural name order against list order, $files files" 1.1 \
    -- "$run" --dry-run --mask '%Counter%%oext%' --dir "$data/names" \
    -- "$run" --dry-run --mask '%Counter%%oext%' --sort name --dir "$data/names"
}

run_taken() {
  [ -d "$data/photos" ] || make_photos
  compare "order by date taken against reading the dates alone, $files photos" 1.2 \
    -- "$run" --dry-run --mask '%Taken%%oext%' --dir "$data/photos" \
    -- "$run" --dry-run --mask '%Taken%%oext%' --sort taken --dir "$data/photos"
}

for part in "${@:-rules name taken}"; do
  for p in $part; do "run_$p"; done
done
