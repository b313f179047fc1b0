#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of Tilora's window on a virtual X server: the Introduction tab, the Play tab, the
# first 4X4 board whose pattern database is being built, a board solved by Solve optimally, the
# 2X2 and 5X5 boards, a red board, a pasted layout, a game finished with its record, the board
# grown with a big window, the Lab tab's run log after a sweep, its charts, a stepped search, the
# distances on the board, and the Play tab during a running search, one PNG each.
#
#   tools/screenshots.sh OUTDIR [BUILDDIR]      (BUILDDIR defaults to build)
#
# Needs Xvfb and ImageMagick's import. tilora-screenshot-tour (the program's window, built with
# the tools) walks through the views and waits at each until the picture has been taken.
set -euo pipefail

out=${1:?usage: tools/screenshots.sh OUTDIR [BUILDDIR]}
build=${2:-build}
program="$build/tools/tilora-screenshot-tour"

for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (packages xvfb, imagemagick)" >&2; exit 1; }
done
[[ -x "$program" ]] || { echo "screenshots: $program not found; build first" >&2; exit 1; }
mkdir -p "$out"

# The first free display number from 90 on.
n=90
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
display=":$n"

runtime=$(mktemp -d)
chmod 700 "$runtime"
xvfb_pid=""
tour_pid=""
cleanup() {
  [[ -n "$tour_pid" ]] && kill "$tour_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X$n ]] && break
  sleep 0.1
done
[[ -e /tmp/.X11-unix/X$n ]] || { echo "screenshots: Xvfb did not start on $display" >&2; exit 1; }

# A config folder of its own: the tour starts as a first start and leaves the user's settings alone;
# a data folder of its own for the run log.
# A cache folder of its own too, holding the 5X5 database ahead (the pasted 5X5 layout is counted
# at once) and no 4X4 one, so that its build shows.
XDG_CACHE_HOME="$runtime/cache" "$build/src/cli/tilora-solve" --build-databases --size 5X5 >/dev/null
coproc TOUR { DISPLAY="$display" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" XDG_CACHE_HOME="$runtime/cache" XDG_DATA_HOME="$runtime/data" exec "$program"; }
tour_pid=$TOUR_PID
tour_out=${TOUR[0]}
tour_in=${TOUR[1]}

for view in intro play database optimal board-2x2 board-5x5 board-red pasted record board-7x5 pictures history big \
            lab-runs lab-charts lab-step lab-distances search; do
  if ! read -r -t 60 said <&"$tour_out" || [[ "$said" != "$view" ]]; then
    echo "screenshots: the program did not reach the $view view" >&2
    exit 1
  fi
  import -display "$display" -window root "$out/$view.png"
  # There is no window manager: cut the empty screen around the window away.
  convert "$out/$view.png" -trim +repage "$out/$view.png"
  echo "$out/$view.png"
  echo next >&"$tour_in"
done

# After the last view the program closes its window (cancelling the search) and ends.
for _ in $(seq 100); do
  kill -0 "$tour_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$tour_pid" 2>/dev/null; then
  echo "screenshots: the program did not end after the last view" >&2
  exit 1
fi
wait "$tour_pid" 2>/dev/null || true
tour_pid=""
