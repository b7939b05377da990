#!/usr/bin/env bash
# The texture dictionaries of a build read by a client we did not write (test.sh's stage
# txd): npm's rw-parser, installed into the test cache, reads what mdl2dff --textures makes
# of the sample and what dff2txd makes of a clump naming pictures of every format (opaque and
# with alpha, one scaled to powers of two), on Direct3D 8 and 9, in DXT and in 8888, and
# decodes the first level of each texture, which matches the picture it was made of: exactly
# in 8888, within 32 dB PSNR in DXT (tests/txd/check_rw_parser.mjs). Every dictionary passes
# dffinfo --check too.
#
#   tests/txd/check_txd.sh BUILD WORK
# BUILD is a Release build with tests (test.sh's build/), WORK a folder for what is made.
set -euo pipefail
build=$(readlink -f "$1")
work=$2
root=$(dirname "$(readlink -f "$0")")/../..
bin=$build/bin

# rw-parser, once per version, into the cache the other stages keep their tools in.
source "$root/scripts/common.sh"
parser=$(vorlen_npm_package rw-parser 2.0.0 lib/index.js)

rm -rf "$work"
mkdir -p "$work"
work=$(readlink -f "$work")
"$build/tests/txd/write_texture_inputs" "$work"
dictionaries=()
for platform in d3d8 d3d9; do
  for format in dxt 8888; do
    out=$work/$platform-$format
    options=(-q --textures "$work/pictures" --txd-platform "$platform" --texture-format "$format"
             -o "$out")
    "$bin/mdl2dff" "${options[@]}" "$work/figure.mdl"
    "$bin/dff2txd" "${options[@]}" "$work/textured.dff" 2>>"$work/dff2txd.log"
    dictionaries+=("$out/figure.txd" "$out/textured.txd")
  done
done
# The one warning each run gives: the picture that is scaled.
[ "$(grep -c 'scaled to 128 x 64' "$work/dff2txd.log")" = 4 ] ||
  { cat "$work/dff2txd.log" >&2; echo "dff2txd said other things than expected" >&2; exit 1; }
"$bin/dffinfo" --check -q "${dictionaries[@]}" ||
  { echo "dffinfo --check finds faults in the dictionaries" >&2; exit 1; }
node "$root/tests/txd/check_rw_parser.mjs" "$parser/node_modules/rw-parser" "$work/expected" \
  "${dictionaries[@]}" >"$work/rw-parser.log" ||
  { cat "$work/rw-parser.log" >&2; echo "rw-parser reads other pixels" >&2; exit 1; }
tail -n 1 "$work/rw-parser.log"
