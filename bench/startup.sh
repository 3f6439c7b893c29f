#!/usr/bin/env bash
# Start-up time and memory of the game beside a bare Qt Widgets window with
# one Japanese label, on one private X display (Xvfb + openbox), runs
# alternating: the time from the exec to the first window mapped, the CPU
# time used until then, and the resident memory once that window has been
# shown for a moment.
#   bash bench/startup.sh [build-folder] [runs]   default build, 15 runs each
# The game runs from a copy of its program folder, so build/bin stays as built.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-15}
settle_ms=${ROMAFLUX_SETTLE_MS:-500}
cmake --build "$build" --target romaflux romaflux_bare_window romaflux_map_timer >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/romaflux-startup.XXXXXX")
cp "$build/bin/romaflux" "$build/bin/Words" "$build"/bin/*.RXW "$work/"
# A player's folder, as on every run but the very first: the first run's
# welcome, built then only, would open on every run of a folder without one.
printf 'AnySpelling=0\r\n' >"$work/Romaflux.ini"
timer="$build/bench/romaflux_map_timer"
bare="$build/bench/romaflux_bare_window"
game="$work/romaflux"

# shellcheck source=../tools/display.sh
source tools/display.sh
display_start
trap 'display_stop; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One run each first: the game's first run creates its files, and both
# programs' libraries are then in the page cache.
"$timer" "$settle_ms" "$bare" >/dev/null
"$timer" "$settle_ms" "$game" >/dev/null

: >"$work/bare.txt"
: >"$work/game.txt"
for ((i = 0; i < runs; i++)); do
  "$timer" "$settle_ms" "$bare" >>"$work/bare.txt"
  "$timer" "$settle_ms" "$game" >>"$work/game.txt"
done

# median COLUMN FILE
median() {
  sort -n -k"$1","$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
bare_ms=$(median 1 "$work/bare.txt")
game_ms=$(median 1 "$work/game.txt")
bare_kib=$(median 2 "$work/bare.txt")
game_kib=$(median 2 "$work/game.txt")
bare_cpu=$(median 3 "$work/bare.txt")
game_cpu=$(median 3 "$work/game.txt")
# Divided in awk, like the medians: bc is not among the packages tools/dev.sh installs.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.17g\n", a / b }'; }
printf '%-12s %12s %12s %12s\n' "" "start-up ms" "CPU ms" "resident MB"
printf '%-12s %12.1f %12.1f %12.1f\n' "bare window" "$bare_ms" "$bare_cpu" "$(ratio "$bare_kib" 1024)"
printf '%-12s %12.1f %12.1f %12.1f\n' "romaflux" "$game_ms" "$game_cpu" "$(ratio "$game_kib" 1024)"
printf '%-12s %12.2f %12.2f %12.2f\n' "ratio" "$(ratio "$game_ms" "$bare_ms")" \
  "$(ratio "$game_cpu" "$bare_cpu")" "$(ratio "$game_kib" "$bare_kib")"
echo "(medians of $runs runs each, alternating; CPU ms is the CPU time used until the window"
echo " was mapped, which a busy machine disturbs less than the wall time)"
