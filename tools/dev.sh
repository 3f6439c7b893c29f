#!/usr/bin/env bash
# Installs what is missing, builds, then plays the game or runs every test.
#   tools/dev.sh play   build and start the game
#   tools/dev.sh test   build and run the whole test suite, then run it again
#                       under AddressSanitizer + UndefinedBehaviorSanitizer and
#                       give each fuzz target a short smoke run
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
  play|test) ;;
  *) echo "usage: tools/dev.sh play|test" >&2; exit 2 ;;
esac

# What building and playing need, and what the tests add (compilers for the
# fuzz targets and sanitizers, the package checks, X servers and input methods
# for the real-display tests, weston and Qt's Wayland platform for the Wayland
# tests, GoogleTest and Google Benchmark).
play_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev
               libwayland-dev libqt6sql6-sqlite fonts-ipafont-gothic qt6-translations-l10n)
test_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev strace
               dpkg-dev file desktop-file-utils appstream lintian man-db xvfb x11-utils openbox
               libx11-dev libxtst-dev ibus ibus-anthy libglib2.0-bin dbus-daemon dbus-bin
               python3-xlib xdotool weston qt6-wayland)
packages=("${play_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
build=build

if [ "$mode" = play ]; then
  # The game and its program folder only, without the tests and their
  # packages; "test" configures the same folder with them again.
  cmake -S . -B "$build" -G Ninja -DROMAFLUX_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j "$jobs" --target romaflux
  exec "$build/bin/romaflux"
fi
cmake -S . -B "$build" -G Ninja -DROMAFLUX_WERROR=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Window tests run offscreen, except the real-display ones, each of which
# runs on its own Xvfb and openbox (tools/display.sh, see tests/CMakeLists.txt).
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# A short smoke run of every fuzz target; tools/fuzz.sh runs them for longer.
bash tools/fuzz.sh "${ROMAFLUX_FUZZ_SECONDS:-10}"

# The same suite once more with ASan + UBSan. Leak checking stays on; the only
# suppressions are for Qt's own allocations at exit (tools/lsan.supp); the slow
# unwinder gives them whole stacks through Qt, so they match Qt frames only.
asan=build-asan
cmake -S . -B "$asan" -G Ninja -DROMAFLUX_WERROR=ON -DROMAFLUX_SANITIZE=ON \
  -DROMAFLUX_BENCH=OFF >/dev/null
cmake --build "$asan" -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1:strict_string_checks=1:fast_unwind_on_malloc=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs"

