#!/usr/bin/env bash
# A private Wayland compositor: weston on the headless backend, for the tests
# that run the windows as a native Wayland client, where a client cannot place
# its own windows. XDG_RUNTIME_DIR is a new 0700 folder of this run, so the
# socket's name in it is free by construction and runs side by side never
# meet. Whatever it starts it ends by pid.
#
#   bash tools/wayland.sh CMD [ARG...]   run CMD as a Wayland client of a fresh
#                                        weston, then end it; exits with CMD's
#                                        status
#   source tools/wayland.sh              in a script: wayland_start exports
#   wayland_start; ...; wayland_stop     WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
#                                        QT_QPA_PLATFORM=wayland
#
# ROMAFLUX_WESTON_BACKEND (default headless-backend.so) picks weston's backend:
# x11-backend.so nests weston in the current X display (tools/display.sh), so
# that a screenshot of the X root shows what the compositor shows.

wayland_pids=()
wayland_dir=""

wayland_stop() {
  local pid
  for ((i = ${#wayland_pids[@]} - 1; i >= 0; i--)); do
    pid=${wayland_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  wayland_pids=()
  if [ -n "$wayland_dir" ]; then
    rm -rf "$wayland_dir"
    wayland_dir=""
  fi
}

# Polls CMD (a string run by bash) every 20 ms for up to 10 s.
wayland_wait_for() {
  local tries=500
  while ! eval "$1" >/dev/null 2>&1; do
    ((--tries > 0)) || return 1
    sleep 0.02
  done
}

wayland_start() {
  local backend=${ROMAFLUX_WESTON_BACKEND:-headless-backend.so}
  wayland_dir=$(mktemp -d "${TMPDIR:-/tmp}/romaflux-wayland.XXXXXX")
  chmod 700 "$wayland_dir"
  trap wayland_stop EXIT
  trap 'wayland_stop; exit 130' INT TERM

  # No Xwayland: a client that found an X display would not be the native
  # Wayland client these runs are for. --idle-time=0: the screen never locks.
  XDG_RUNTIME_DIR=$wayland_dir weston --backend="$backend" --socket=wayland-test \
    --idle-time=0 --width=1600 --height=1200 --log="$wayland_dir/weston.log" \
    >/dev/null 2>&1 &
  wayland_pids+=($!)
  # The desktop shell is the last thing weston starts; once its panel client
  # has connected, weston takes clients as a desktop does.
  if ! wayland_wait_for "[ -S '$wayland_dir/wayland-test' ] &&
                         grep -q 'launching.*weston-desktop-shell' '$wayland_dir/weston.log'"; then
    echo "wayland.sh: weston did not start:" >&2
    cat "$wayland_dir/weston.log" >&2
    return 1
  fi
  export XDG_RUNTIME_DIR=$wayland_dir
  export WAYLAND_DISPLAY=wayland-test
  export QT_QPA_PLATFORM=wayland
  # Qt's own title bars, as on a compositor without server-side decorations.
  unset DISPLAY
  # The headless backend has no seat, and Qt 6.4's Wayland text-input context
  # crashes on a key in a text box when there is none (a desktop always has
  # one). Without a named input method module Qt makes that context; with
  # one that does not exist it makes none.
  export QT_IM_MODULE=${QT_IM_MODULE:-none}
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  if (($# == 0)); then
    echo "usage: tools/wayland.sh CMD [ARG...]" >&2
    exit 2
  fi
  # Listing a test program's tests needs no compositor.
  for arg in "$@"; do
    if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
  done
  wayland_start
  status=0
  "$@" || status=$?
  wayland_stop
  exit "$status"
fi
