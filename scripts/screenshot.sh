#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of the window as it is now, under Xvfb with openbox: the demo job
# with its Preview tab. Without arguments it renews the AppStream screenshot
# (packaging/screenshots/main-window.png) and the size the metainfo states for it.
#
#   scripts/screenshot.sh [OUT.png [SCREEN [SCALE]]]      e.g. /tmp/big.png 1920x1080 2
#
# Extra environment for the program (a locale, a style) passes through, e.g.
# LANGUAGE=de LC_ALL=de_DE.UTF-8 or QT_STYLE_OVERRIDE=Fusion; TESSELLON_TASK names
# another task file, TESSELLON_KEYS are keys typed before the picture (xdotool's
# names), TESSELLON_KEEP_TAB=1 stays on the Log tab. Installs Xvfb, openbox,
# xdotool, x11-apps and netpbm (Debian) when missing; the product needs none of them.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
ensure_packages xvfb openbox xdotool x11-apps netpbm
out=${1:-$TESSELLON_ROOT/packaging/screenshots/main-window.png}
screen=${2:-1097x765}
scale=${3:-1}
program=${TESSELLON_PROGRAM:-$TESSELLON_ROOT/build/ui/tessellon}
[ -x "$program" ] || { echo "no $program: build first (./test.sh)" >&2; exit 2; }

work=$(mktemp -d /tmp/tessellon-shot.XXXXXX)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The demo in a copy of its own; settings and journals of this run stay in it too.
cp -r "$TESSELLON_ROOT/examples/." "$work/demo"
mkdir -p "$work/demo/renamed"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
(cd "$work/demo" && exec "$program" "${TESSELLON_TASK:-demo.tsl}") &
pids+=($!)
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --class tessellon 2>/dev/null | tail -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 2

# The Preview tab: the second tab of the log group.
if [ -z "${TESSELLON_KEEP_TAB:-}" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  logTop=$((HEIGHT - (22 + 20 + 4 + 2 + 279 * ${scale%.*})))
  # Where the second tab stands in English; TESSELLON_TAB_X moves the click for the
  # wider tab names of other languages.
  xdotool mousemove --window "$window" $((${TESSELLON_TAB_X:-75} * ${scale%.*})) $((logTop + 30 * ${scale%.*})) click 1
  # Off the tool bar, where a tooltip would cover a button.
  xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT - 70 * ${scale%.*}))
  sleep 1.5
fi
[ -z "${TESSELLON_KEYS:-}" ] || { xdotool key --window "$window" $TESSELLON_KEYS; sleep 1.5; }

# TESSELLON_WHOLE_SCREEN=1 takes the screen, so the title bar shows too.
if [ -n "${TESSELLON_WHOLE_SCREEN:-}" ]; then
  xwd -silent -root > "$work/shot.xwd"
else
  xwd -silent -id "$window" > "$work/shot.xwd"
fi
xwdtopnm "$work/shot.xwd" 2>/dev/null | pnmtopng -compression 9 > "$out"
size=$(pngtopnm "$out" 2>/dev/null | head -c 64 | sed -n 2p || true)
echo "$out: ${size/ /x}"
if [ "$out" = "$TESSELLON_ROOT/packaging/screenshots/main-window.png" ]; then
  read -r width height <<<"$size"
  sed -i -E "s|<image type=\"source\" width=\"[0-9]+\" height=\"[0-9]+\">|<image type=\"source\" width=\"$width\" height=\"$height\">|" \
    "$TESSELLON_ROOT/packaging/org.orvane.Tessellon.metainfo.xml"
fi
