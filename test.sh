#!/usr/bin/env bash
# Installs what is missing (stage setup), then runs the whole suite in seven stages, each
# build configured by its preset of CMakePresets.json:
#   release     the Release build (warnings are errors) with tests and benchmarks, the tests
#               run with the GUI tests on a virtual display (build/)
#   sanitizers  the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#               (build-asan/)
#   fuzz        every libFuzzer target over its seed corpus plus a short bounded run
#               (build-fuzz/)
#   package     the Debian package of the Release build, unpacked and checked
#   gltf        the glTF files of the Release build checked by Khronos' validator and
#               imported into Blender, whose picture of the sample goes to docs/
#   txd         the texture dictionaries of the Release build read and decoded by npm's
#               rw-parser, their pixels compared with the pictures they were made of
#   windows     the Windows build (build-windows/), its tests and programs run under Wine,
#               compared with the Release build's, and its zip
# Each stage prints its time, and the run ends with one line per stage. Build and test
# output is kept in each build folder's build.log and ctest.log, and shown when it fails.
# Set VORLEN_FUZZ_SECONDS to change the length of each bounded fuzz run (default 45),
# VORLEN_GLTF=0 to leave out the glTF stage, VORLEN_TXD=0 to leave out the texture
# dictionary stage, and VORLEN_WINDOWS=0 to leave out the Windows stage (its first run
# builds wxWidgets for Windows, which takes some minutes; later runs reuse it).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
source scripts/common.sh

jobs=$(vorlen_jobs)
run_start=$SECONDS

# ---- Stages: a heading, a closing line with the time, and the summary at the end.
summary=()
stage=""
duration() {
  local s=$1
  printf '%dm %02ds' $((s / 60)) $((s % 60))
}
begin_stage() {
  stage=$1
  stage_start=$SECONDS
  echo "== $stage: $2"
}
# end_stage RESULT: RESULT is the stage's one-line outcome for the summary.
end_stage() {
  local took
  took=$(duration $((SECONDS - stage_start)))
  echo "-- $stage passed in $took"
  summary+=("$(printf '%-11s passed  %8s  %s' "$stage" "$took" "$1")")
  stage=""
}
print_summary() {
  local status=$?
  if [ -n "$stage" ]; then
    summary+=("$(printf '%-11s FAILED  %8s' "$stage" "$(duration $((SECONDS - stage_start)))")")
  fi
  echo "== summary"
  local line
  for line in "${summary[@]}"; do
    echo "$line"
  done
  printf '%-11s %-6s  %8s\n' total "$([ "$status" -eq 0 ] && echo passed || echo FAILED)" \
    "$(duration $((SECONDS - run_start)))"
}
trap print_summary EXIT

# ---- Set-up: the packages come first, and like every stage they end with a line and in
# the summary, so that a machine that cannot get them is told so.
begin_stage setup "the Debian packages of the build and the tests"
vorlen_ensure_packages "${VORLEN_BUILD_PACKAGES[@]}" "${VORLEN_TEST_PACKAGES[@]}"
end_stage "$([ ${#vorlen_installed[@]} -eq 0 ] && echo "nothing missing" ||
             echo "${#vorlen_installed[@]} packages installed")"

# run_suite DIR PRESET: runs every test of the build in DIR with the test preset PRESET;
# prints the outcome, and on failure everything but the lines of the tests that passed. Sets
# `tests` to the number run.
run_suite() {
  local dir=$1 preset=$2 status=0
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --preset "$preset" --test-dir "$dir" -j "$jobs" >"$dir/ctest.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    vorlen_failed_tests "$dir/ctest.log"
    echo "tests failed (log: $dir/ctest.log)" >&2
    return "$status"
  fi
  grep -E '^[0-9]+% tests passed' "$dir/ctest.log"
  tests=$(sed -nE 's/^[0-9]+% tests passed, 0 tests failed out of ([0-9]+)$/\1/p' "$dir/ctest.log")
}

# ---- Stage 1: what users and packagers build.
begin_stage release "Release build with tests and benchmarks, warnings as errors"
vorlen_configure build release
vorlen_build build "the Release build"
run_suite build release
end_stage "$tests tests"

