#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a while.
#   tools/fuzz.sh [seconds] [target...]   default 60 s each, every target
# Targets run side by side, so the wall time is about the given seconds.
# Each keeps a growing corpus in build-fuzz/corpus/<target>, seeded from
# fuzz/corpus/<target>; a crash leaves its input in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DROMAFLUX_FUZZ=ON \
  -DBUILD_TESTING=OFF -DROMAFLUX_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target romaflux_fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$build"/fuzz/*_fuzz; do
    name=$(basename "$exe")
    targets+=("${name%_fuzz}")
  done
fi

mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
    "$build/corpus/$t" "fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no failure"
  else
    echo "fuzz $t: FAILED, see $build/logs/$t.log" >&2
    tail -n 40 "$build/logs/$t.log" >&2
    status=1
  fi
done
exit $status
