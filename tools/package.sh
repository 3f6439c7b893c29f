#!/usr/bin/env bash
# Builds the Debian package: a build for all users (tests off, benchmarks as
# configured) in the given folder, then CPack. Prints the path of the .deb.
#   tools/package.sh [build-folder]   default build-deb
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-deb}
mkdir -p "$build"
build=$(cd "$build" && pwd)
log="$build/package.log"
run() { "$@" >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }; }
: >"$log"
run cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROMAFLUX_WERROR=ON \
  -DROMAFLUX_SYSTEM_INSTALL=ON -DBUILD_TESTING=OFF
run cmake --build "$build" -j "${ROMAFLUX_JOBS:-$(nproc)}"
(cd "$build" && run cpack -G DEB)
ls "$build"/romaflux_*.deb
