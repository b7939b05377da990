#!/usr/bin/env bash
# run.sh, called from another folder with relative paths: on a fresh machine it installs
# the packages first, and stops when it cannot; the program runs where the caller is; set-up
# speaks only when it has work; a failed build shows its output; without a display the window
# is not started.
#
# The copy of run.sh under test builds a stand-in project whose mdl2dff prints its folder and
# its arguments, so that no real build is needed, and the package tools are stand-ins that
# start from a machine without any package (package_stand_ins.sh).
#   run_sh_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
here=$(dirname "$(readlink -f "$0")")
source "$here/package_stand_ins.sh"
source "$source_dir/scripts/common.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
stand_ins "$tmp/machine"
PATH=$tmp/machine/bin:$PATH

repo=$tmp/repo
mkdir -p "$repo/scripts" "$tmp/caller/models"
cp "$source_dir/run.sh" "$source_dir/CMakePresets.json" "$repo/"
cp "$source_dir/scripts/common.sh" "$repo/scripts/"
cat >"$repo/fake_mdl2dff" <<'FAKE'
#!/bin/sh
echo "in $PWD"
for argument in "$@"; do echo "argument $argument"; done
FAKE
chmod +x "$repo/fake_mdl2dff"
cat >"$repo/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.18)
project(fake NONE)
# A file named "broken" beside this one makes the build fail.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/mdl2dff
  COMMAND test ! -e ${CMAKE_SOURCE_DIR}/broken || { echo "fake compiler error" && false\; }
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/fake_mdl2dff ${CMAKE_BINARY_DIR}/bin/mdl2dff
  DEPENDS ${CMAKE_SOURCE_DIR}/fake_mdl2dff
  COMMENT "Building the stand-in mdl2dff")
add_custom_target(mdl2dff ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/mdl2dff)
add_custom_target(vorlen)
add_custom_target(dffinfo)
add_custom_target(dffrender)
add_custom_target(dff2gltf)
add_custom_target(dff2txd)
CMAKE

failures=0
# check NAME ACTUAL EXPECTED
check() {
  if [ "$2" != "$3" ]; then
    printf 'FAILED: %s\n--- expected:\n%s\n--- actual:\n%s\n' "$1" "$3" "$2" >&2
    failures=$((failures + 1))
  fi
}

# start ARGUMENTS...: runs ../repo/run.sh from caller/, setting out, err and status.
start() {
  status=0
  (cd "$tmp/caller" && ../repo/run.sh "$@" >"$tmp/out" 2>"$tmp/err") || status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
}

program_output="in $tmp/caller
argument models/a model.mdl
argument -o
argument out"

touch "$tmp/machine/state/fail-update"
start "models/a model.mdl" -o out
check "unreachable archive: status" "$status" 100
case $err in
  "vorlen: installing ${VORLEN_BUILD_PACKAGES[*]}"*"E: Failed to fetch"*"vorlen: failed: apt-get update -q (exit status 100)") ;;
  *) check "unreachable archive: what failed is shown" "$err" "(apt-get's last lines)" ;;
esac
check "unreachable archive: nothing is built" "$(ls "$repo")" "CMakeLists.txt
CMakePresets.json
fake_mdl2dff
run.sh
scripts"
rm "$tmp/machine/state/fail-update"

start "models/a model.mdl" -o out
check "first start: status" "$status" 0
check "first start: the program runs in the caller's folder" "$out" "$program_output"
check "first start: one line per step" "$err" "vorlen: installing ${VORLEN_BUILD_PACKAGES[*]}
vorlen: configuring build-run/
vorlen: building vorlen, mdl2dff, dffinfo, dffrender, dff2gltf and dff2txd"
check "first start: the packages are installed" "$(cat "$tmp/machine/state/installed")" \
  "$(printf '%s\n' "${VORLEN_BUILD_PACKAGES[@]}")"
check "nothing is made in the repository" "$(ls "$repo")" "CMakeLists.txt
CMakePresets.json
build-run
fake_mdl2dff
run.sh
scripts"

start "models/a model.mdl" -o out
check "later start: status" "$status" 0
check "later start: the program's output alone" "$out" "$program_output"
check "later start: set-up says nothing" "$err" ""

# Through a link to run.sh, as from a folder on the PATH.
ln -s "$repo/run.sh" "$tmp/caller/vorlen-run"
status=0
(cd "$tmp/caller" && ./vorlen-run x.mdl >"$tmp/out" 2>"$tmp/err") || status=$?
check "through a link: status" "$status" 0
check "through a link: the program runs" "$(head -n 1 "$tmp/out")" "in $tmp/caller"

touch "$repo/broken" "$repo/fake_mdl2dff"
start x.mdl
[ "$status" -ne 0 ] || check "failed build: status" "$status" "not 0"
check "failed build: the program does not run" "$out" ""
case $err in
  "vorlen: building vorlen, mdl2dff, dffinfo, dffrender, dff2gltf and dff2txd"*"fake compiler error"*"vorlen: building vorlen, mdl2dff, dffinfo, dffrender, dff2gltf and dff2txd failed (log: $repo/build-run/build.log)") ;;
  *) check "failed build: the build's output is shown" "$err" "(the build's output)" ;;
esac

rm "$repo/broken"
start x.mdl
check "mended build: status" "$status" 0
check "mended build: one line" "$err" "vorlen: building vorlen, mdl2dff, dffinfo, dffrender, dff2gltf and dff2txd"

# The window, on a machine without a display.
status=0
(cd "$tmp/caller" && env -u DISPLAY -u WAYLAND_DISPLAY ../repo/run.sh >"$tmp/out" 2>"$tmp/err") ||
  status=$?
check "no display: status" "$status" 1
check "no display: what to do instead" "$(cat "$tmp/err")" \
  "vorlen: the window needs a display; ./run.sh FILE.mdl -o DIR converts without one"

exit $((failures > 0))
