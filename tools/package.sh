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
# Compiled as Debian compiles its packages, with every hardening flag of
# dpkg-buildflags (fortified functions, stack protector, immediate binding).
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
run cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROMAFLUX_WERROR=ON \
  -DROMAFLUX_SYSTEM_INSTALL=ON -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
run cmake --build "$build" -j "${ROMAFLUX_JOBS:-$(nproc)}"
(cd "$build" && run cpack -G DEB)
ls "$build"/romaflux_*.deb
