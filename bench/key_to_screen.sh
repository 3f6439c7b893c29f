#!/usr/bin/env bash
# Key to screen: how long a key takes from XTEST to new pixels of the play
# window, without and with the keyboard chart (which then holds the focus), and
# with the chart's finger colours, beside
# the floor, a bare Qt window that drops one letter of a label per key, all on
# one private X display (Xvfb + openbox), in alternating rounds. Prints the
# medians and p95 of each and their ratios to the floor.
#   bash bench/key_to_screen.sh [build-folder] [rounds] [keys-per-round]
#                                       default build, 5 rounds of 100 keys
# The floor is built from its source in the shared latency folder
# (ROMAFLUX_FLOOR_SOURCE, default ../shared/latency/floor.cpp beside the
# repository), which is not part of the project.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
rounds=${2:-5}
per_round=${3:-100}
root=$(cd "$(git rev-parse --git-common-dir)/.." && pwd)
floor_source=${ROMAFLUX_FLOOR_SOURCE:-$root/../shared/latency/floor.cpp}
if [ ! -f "$floor_source" ]; then
  echo "key_to_screen.sh: no floor source at $floor_source (set ROMAFLUX_FLOOR_SOURCE)" >&2
  exit 2
fi
cmake --build "$build" --target romaflux_key_to_screen_window >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/romaflux-key-to-screen.XXXXXX")
# Built with the project's Qt and the flags of a release build.
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC -o "$work/floor" "$floor_source" $(pkg-config --cflags --libs Qt6Widgets)

# shellcheck source=../tools/display.sh
source tools/display.sh
display_start
trap 'display_stop; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Every key typed is a right one, in both programs.
export KEYS=kakikukekosasisuseso FLOOR_KEYS=kakikukekosasisuseso
window="$build/bench/romaflux_key_to_screen_window"
/usr/bin/python3 bench/key_to_screen.py "$rounds" "$per_round" \
  "floor=floor=$work/floor" \
  "play=Romaflux=$window $KEYS" \
  "play+chart=Romaflux=$window $KEYS --chart" \
  "play+fingers=Romaflux=$window $KEYS --chart --fingers"
