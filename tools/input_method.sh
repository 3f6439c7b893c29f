#!/usr/bin/env bash
# A private Japanese input method on the current X display, for the tests that
# check which windows take raw romaji and which take kana: its own D-Bus
# session bus, its own HOME and XDG folders in a temporary folder, and an
# ibus-daemon with the anthy engine typing hiragana. Nothing is shared with
# another run, so runs side by side do not meet. Whatever it starts it ends by
# pid. Needs DISPLAY; tools/display.sh gives one:
#
#   bash tools/display.sh bash tools/input_method.sh CMD [ARG...]
#
# CMD runs with QT_IM_MODULE=ibus and XMODIFIERS=@im=ibus; exits with CMD's
# status. (mozc would do as well, but its server refuses to run as root.)
set -euo pipefail

if (($# == 0)); then
  echo "usage: tools/input_method.sh CMD [ARG...]" >&2
  exit 2
fi
# Listing a test program's tests needs no input method.
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
done
if [ -z "${DISPLAY:-}" ]; then
  echo "input_method.sh: no DISPLAY (run it under tools/display.sh)" >&2
  exit 2
fi

im_pids=()
im_dir=$(mktemp -d "${TMPDIR:-/tmp}/romaflux-im.XXXXXX")

im_stop() {
  local pid
  # The daemon before the bus it is on.
  for ((i = ${#im_pids[@]} - 1; i >= 0; i--)); do
    pid=${im_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  im_pids=()
  rm -rf "$im_dir"
}
trap im_stop EXIT
trap 'im_stop; exit 130' INT TERM

# Polls CMD (a string run by bash) every 20 ms for up to 20 s.
im_wait_for() {
  local tries=1000
  while ! eval "$1" >/dev/null 2>&1; do
    ((--tries > 0)) || return 1
    sleep 0.02
  done
}

im_fail() {
  echo "input_method.sh: $1" >&2
  for log in "$im_dir"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

export HOME=$im_dir/home
export XDG_CONFIG_HOME=$im_dir/config XDG_CACHE_HOME=$im_dir/cache
export XDG_DATA_HOME=$im_dir/data XDG_RUNTIME_DIR=$im_dir/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# ibus's Python engines need the system Python, not one a tool put first.
export PATH=/usr/bin:/bin:$PATH
# Settings in a file of this run's own instead of a shared dconf database.
export GSETTINGS_BACKEND=keyfile
unset IBUS_ADDRESS GTK_IM_MODULE

dbus-daemon --session --nofork --nopidfile --address="unix:dir=$im_dir/runtime" \
  --print-address=3 3>"$im_dir/bus" >"$im_dir/dbus.log" 2>&1 &
im_pids+=($!)
im_wait_for "[ -s '$im_dir/bus' ]" || im_fail "the D-Bus session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$im_dir/bus")
export DBUS_SESSION_BUS_ADDRESS
# Services the bus starts on demand see this run's folders and display.
dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME \
  XDG_RUNTIME_DIR DISPLAY PATH GSETTINGS_BACKEND >"$im_dir/env.log" 2>&1 ||
  im_fail "dbus-update-activation-environment failed"

# Hiragana from the first key (the engine reads it when it starts).
gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0 ||
  im_fail "cannot set anthy's input mode"

# This script stays the daemon's parent until CMD ends: the daemon goes when
# its parent does.
ibus-daemon --panel=disable --emoji-extension=disable --cache=none \
  >"$im_dir/ibus.log" 2>&1 &
im_pids+=($!)
im_wait_for "ibus address | grep -q unix" || im_fail "ibus-daemon did not start"
# "ibus engine NAME" reports failure even when it switched, so the switch is
# read back instead.
im_wait_for "ibus engine anthy; [ \"\$(ibus engine)\" = anthy ]" ||
  im_fail "ibus did not take the anthy engine"

export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
status=0
"$@" || status=$?
im_stop
exit "$status"
