#!/usr/bin/env bash
# Runs every benchmark of one build and prints one table: each measure as the ratio to its
# floor, measured in the same run, beside the goal it is held to.
#
#   scripts/bench.sh [--large] [BUILD]     BUILD: a Release build with benchmarks (build/)
#
# --large also converts the models of 1 M and 10 M vertices, for the growth between them
# (about 5 GB of memory and some minutes); without it the growth is that from 100 k to 1 M.
# Each benchmark's own report is kept in BUILD/bench/results/NAME.json. Run it on a quiet
# machine; pin it (taskset -c 0,1 scripts/bench.sh) to see a smaller one.
set -euo pipefail
large=0
if [ "${1:-}" = --large ]; then
  large=1
  shift
fi
build=$(readlink -f "${1:-build}")
bench=$build/bench
results=$bench/results
[ -x "$bench/convert_bench" ] || {
  echo "bench: no benchmarks in $build (configure it with -DVORLEN_BENCH=ON)" >&2
  exit 2
}
mkdir -p "$results"

run() {
  local name=$1
  shift
  [ -x "$bench/$name" ] || return 0
  echo "bench: $name" >&2
  "$bench/$name" --benchmark_format=json --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json "$@" >/dev/null
}
rm -f "$results"/*.json
run convert_bench $([ "$large" = 1 ] && echo --vorlen_small_tenths=10)
[ "$large" = 1 ] && mv "$results/convert_bench.json" "$results/convert_bench_large.json" &&
  run convert_bench
run batch_bench
run startup_bench
run dffinfo_bench
run inflate_bench
run mdl_read_bench
run section_read_bench
run hostile_bench
run render_bench
run gltf_bench
run txd_bench

python3 - "$results" <<'PYTHON'
import json, os, sys

folder = sys.argv[1]
runs = {}
for name in sorted(os.listdir(folder)):
    with open(os.path.join(folder, name)) as report:
        for entry in json.load(report)["benchmarks"]:
            key = entry["name"].split("/min_time")[0].replace("/manual_time", "")
            runs[(name[:-5], key)] = entry

def counter(bench, key, field):
    entry = runs.get((bench, key))
    return None if entry is None else entry.get(field)

rows = []
def row(label, value, goal, higher_is_better=False):
    if value is None:
        return
    ok = value >= goal if higher_is_better else value <= goal
    sign = ">=" if higher_is_better else "<="
    rows.append((label, "%.2f" % value, "%s %.2f" % (sign, goal) if goal else "", "" if not goal else ("ok" if ok else "OVER")))

def peak_vs_goal(bench, key):
    peak = counter(bench, key, "peak_MB")
    data = counter(bench, key, "uncompressed_MB")
    return None if peak is None else peak / (2.6 * data + 16)

row("convert 1 M vertices / floor", counter("convert_bench", "BM_Convert/tenths:10", "vs_floor"), 1.3)
row("convert 100 k vertices / floor", counter("convert_bench", "BM_Convert/tenths:1", "vs_floor"), 1.6)
row("convert 1 M vertices, checked as mdl2dff does / floor",
    counter("convert_bench", "BM_ConvertChecked/tenths:10", "vs_floor"), 4.0)
row("the check's share of a conversion", counter("convert_bench", "BM_ConvertChecked/tenths:10", "check_share"), 0)
row("growth 100 k -> 1 M / floor's growth",
    counter("convert_bench", "BM_ConvertScaling/small:1/large:10", "time_vs_floor_ratio"), 1.1)
row("growth 1 M -> 10 M / floor's growth",
    counter("convert_bench_large", "BM_ConvertScaling/small:10/large:100", "time_vs_floor_ratio"), 1.1)
row("peak 1 M vertices / (2.6 x data + 16 MB)", peak_vs_goal("convert_bench", "BM_Convert/tenths:10"), 1.0)
row("peak 10 M vertices / (2.6 x data + 16 MB)", peak_vs_goal("convert_bench_large", "BM_Convert/tenths:100"), 1.0)
row("peak 1 M vertices / data", counter("convert_bench", "BM_Convert/tenths:10", "peak_per_uncompressed"), 0)
row("batch of 1,000 files / floor", counter("batch_bench", "BM_Batch", "vs_floor"), 2.0)
row("batch of 1,000 files / durable floor", counter("batch_bench", "BM_Batch", "vs_durable_floor"), 0)
row("batch files per second", counter("batch_bench", "BM_Batch", "files_per_s"), 0)
row("start mdl2dff --version / C program", counter("startup_bench", "BM_Start/mdl2dff", "vs_floor"), 3.0)
row("start mdl2dff peak / C program's", counter("startup_bench", "BM_Start/mdl2dff", "peak_vs_floor"), 0)
row("start dffinfo --version / C program", counter("startup_bench", "BM_Start/dffinfo", "vs_floor"), 3.0)
row("dffinfo 1 M vertices / reading the file", counter("dffinfo_bench", "BM_Dffinfo", "vs_floor"), 10.0)
row("dffinfo peak / file", counter("dffinfo_bench", "BM_Dffinfo", "peak_vs_file"), 1.2)
ratio = counter("inflate_bench", "BM_InflateModelData", "ratio")
row("inflate / zlib (time)", None if ratio is None else 1 / ratio, 0)
row("inflate MB/s", counter("inflate_bench", "BM_InflateModelData", "vorlen_MBps"), 0)
row("read a dense model file / copy", counter("mdl_read_bench", "BM_ReadDenseModel", "ratio_vs_copy"), 0)
row("read a skinned geometry / copy", counter("section_read_bench", "BM_ReadGeometry/60000", "x_copy"), 0)
row("65,536 repeats of a model / once", counter("hostile_bench", "BM_RepeatedModelOffsets", "vs_once"), 0)
row("picture of 1 M vertices / reading it", counter("render_bench", "BM_RenderReferenceModel", "ratio_vs_read"), 2.0)
row("PNG file of a picture / raw pixels", counter("render_bench", "BM_WritePicture", "vs_raw"), 0)
row("dff2gltf 1 M vertices / (reading + writing the .glb)",
    counter("gltf_bench", "BM_GltfOfReferenceModel/0", "vs_floor"), 2.0)
row("dff2gltf peak / .glb", counter("gltf_bench", "BM_GltfOfReferenceModel/0", "peak_per_files"), 2.2)
row("dff2gltf --separate 1 M vertices / (reading + writing the files)",
    counter("gltf_bench", "BM_GltfOfReferenceModel/1", "vs_floor"), 0)
row("dff2gltf --separate peak / .gltf and .bin",
    counter("gltf_bench", "BM_GltfOfReferenceModel/1", "peak_per_files"), 2.2)
row("our .glb framing / tinygltf's (time)", counter("gltf_bench", "BM_GlbFraming/1", "vs_tinygltf"), 0)
row("tinygltf's .glb framing peak / .glb", counter("gltf_bench", "BM_GlbFraming/0", "peak_per_glb"), 0)
row("dictionaries of 200 pictures / encoder", counter("txd_bench", "BM_BuildDictionaries", "vs_floor"), 1.3)
row("dictionaries peak / (2 x picture and mipmaps + 16 MB)",
    counter("txd_bench", "BM_BuildDictionaries", "peak_vs_goal"), 1.0)
row("DXT PSNR behind libsquish's cluster fit (dB)", counter("txd_bench", "BM_DxtQuality", "behind_squish_dB"), 0.5)
row("dffinfo of a 50 MB .txd / reading it", counter("txd_bench", "BM_DffinfoTxd", "vs_floor"), 1.0)

width = max(len(r[0]) for r in rows)
print("%-*s  %8s  %8s" % (width, "measure", "ratio", "goal"))
for label, value, goal, verdict in rows:
    print(("%-*s  %8s  %8s  %s" % (width, label, value, goal, verdict)).rstrip())
PYTHON
