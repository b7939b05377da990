#!/usr/bin/env bash
# Installs what is missing, then runs the whole suite three ways:
#   1. a normal build (build/), GUI tests on a virtual display;
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/);
#   3. every libFuzzer target over its seed corpus plus a short bounded run (build-fuzz/).
# Set VORLEN_FUZZ_SECONDS to change the length of each bounded fuzz run (default 45).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

vorlen_ensure_packages "${VORLEN_BUILD_PACKAGES[@]}" "${VORLEN_TEST_PACKAGES[@]}"

jobs=$(vorlen_jobs)
root=$(pwd)

run_suite() {
  local dir=$1
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== normal build"
vorlen_build build
run_suite build

echo "== sanitizer build"
vorlen_build build-asan -DCMAKE_BUILD_TYPE=Debug -DVORLEN_SANITIZE=ON -DVORLEN_BENCH=OFF
export ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
run_suite build-asan
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== fuzz targets"
vorlen_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLEN_FUZZ=ON -DVORLEN_GUI=OFF \
  -DVORLEN_TESTS=OFF -DVORLEN_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
seconds=${VORLEN_FUZZ_SECONDS:-45}
artifacts=build-fuzz/artifacts
mkdir -p "$artifacts"
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  [ -d "build-fuzz/fuzz/corpus/$name" ] && seeds+=("build-fuzz/fuzz/corpus/$name")
  work=$(mktemp -d)
  extra=()
  # Model files of 64 KB hold every kind of record many times over.
  [ "$name" = model ] && extra+=(-max_len=65536)
  echo "-- $name: ${#seeds[@]} seed folder(s), ${seconds}s"
  ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 "${extra[@]}" \
      -artifact_prefix="$artifacts/$name-" -print_final_stats=1 \
      "$work" "${seeds[@]}" 2>"build-fuzz/$name.log" || {
        tail -n 60 "build-fuzz/$name.log" >&2
        echo "fuzz target $name failed (log: build-fuzz/$name.log)" >&2
        rm -rf "$work"
        exit 1
      }
  grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/$name.log" || true
  rm -rf "$work"
done

echo "== all tests passed"
