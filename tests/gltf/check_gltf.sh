#!/usr/bin/env bash
# The glTF files of a build checked against the clients they are made for (test.sh's stage
# gltf):
#   - Khronos' glTF validator (npm's gltf-validator, installed into the test cache) finds no
#     error and no warning in what mdl2dff --gltf makes of every fixture model, the sample
#     and the gallery (skins, two texture sets, a model without nodes among them), nor in
#     what dff2gltf makes of a tri-strip grid, a clump without frames and the fully
#     populated fixture clumps, as .glb and as .gltf with .bin and a texture, nor in what
#     dff2gltf --txd makes of the sample with the dictionary mdl2dff --textures makes of it;
#   - Blender, headless, imports each .glb with the objects, vertices, faces, bones and
#     vertex groups the file holds (tests/gltf/blender_check.py), and the textured files
#     (of a folder and of the dictionary, .glb and .gltf) with a picture of the size the
#     file holds for each textured material;
#   - the silhouette of Blender's front view of the sample overlaps dffrender's in at least
#     95% of the pixels; the shaded picture Blender makes of it becomes docs/figure-gltf.png;
#   - a corpus of clumps made at random (fixtures/random_clumps.h: frames that scale, mirror,
#     drift, shear and flatten, skins with and without a bone hierarchy, names absent and
#     empty, a file named .dff) converts to .glb and .gltf that the validator passes, and
#     Blender imports each .glb with the meshes, vertices, faces and bones of its .dff, and
#     its vertices in the box RenderWare puts them in, to 1e-4 of its size
#     (tests/gltf/dff_expectations.cpp);
#   - mdl2dff --gltf writes the very .dff files that mdl2dff writes.
#
#   tests/gltf/check_gltf.sh BUILD WORK
# BUILD is a Release build with tests (test.sh's build/), WORK a folder for what is made.
set -euo pipefail
build=$(readlink -f "$1")
work=$2
root=$(dirname "$(readlink -f "$0")")/../..
bin=$build/bin
here=$root/tests/gltf

# The validator, once per version, into the cache the other stages keep their tools in.
source "$root/scripts/common.sh"
validator=$(vorlen_npm_package gltf-validator 2.0.0-dev.3.10 index.js)

rm -rf "$work"
mkdir -p "$work/inputs" "$work/glb" "$work/sample" "$work/separate" "$work/textures" \
  "$work/blender" "$work/plain" "$work/corpus" "$work/unnamed" "$work/txd"
work=$(readlink -f "$work")
"$build/tests/support/write_fixture_models" "$work/inputs"
"$build/samples/make_sample" --gallery "$work/inputs/gallery.mdl"
"$build/tests/gltf/write_clump_files" "$work/inputs"

