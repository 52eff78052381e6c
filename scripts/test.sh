#!/usr/bin/env bash
# Builds and passes every test: the data check, the benchmarks once each, the
# fuzz targets for a bounded number of inputs, and last the GoogleTest suite
# under AddressSanitizer and UndefinedBehaviorSanitizer.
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
