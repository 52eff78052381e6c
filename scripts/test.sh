#!/usr/bin/env bash
# Builds and passes every test: the data check, the benchmarks once each, the
# fuzz targets for a bounded number of inputs, and last the GoogleTest suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, case by case and then
# every test executable run whole, in a shuffled order.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zavel_install_deps
export TZ=UTC

echo "== release build, benchmarks"
cmake --preset release >/dev/null
cmake --build --preset release
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "-- $b"
  "$b" --benchmark_min_time=0.01
done
if [ -x scripts/release_checks.sh ]; then
  scripts/release_checks.sh build/release
fi

echo "== fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

echo "== tests (asan, ubsan)"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

# ctest gives every case its own process; the game tears itself down between cases, so each
# executable must also pass run whole, in a shuffled order (a fixed seed, so a failure can be
# replayed with the same --gtest_random_seed), under the sanitizers. Four at a time.
echo "== test executables run whole, shuffled (asan, ubsan)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ZAVEL_SOURCE_DIR="$PWD"
whole_logs=$(mktemp -d)
run_whole() {
  local log="$whole_logs/$(basename "$1").log"
  if "$1" --gtest_shuffle --gtest_random_seed=7 --gtest_brief=1 >"$log" 2>&1; then
    echo "-- $1: passed whole"
  else
    cat "$log"
    echo "-- $1: FAILED run whole (--gtest_shuffle --gtest_random_seed=7)"
    return 1
  fi
}
export -f run_whole
export whole_logs
find build/asan/tests -maxdepth 1 -name "test_*" -type f -executable -print | sort | xargs -P 4 -I{} bash -c "run_whole {}"
rm -rf "$whole_logs"