# ---- Stage 2: the same tests with the sanitizers, whose options the test preset sets.
begin_stage sanitizers "AddressSanitizer and UndefinedBehaviorSanitizer"
vorlen_configure build-asan sanitizers
vorlen_build build-asan "the sanitizer build"
run_suite build-asan sanitizers
end_stage "$tests tests"

# ---- Stage 3: fuzzing.
seconds=${VORLEN_FUZZ_SECONDS:-45}
begin_stage fuzz "every target over its seeds, then ${seconds} s of new inputs"
vorlen_configure build-fuzz fuzz
vorlen_build build-fuzz "the fuzz targets"
artifacts=build-fuzz/artifacts
mkdir -p "$artifacts"
targets=0
total_runs=0
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  [ -d "build-fuzz/fuzz/corpus/$name" ] && seeds+=("build-fuzz/fuzz/corpus/$name")
  work=$(mktemp -d)
  log=build-fuzz/$name.log
  extra=()
  # Model files of 64 KB hold every kind of record many times over.
  [ "$name" = model ] && extra+=(-max_len=65536)
  ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 "${extra[@]}" \
      -artifact_prefix="$artifacts/$name-" -print_final_stats=1 \
      "$work" "${seeds[@]}" 2>"$log" || {
        tail -n 60 "$log" >&2
        echo "fuzz target $name failed (log: $log)" >&2
        rm -rf "$work"
        exit 1
      }
  rm -rf "$work"
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)$/\1/p' "$log")
  echo "$name: ${runs:-?} inputs from ${#seeds[@]} seed folder(s) and ${seconds} s of fuzzing"
  targets=$((targets + 1))
  total_runs=$((total_runs + ${runs:-0}))
done
end_stage "$targets targets, $total_runs inputs"

# ---- Stage 4: the Debian package of the Release build.
begin_stage package "cpack --preset deb from build/, unpacked and checked"
rm -f build/vorlen_*.deb
vorlen_logged build/cpack.log cpack --preset deb
deb=$(ls build/vorlen_*.deb)
tests/packaging/check_deb.sh "$deb" . build
end_stage "$(basename "$deb"), $(dpkg-deb --contents "$deb" | grep -vc '^d') files"

# ---- Stage 5: the glTF files, as the validator and Blender take them.
if [ "${VORLEN_GLTF:-1}" != 0 ]; then
  begin_stage gltf "glTF files checked by Khronos' validator and imported into Blender"
  # shellcheck disable=SC2207
  gltf_packages=($(vorlen_gltf_packages))
  vorlen_ensure_packages "${gltf_packages[@]}"
  vorlen_logged build/gltf.log tests/gltf/check_gltf.sh build build/gltf-check
  grep -vE '^-- ' build/gltf.log
  end_stage "$(grep -c ': 0 errors, 0 warnings' build/gltf-check/validator.log) files valid, $(( $(grep -c ' meshes, ' build/gltf-check/blender/inspect.log) + $(grep -c ': as the .dff' build/gltf-check/blender/counts.log) )) imported"
fi

# ---- Stage 6: the texture dictionaries, as a reader we did not write takes them.
if [ "${VORLEN_TXD:-1}" != 0 ]; then
  begin_stage txd "texture dictionaries read and decoded by npm's rw-parser"
  # shellcheck disable=SC2207
  node_packages=($(vorlen_node_packages))
  [ ${#node_packages[@]} -eq 0 ] || vorlen_ensure_packages "${node_packages[@]}"
  vorlen_logged build/txd.log tests/txd/check_txd.sh build build/txd-check
  grep -vE '^-- ' build/txd.log
  end_stage "$(sed -nE 's/^rw-parser: ([0-9]+ textures of [0-9]+ dictionaries).*/\1 as made/p' build/txd.log)"
fi

# ---- Stage 7: the Windows build, cross-built and run under Wine.
if [ "${VORLEN_WINDOWS:-1}" != 0 ]; then
  begin_stage windows "cross-built with MinGW-w64, tested under Wine, packed as a zip"
  VORLEN_WERROR=ON scripts/windows.sh --test build
  end_stage "$(basename build-windows/vorlen-*-win64.zip)"
fi
