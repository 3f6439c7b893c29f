#!/usr/bin/env bash
# How long the game lives on after its end, on a private X display (Xvfb +
# openbox): from its last window closed (or its quit button pressed) to the
# process gone, for each way a player ends it (see bench/exit_timer.cpp):
# the mode selection window's close box and 終了, and after a ranking game the
# result window's close box and 終了. The goal is 100 ms at most. A sanitizer
# build (-DROMAFLUX_SANITIZE=ON) takes far longer on the close-box ways: its
# leak check runs when the program returns from main.
#   bash bench/exit.sh [build-folder] [runs]   default build, 9 runs each way
# Each run plays from a fresh copy of the program folder, so build/bin stays
# as built and every run starts as a first run. The timer uses the X helpers
# of the real-display tests, so the build folder needs the tests on.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-9}
cmake --build "$build" --target romaflux romaflux_exit_timer >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/romaflux-exit.XXXXXX")
timer="$build/bench/romaflux_exit_timer"

# shellcheck source=../tools/display.sh
source tools/display.sh
display_start
trap 'display_stop; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The player's folder inside the work folder: no run reads or writes the
# home folder of whoever measures.
export XDG_DATA_HOME="$work/data"

# median FILE
median() {
  sort -n "$1" | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
largest() { sort -n "$1" | tail -n1; }

ways=(close quit game-close game-quit)
printf '%-12s %10s %10s\n' "way" "median ms" "max ms"
for way in "${ways[@]}"; do
  : >"$work/$way.txt"
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/game"
    mkdir "$work/game"
    cp "$build/bin/romaflux" "$build/bin/Words" "$work/game/"
    "$timer" "$way" "$work/game/romaflux" >>"$work/$way.txt"
  done
  printf '%-12s %10.1f %10.1f\n' "$way" "$(median "$work/$way.txt")" "$(largest "$work/$way.txt")"
done
echo "($runs runs each; the quit buttons are clicked: pressed by an access key such as the"
echo " result window's Alt+Q, Qt shows the button pressed for 100 ms before it acts)"