# A model whose clump dffinfo --check calls wrong gets no glTF file, and its file says why;
# every other gets one.
for input in "$work/inputs"/*.mdl; do
  "$bin/mdl2dff" -q --gltf -o "$work/glb" "$input" 2>>"$work/mdl2dff.log" || true
done
for dff in "$work/glb"/*.dff; do
  [ -f "${dff%.dff}.glb" ] && continue
  if "$bin/dffinfo" --check -q "$dff" >/dev/null 2>&1; then
    cat "$work/mdl2dff.log" >&2
    echo "no glTF file for $dff, which dffinfo --check finds no error in" >&2
    exit 1
  fi
  echo "refused, as dffinfo --check finds an error: $(basename "$dff")"
done
"$bin/dff2gltf" -q -o "$work/glb" "$work/inputs"/*.dff 2>>"$work/dff2gltf.log"
# A model's .dff never depends on its glTF file.
"$bin/mdl2dff" -q -o "$work/plain" "$work/inputs"/*.mdl 2>/dev/null || true
for dff in "$work/plain"/*.dff; do
  cmp -s "$dff" "$work/glb/$(basename "$dff")" ||
    { echo "mdl2dff --gltf wrote $(basename "$dff") otherwise than mdl2dff" >&2; exit 1; }
done

# The random corpus, every file of which reads and passes the check: each gets its glTF file.
corpus=100
"$build/tests/gltf/write_clump_files" --random "$corpus" "$work/corpus"
cp "$work/corpus/random-0001.dff" "$work/unnamed/.dff"
"$bin/dff2gltf" -q -o "$work/corpus-glb" "$work/corpus" "$work/unnamed/.dff" \
  2>>"$work/corpus.log"
"$bin/dff2gltf" -q --separate -o "$work/corpus-gltf" "$work/corpus" "$work/unnamed/.dff" \
  2>>"$work/corpus.log"
"$build/tests/gltf/dff_expectations" "$work/corpus"/*.dff "$work/unnamed/.dff" \
  >"$work/corpus-expected.json"
"$bin/mdl2dff" -q --gltf -o "$work/sample" "$root/samples/figure.mdl"
sample=$work/sample/figure
# The sample with its textures found in another case than their names, as .gltf with .bin
# naming them, and as .glb holding them.
for texture in figure_cloth figure_skin hat; do
  "$bin/dffrender" -q "$sample.dff" -o "$work/textures/${texture^^}.png" --size 64
done
"$bin/dff2gltf" -q --separate --textures "$work/textures" -o "$work/separate" \
  "$sample.dff" "$work/inputs/strips.dff"
"$bin/dff2gltf" -q --textures "$work/textures" --z-up -o "$work/separate" "$sample.dff"
# The sample with its texture dictionary, as mdl2dff --textures makes it of the sample's
# pictures: its textures decoded into the .glb and into the .bin beside the .gltf.
mkdir "$work/txd/pictures"
"$build/samples/make_sample" --textures "$work/txd/pictures"
"$bin/mdl2dff" -q --textures "$work/txd/pictures" -o "$work/txd" "$root/samples/figure.mdl"
"$bin/dff2gltf" -q --txd "$work/txd/figure.txd" -o "$work/txd/glb" "$work/txd/figure.dff"
"$bin/dff2gltf" -q --separate --txd "$work/txd/figure.txd" -o "$work/txd/gltf" \
  "$work/txd/figure.dff"
[ "$(ls "$work/txd/gltf")" = "$(printf 'figure.bin\nfigure.gltf')" ] ||
  { ls "$work/txd/gltf" >&2; echo "dff2gltf --separate --txd wrote other files" >&2; exit 1; }
textured=("$work/txd/glb/figure.glb" "$work/txd/gltf/figure.gltf" "$work/separate/figure.gltf"
          "$work/separate/figure.glb")

glbs=("$work/glb"/*.glb "$sample.glb" "$work/separate"/*.glb "$work/txd/glb/figure.glb")
corpus_glbs=("$work/corpus-glb"/*.glb "$work/corpus-glb/.glb")
node "$here/validate.mjs" "$validator/node_modules/gltf-validator" \
  "${glbs[@]}" "$work/separate"/*.gltf "$work/txd/gltf/figure.gltf" "${corpus_glbs[@]}" \
  "$work/corpus-gltf"/*.gltf "$work/corpus-gltf/.gltf" \
  >"$work/validator.log" ||
  { cat "$work/validator.log" >&2; echo "the validator found errors or warnings" >&2; exit 1; }
echo "validator: $(grep -c ': 0 errors, 0 warnings' "$work/validator.log") files without errors or warnings"

blender=(blender -b --factory-startup --python "$here/blender_check.py" --)
"${blender[@]}" inspect "${glbs[@]}" >"$work/blender/inspect.log" 2>&1 ||
  { cat "$work/blender/inspect.log" >&2; echo "Blender's import differs" >&2; exit 1; }
echo "Blender: $(grep -c ' meshes, ' "$work/blender/inspect.log") files imported as they are"
"${blender[@]}" textures "${textured[@]}" >"$work/blender/textures.log" 2>&1 ||
  { grep -E 'figure|Error' "$work/blender/textures.log" >&2
    echo "Blender's import of the textures differs" >&2; exit 1; }
echo "Blender: $(grep -c ' textured materials as the file holds them' "$work/blender/textures.log")" \
  "textured files imported with their pictures"
"${blender[@]}" counts "$work/corpus-expected.json" "${corpus_glbs[@]}" \
  >"$work/blender/counts.log" 2>&1 ||
  { grep -E 'Blender holds|Error' "$work/blender/counts.log" >&2
    echo "Blender's import of the random corpus differs from the .dff files" >&2; exit 1; }
echo "Blender: $(grep -c ': as the .dff' "$work/blender/counts.log") random files imported as" \
  "their .dff files hold them; $(grep 'boxes are at most' "$work/blender/counts.log")"

"$bin/dffrender" -q "$sample.dff" -o "$work/blender/dffrender-front.png" --view front \
  --background transparent
"${blender[@]}" render "$sample.glb" "$work/blender/dffrender-front.png" \
  "$work/blender/silhouettes.png" "$work/blender/figure-gltf.png" >"$work/blender/render.log" 2>&1 ||
  { cat "$work/blender/render.log" >&2; echo "Blender's picture differs from dffrender's" >&2; exit 1; }
grep 'overlap' "$work/blender/render.log" | sed 's/^.*: the/the/'
cp "$work/blender/figure-gltf.png" "$root/docs/figure-gltf.png"
