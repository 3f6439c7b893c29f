#!/usr/bin/env bash
# A private X display with a window manager: Xvfb on a free display number and
# openbox on it, for the real-display window tests and for trying the game by
# hand on a machine without a screen. Whatever it starts it ends by pid.
#
#   bash tools/display.sh CMD [ARG...]   run CMD on a fresh display, then end it;
#                                        exits with CMD's status
#   source tools/display.sh              in a script: display_start exports DISPLAY
#   display_start; ...; display_stop     (display_stop also runs on exit)
#
# ROMAFLUX_SCREEN (default 1600x1200x24) and ROMAFLUX_DPI (default 96) set the
# screen. Xvfb's -dpi alone does not scale Qt; use QT_SCALE_FACTOR=2 for 2x.

display_pids=()
display_dir=""

display_stop() {
  local pid
  # The window manager first, then the server it talks to.
  for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
    pid=${display_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  display_pids=()
  if [ -n "$display_dir" ]; then
    rm -rf "$display_dir"
    display_dir=""
  fi
}

# Polls CMD (a string run by bash) every 20 ms for up to 10 s.
display_wait_for() {
  local tries=500
  while ! eval "$1" >/dev/null 2>&1; do
    ((--tries > 0)) || return 1
    sleep 0.02
  done
}

display_start() {
  local screen=${ROMAFLUX_SCREEN:-1600x1200x24} dpi=${ROMAFLUX_DPI:-96} number
  display_dir=$(mktemp -d "${TMPDIR:-/tmp}/romaflux-display.XXXXXX")
  trap display_stop EXIT
  trap 'display_stop; exit 130' INT TERM

  # -displayfd: the server picks a free number and writes it once it accepts
  # connections, so parallel runs never race for one.
  Xvfb -displayfd 3 -screen 0 "$screen" -dpi "$dpi" -nolisten tcp -noreset \
    3>"$display_dir/number" >"$display_dir/xvfb.log" 2>&1 &
  display_pids+=($!)
  if ! display_wait_for "[ -s '$display_dir/number' ]"; then
    echo "display.sh: Xvfb did not start:" >&2
    cat "$display_dir/xvfb.log" >&2
    return 1
  fi
  number=$(head -n1 "$display_dir/number")
  export DISPLAY=":$number"

  HOME=${HOME:-$display_dir} openbox --sm-disable >"$display_dir/openbox.log" 2>&1 &
  display_pids+=($!)
  # The manager is ready once it has announced itself on the root window.
  if ! display_wait_for "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"; then
    echo "display.sh: openbox did not start:" >&2
    cat "$display_dir/openbox.log" >&2
    return 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  if (($# == 0)); then
    echo "usage: tools/display.sh CMD [ARG...]" >&2
    exit 2
  fi
  # Listing a test program's tests needs no display.
  for arg in "$@"; do
    if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
  done
  display_start
  status=0
  "$@" || status=$?
  display_stop
  exit "$status"
fi
