#!/usr/bin/env bash
# Converts and inspects a corpus of model files with the programs of one build, so that two
# builds can be compared byte for byte: before and after a change that must not change what
# the programs write or say.
#
#   scripts/corpus.sh BUILD OUT       e.g. scripts/corpus.sh build /tmp/before
#   diff -r /tmp/before/results /tmp/after/results
#
# The corpus: the fixture models of the Windows comparison, the fuzz targets' seeds, the
# sample and the gallery, the hostile files of the benchmarks, and of each small file a set
# of damaged copies (bytes flipped at fixed places, cuts at fixed lengths). For each input
# OUT/results/NAME/ holds what mdl2dff wrote (the .dff files), its standard output, standard
# error and exit status, and for each .dff what dffinfo says of it in text, as JSON and with
# --check. BUILD is a Release build with tests and benchmarks (test.sh's build/).
# Seeds come from a fuzz build: build-fuzz/ beside BUILD, or VORLEN_SEEDS=FOLDER/fuzz/corpus.
set -euo pipefail
build=$(readlink -f "$1")
out=$2
root=$(dirname "$(readlink -f "$0")")/..
bin=$build/bin
# Builds before the programs moved to bin/ had them in tools/.
[ -x "$bin/mdl2dff" ] || bin=$build/tools
for program in mdl2dff dffinfo; do
  [ -x "$bin/$program" ] || { echo "corpus: no $bin/$program" >&2; exit 2; }
done
# Builds before the test helpers moved to tests/support/ had this one in tests/windows/.
write_fixture_models=$build/tests/support/write_fixture_models
[ -x "$write_fixture_models" ] || write_fixture_models=$build/tests/windows/write_fixture_models
rm -rf "$out"
mkdir -p "$out/inputs" "$out/results" "$out/seeds"
out=$(readlink -f "$out")
inputs=$out/inputs

"$write_fixture_models" "$inputs" >/dev/null
"$build/samples/make_sample" "$inputs/sample.mdl"
"$build/samples/make_sample" --gallery "$inputs/gallery.mdl"
if [ -x "$build/bench/make_hostile_files" ]; then
  mkdir -p "$out/hostile"
  "$build/bench/make_hostile_files" "$out/hostile"
fi
# The fuzz seeds are written by their generators, which a build with benchmarks and tests
# does not have: those of a fuzz build are taken, VORLEN_SEEDS or build-fuzz/ beside BUILD.
seeds=${VORLEN_SEEDS:-$build/../build-fuzz/fuzz/corpus}
for kind in model dff; do
  if [ -d "$seeds/$kind" ]; then
    cp "$seeds/$kind"/* "$out/seeds/"
  fi
done
for seed in "$out/seeds"/*; do
  [ -f "$seed" ] || continue
  case $seed in
    *.dff) cp "$seed" "$inputs/seed-$(basename "$seed")" ;;
    *) cp "$seed" "$inputs/seed-$(basename "$seed").mdl" ;;
  esac
done

# Damaged copies of every small input: 48 single bytes flipped, spread over the file, and
# 8 cuts.
python3 - "$inputs" <<'PYTHON'
import os, sys
folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    path = os.path.join(folder, name)
    data = open(path, 'rb').read()
    if len(data) > (1 << 20) or len(data) < 8:
        continue
    stem, ext = os.path.splitext(name)
    for k in range(48):
        at = (k * 7919 + 13) % len(data)
        damaged = bytearray(data)
        damaged[at] ^= 0xFF if k % 2 == 0 else 0x01
        open(os.path.join(folder, f'{stem}.flip{at}{ext}'), 'wb').write(damaged)
    for k in range(1, 9):
        cut = len(data) * k // 9
        open(os.path.join(folder, f'{stem}.cut{cut}{ext}'), 'wb').write(data[:cut])
PYTHON

# inspect FOLDER: what dffinfo says of every .dff in FOLDER, next to it.
inspect() {
  local dff status
  for dff in "$1"/*.dff; do
    [ -f "$dff" ] || continue
    for mode in text json check; do
      local options=()
      [ "$mode" = json ] && options=(--json)
      [ "$mode" = check ] && options=(--check)
      status=0
      (cd "$1" && "$bin/dffinfo" "${options[@]}" "$(basename "$dff")" \
         >"$dff.$mode.out" 2>"$dff.$mode.err") || status=$?
      echo "$status" >"$dff.$mode.status"
    done
  done
}

count=0
for input in "$inputs"/* "$out"/hostile/*; do
  [ -f "$input" ] || continue
  name=$(basename "$input")
  result=$out/results/$name
  mkdir -p "$result/written"
  case $name in
    *.dff)
      cp "$input" "$result/written/$name"
      ;;
    *)
      status=0
      (cd "$result" && "$bin/mdl2dff" -o written "$input" >stdout 2>stderr) || status=$?
      sed -i "s|$out/|OUT/|g" "$result/stdout" "$result/stderr"
      echo "$status" >"$result/status"
      ;;
  esac
  inspect "$result/written"
  count=$((count + 1))
done
echo "corpus: $count inputs into $out/results"
