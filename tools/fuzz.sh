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

# Inputs stay near the sizes the game meets, since a run's cost grows with
# its input and libFuzzer would otherwise go up to 4 KB. Key strings are a
# few dozen characters (the longest in the sets here is 20), and the plain
# rewrite the rewriter is compared with scans all 197 rows per string; the
# follower takes a question's keys and the keys typed after them; 512 bytes
# of set source hold a title, a comment and a dozen questions or more.
extra_args() {
  case $1 in
    key_rewrite) echo -max_len=128 ;;
    spelling_follower) echo -max_len=256 ;;
    set_source) echo -max_len=512 ;;
    # A history of a few sessions in 512-byte pages, and its -wal.
    history) echo -max_len=16384 ;;
  esac
}
# The slow targets run as several processes sharing one corpus (libFuzzer
# reloads the corpus folder), and their runs add up: the ranking files'
# target spends nearly all its time in system calls (some sixty a run), the
# rewriter's in the plain rewrite it is compared with, the set maker's in
# making and checking a whole set, the follower's in starting over on every
# input. With these counts, every target passes 10 M runs in 20 minutes when
# all run side by side on 15 cores, but the history's: it opens SQLite
# through Qt and asks some twenty queries for every input, malloc-bound under
# the sanitizers: 443 runs a second for one process, and 100,460 runs in 60 s
# by its 8 processes, on 15 cores loaded with some 21 other processes. Its
# 10 M runs take it one to two hours alone (tools/fuzz.sh 5400 history).
processes() {
  case $1 in
    history) echo 8 ;;
    ranking_files | set_source) echo 4 ;;
    key_rewrite | spelling_follower) echo 2 ;;
    *) echo 1 ;;
  esac
}

mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
# SQLite and Qt allocate on every query: a shorter stack per allocation and
# a smaller quarantine make the history's target about 1.5 times as fast.
asan_options() {
  case $1 in
    history) echo "$ASAN_OPTIONS:malloc_context_size=2:quarantine_size_mb=16" ;;
    *) echo "$ASAN_OPTIONS" ;;
  esac
}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
logs=()
names=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  n=$(processes "$t")
  for ((p = 0; p < n; p++)); do
    log="$build/logs/$t.log"
    ((n == 1)) || log="$build/logs/$t.$p.log"
    # shellcheck disable=SC2046
    ASAN_OPTIONS=$(asan_options "$t") "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" $(extra_args "$t") \
      "$build/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 &
    pids+=($!)
    logs+=("$log")
    names+=("$t")
  done
done

status=0
declare -A runs=() failed=() count=()
for i in "${!pids[@]}"; do
  t=${names[$i]}
  count[$t]=$((${count[$t]:-0} + 1))
  if wait "${pids[$i]}"; then
    r=$(sed -n 's/^stat::number_of_executed_units: *//p' "${logs[$i]}")
    runs[$t]=$((${runs[$t]:-0} + ${r:-0}))
  else
    failed[$t]=1
    echo "fuzz $t: FAILED, see ${logs[$i]}" >&2
    tail -n 40 "${logs[$i]}" >&2
    status=1
  fi
done
for t in "${targets[@]}"; do
  [ -z "${failed[$t]:-}" ] || continue
  by=""
  ((${count[$t]} == 1)) || by=" by ${count[$t]} processes"
  echo "fuzz $t: ${runs[$t]} runs in ${seconds} s${by}, no failure"
done
exit $status
