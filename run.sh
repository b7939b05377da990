#!/usr/bin/env bash
# Installs what is missing, builds the programs into build-run/ and starts vorlen.
# With arguments, runs the command-line converter instead, in the folder it is called from,
# so that relative paths mean what they say:  ./run.sh FILE.mdl -o DIR
#
# Set-up says one line per step on standard error, and only when there is something to do;
# standard output is the program's own.
set -euo pipefail
VORLEN_ROOT=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
source "$VORLEN_ROOT/scripts/common.sh"
build=$VORLEN_ROOT/build-run

vorlen_ensure_packages "${VORLEN_BUILD_PACKAGES[@]}"
# Only the programs: the tests and benchmarks are test.sh's business.
vorlen_configure "$build" run
vorlen_build "$build" "vorlen, mdl2dff, dffinfo, dffrender, dff2gltf and dff2txd" vorlen mdl2dff dffinfo \
  dffrender dff2gltf dff2txd

if [ $# -gt 0 ]; then
  exec "$build/bin/mdl2dff" "$@"
fi
# Without a display the toolkit can only fail, in its own words; say what works instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  vorlen_say "the window needs a display; ./run.sh FILE.mdl -o DIR converts without one"
  exit 1
fi
exec "$build/bin/vorlen"
