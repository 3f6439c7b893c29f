#!/usr/bin/env bash
# Installs what is missing, builds, then plays the game or runs every test.
#   tools/dev.sh play   build and start the game
#   tools/dev.sh test   build and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
  play|test) ;;
  *) echo "usage: tools/dev.sh play|test" >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libbenchmark-dev
          fonts-ipafont-gothic)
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
cmake -S . -B "$build" -G Ninja -DROMAFLUX_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

if [ "$mode" = play ]; then
  exec "$build/bin/romaflux"
fi

# Window tests need no display.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
