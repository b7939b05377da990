#!/usr/bin/env bash
# check_windows.sh WINDOWS_BUILD LINUX_BUILD: checks the Windows build under Wine, on the
# display in DISPLAY (scripts/windows.sh gives it a virtual one).
#   1. the cross-built test executables, through CTest;
#   2. the window program: shown with its title, client area and icon, closed cleanly;
#   3. mdl2dff.exe, dffinfo.exe, dff2gltf.exe and dff2txd.exe: the same bytes as the Linux
#      build's from the sample and the fixture models (every name Windows keeps for a device
#      among them) and the sample's textures, also through
#      paths with characters outside the ANSI code page, with Windows' own backslashes, and
#      through wildcards, which the programs match themselves; names that differ only in
#      case meet as they do on Windows' disks; Windows' own reasons for what it refuses;
#   4. the pictures: dffrender.exe and mdl2dff.exe --preview against dffrender and mdl2dff
#      --preview, through Wine's OpenGL on the display's Mesa, the sample with the textures
#      of its dictionary among them; a model that does not read;
#      a driver without OpenGL 2.1; mdl2dff.exe starting without the picture module;
#   5. the zip: what it holds, and that its programs need no DLL that Windows lacks.
set -euo pipefail
windows=$(readlink -f "$1")
linux=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
root=$(readlink -f "$here/../..")
source "$root/scripts/common.sh"

# The Windows path of a path here.
in_windows_path() {
  "$wine" winepath -w "$1" 2>/dev/null
}
# Debian's wine64 package keeps its programs out of PATH.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
export WINEPREFIX=$windows/wine WINEDEBUG=-all
# Wine reads its arguments in the locale's encoding: UTF-8 carries every name. The Windows
# side still has an 8-bit ANSI code page (1252), which holds none of the Cyrillic and CJK
# names below.
export LC_ALL=C.UTF-8
fail() {
  echo "check_windows: $*" >&2
  exit 1
}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 </dev/null || fail "cannot make a Wine prefix"
  # The prefix is complete once the server that made it has saved it and ended.
  "$wineserver" -w
fi
# One Wine server for all that follows, with Wine's own services already running: programs
# that start together would otherwise race to start them, and services started by a test
# would keep that test's output open, so that CTest waits for it forever. (A server that
# runs already, left by an earlier check, serves as well.)
"$wineserver" -p 2>/dev/null || true
"$wine" wineboot >/dev/null 2>&1 </dev/null || fail "Wine does not start"

work=$(mktemp -d)
trap 'rm -rf "$work"; "$wineserver" -k 2>/dev/null || true' EXIT

# ---- 1. The test executables.
# On a busy machine Wine now and then fails to start a program at all: the test "fails" in
# no time and without a line of output. Failed tests run once more, and the check says
# which passed only then; a test that fails twice fails the check.
log=$windows/ctest.log
if ! ctest --test-dir "$windows" --output-on-failure -j "$(nproc)" --timeout 600 >"$log" 2>&1; then
  retried=$(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*\*\*\*Failed.*/\1/p' "$log")
  if ! ctest --test-dir "$windows" --rerun-failed --output-on-failure --timeout 600 \
         >"$windows/ctest-rerun.log" 2>&1; then
    vorlen_failed_tests "$windows/ctest-rerun.log"
    fail "tests failed under Wine (logs: $log, $windows/ctest-rerun.log)"
  fi
  echo "passed when run again: $(echo $retried)"
fi
grep -E '^[0-9]+% tests passed' "$log"

# ---- 2. The window, as the user sees it.
"$wine" "$windows/bin/vorlen.exe" &
vorlen=$!
"$wine" "$windows/tests/support/window_probe.exe" "$windows/bin/vorlen.exe" \
  "Quelvor mdl extractor" 640 151 || { kill "$vorlen" 2>/dev/null; fail "the window is not as drawn"; }
status=0
wait "$vorlen" || status=$?
[ "$status" -eq 0 ] || fail "vorlen.exe ended with status $status after its window was closed"
# Wine puts the window's icon on its X window; it must be the 32 px image of the resource.
# (The probe closed the window, so the icon is read from a second start.)
"$wine" "$windows/bin/vorlen.exe" &
vorlen=$!
for _ in $(seq 100); do
  xprop -name "Quelvor mdl extractor" -notype 32c _NET_WM_ICON >"$work/icon" 2>/dev/null || true
  grep -q = "$work/icon" && break
  sleep 0.2
done
kill "$vorlen" 2>/dev/null || true
wait "$vorlen" 2>/dev/null || true
python3 - "$work/icon" "$root/app/vorlen.ico" <<'PYTHON' || fail "the window does not show the icon resource"
import re, struct, sys
shown = [int(v) for v in re.findall(r"\d+", open(sys.argv[1]).read().partition("=")[2])]
ico = open(sys.argv[2], "rb").read()
for k in range(struct.unpack("<H", ico[4:6])[0]):
    width, _, _, _, _, _, size, offset = struct.unpack("<BBBBHHII", ico[6 + 16 * k:22 + 16 * k])
    if width == 32:
        bgra = ico[offset + 40:offset + 40 + 32 * 32 * 4]
# The resource's rows are stored bottom up, as blue, green, red, alpha; the X window's icon
# is its width, height and one ARGB word per pixel, top down. Fully transparent pixels
# carry no colour.
rows = [bgra[128 * r:128 * (r + 1)] for r in reversed(range(32))]
expected = [32, 32] + [(a << 24 | r << 16 | g << 8 | b) if a else 0
                       for row in rows for b, g, r, a in zip(*[iter(row)] * 4)]
actual = shown[:2] + [v if v >> 24 else 0 for v in shown[2:2 + 32 * 32]]
sys.exit(0 if actual == expected else 1)
PYTHON
echo "window: \"Quelvor mdl extractor\", 640 x 151, its icon from the resource, closed cleanly"

# ---- 3. The converters, against the Linux build.
mkdir -p "$work/models"
cp "$root/samples/figure.mdl" "$work/models/sample.mdl"
"$linux/tests/support/write_fixture_models" "$work/models"
"$linux/bin/mdl2dff" -q -o "$work/linux" "$work/models"/*.mdl 2>"$work/linux.err"

# The same files through a folder whose name Windows' ANSI code page cannot hold, given as
# Windows paths with backslashes.
unusual="$work/Модели 模型 Bärenfell"
mkdir -p "$unusual"
cp "$work/models"/*.mdl "$unusual/"
inputs=()
for model in "$unusual"/*.mdl; do
  inputs+=("$(in_windows_path "$model")")
done
out=$(in_windows_path "$unusual/out")
"$wine" "$windows/bin/mdl2dff.exe" -q -o "$out" "${inputs[@]}" 2>"$work/windows.err" \
  || { cat "$work/windows.err" >&2; fail "mdl2dff.exe failed"; }
# Messages name the paths; the warnings are the same but for them.
sed "s|$work/models/|IN/|g; s|$work/linux/|OUT/|g" "$work/linux.err" >"$work/linux.msg"
win_unusual=$(in_windows_path "$unusual")
python3 -c '
import sys
folder = sys.argv[1] + "\\"
text = sys.stdin.read().replace("\r\n", "\n")
sys.stdout.write(text.replace(folder + "out\\", "OUT/").replace(folder, "IN/"))
' "$win_unusual" <"$work/windows.err" >"$work/windows.msg"
diff -u "$work/linux.msg" "$work/windows.msg" || fail "mdl2dff.exe says other things than mdl2dff"
diff -r "$work/linux" "$unusual/out" || fail "mdl2dff.exe writes other files than mdl2dff"
echo "mdl2dff.exe: $(find "$work/linux" -type f | wc -l) files from $(ls "$work/models" | wc -l) model files, byte for byte as on Linux, through \"$(basename "$unusual")\""

# Wildcards reach the program as typed, and it matches them as Windows does, ignoring case.
"$wine" "$windows/bin/mdl2dff.exe" -q -o "$win_unusual\\wild" "$win_unusual\\*.MDL" \
  2>"$work/wild.err" || { cat "$work/wild.err" >&2; fail "mdl2dff.exe does not match *.MDL"; }
diff -r "$work/linux" "$unusual/wild" || fail "mdl2dff.exe *.MDL writes other files than mdl2dff *.mdl"
"$wine" "$windows/bin/mdl2dff.exe" -q -o "$win_unusual\\one" "$win_unusual\\FIGUR?.mdl" \
  2>/dev/null || fail "mdl2dff.exe does not match FIGUR?.mdl"
[ "$(ls "$unusual/one")" = figure.dff ] || fail "FIGUR?.mdl gave $(ls "$unusual/one"), not figure.dff"
status=0
"$wine" "$windows/bin/mdl2dff.exe" -q -o "$win_unusual\\none" "$win_unusual\\*.nothing" \
  2>"$work/none.err" || status=$?
[ "$status" -eq 1 ] && grep -q '\\\*\.nothing: no file matches this pattern' "$work/none.err" \
  || fail "a pattern that matches nothing: status $status, $(cat "$work/none.err")"
echo "mdl2dff.exe: *.MDL and FIGUR?.mdl matched as Windows matches, a pattern without match refused"

# Names that differ only in case give one file, and say so, within a file and across files.
mkdir -p "$work/cases"
"$linux/tests/support/write_fixture_models" --cases "$work/cases"
win_cases=$(in_windows_path "$work/cases")
"$wine" "$windows/bin/mdl2dff.exe" -o "$win_cases\\out" "$win_cases\\cases-a.mdl" \
  "$win_cases\\cases-b.mdl" >/dev/null 2>"$work/cases.err" \
  || { cat "$work/cases.err" >&2; fail "mdl2dff.exe failed on names that differ in case"; }
sed 's|\r$||; s|[^ ]*\\||g' "$work/cases.err" >"$work/cases.msg"
cat >"$work/cases.expected" <<'EXPECTED'
mdl2dff: cases-a.mdl: warning: 2 models give the file name body.dff; it holds the last, "body"
mdl2dff: cases-a.mdl: warning: 2 models give the file name étè.dff; it holds the last, "étè"
mdl2dff: cases-b.mdl: warning: model "ARM" replaces "arm" of cases-a.mdl in ARM.dff
mdl2dff: 2 files, 7 models written to 4 files (3 replaced by a later model of the same name), 0 files failed
EXPECTED
diff -u "$work/cases.expected" "$work/cases.msg" || fail "mdl2dff.exe warns otherwise of names that meet"
[ "$(ls "$work/cases/out" | wc -l)" -eq 4 ] || fail "names that meet gave $(ls "$work/cases/out")"
echo "mdl2dff.exe: Body and body, Étè and étè, arm and ARM meet in one file each, with a warning"

# What Windows cannot hold is refused with Windows' own reason, before anything is made.
status=0
"$wine" "$windows/bin/mdl2dff.exe" -q -o "$win_cases\\fresh " "$win_cases\\cases-b.mdl" \
  2>"$work/fresh.err" || status=$?
[ "$status" -eq 1 ] && grep -q 'fresh : Windows drops the space or dot at the end of a name' \
  "$work/fresh.err" && [ ! -e "$work/cases/fresh" ] && [ ! -e "$work/cases/fresh " ] \
  || fail "-o \"fresh \": status $status, $(cat "$work/fresh.err")"
status=0
"$wine" "$windows/bin/mdl2dff.exe" -q -o "$win_cases\\out" "$win_cases\\a|b.mdl" \
  2>"$work/invalid.err" || status=$?
reason=$(sed -n 's/.*for binary reading (\(.*\))\r*$/\1/p' "$work/invalid.err")
[ "$status" -eq 1 ] && [ -n "$reason" ] && [ "$reason" != "No such file or directory" ] \
  || fail "an invalid name: status $status, $(cat "$work/invalid.err")"
echo "mdl2dff.exe: -o \"fresh \" refused, an invalid name reported as \"$reason\""

# A model piped in arrives byte for byte: the C library's standard input is text on Windows.
mkdir -p "$work/piped"
win_piped=$(in_windows_path "$work/piped")
"$wine" "$windows/bin/mdl2dff.exe" -q -o "$win_piped" - <"$work/models/sample.mdl" \
  2>"$work/piped.err" || { cat "$work/piped.err" >&2; fail "mdl2dff.exe cannot read standard input"; }
diff -r "$work/linux/figure.dff" "$work/piped/figure.dff" >/dev/null \
  || fail "mdl2dff.exe - writes another figure.dff than mdl2dff"
echo "mdl2dff.exe: the sample through standard input, byte for byte as on Linux"

# dffinfo.exe reads them through the same paths and says what dffinfo says.
"$wine" "$windows/bin/dffinfo.exe" --json "$out\\figure.dff" >"$work/windows.json" \
  2>"$work/dffinfo.err" || { cat "$work/dffinfo.err" >&2; fail "dffinfo.exe cannot read figure.dff"; }
"$linux/bin/dffinfo" --json "$work/linux/figure.dff" >"$work/linux.json"
python3 - "$work/linux.json" "$work/windows.json" <<'PYTHON' || fail "dffinfo.exe reports other things than dffinfo"
import json, sys
linux, windows = (json.load(open(path)) for path in sys.argv[1:])
for report in linux + windows:
    report.pop("file", None)
sys.exit(0 if linux == windows else 1)
PYTHON
echo "dffinfo.exe: the same report as dffinfo, through the same path"

# dff2gltf.exe writes the glTF file that dff2gltf writes.
"$wine" "$windows/bin/dff2gltf.exe" -q -o "$out" "$out\\figure.dff" 2>"$work/dff2gltf.err" \
  || { cat "$work/dff2gltf.err" >&2; fail "dff2gltf.exe cannot write figure.glb"; }
"$linux/bin/dff2gltf" -q -o "$work/linux-gltf" "$work/linux/figure.dff"
cmp "$work/linux-gltf/figure.glb" "$unusual/out/figure.glb" ||
  fail "dff2gltf.exe writes other bytes than dff2gltf"
echo "dff2gltf.exe: figure.glb byte for byte as on Linux, through the same path"

# ---- Windows as its users meet it.
# Every program matches the wildcards of its files itself, as Windows' shell leaves them.
"$wine" "$windows/bin/dffinfo.exe" --json "$out\\*.DFF" >"$work/wild.json" 2>"$work/wild.err" ||
  { cat "$work/wild.err" >&2; fail "dffinfo.exe does not match *.DFF"; }
# (".dff", of the model without a name, among them: Windows' * matches a leading dot.)
python3 - "$work/wild.json" "$(find "$unusual/out" -maxdepth 1 -name '*.dff' | wc -l)" <<'PYTHON' ||
import json, sys
sys.exit(0 if len(json.load(open(sys.argv[1]))) == int(sys.argv[2]) else 1)
PYTHON
  fail "dffinfo.exe *.DFF reads other files than the folder's .dff files"
"$wine" "$windows/bin/dff2gltf.exe" -q -o "$win_unusual\\wildgltf" "$out\\FIG?RE.DFF" \
  2>"$work/wild.err" || { cat "$work/wild.err" >&2; fail "dff2gltf.exe does not match FIG?RE.DFF"; }
[ "$(ls "$unusual/wildgltf")" = figure.glb ] ||
  fail "dff2gltf.exe FIG?RE.DFF gave $(ls "$unusual/wildgltf"), not figure.glb"
echo "dffinfo.exe *.DFF and dff2gltf.exe FIG?RE.DFF matched as Windows matches"

# Printed paths have Windows' separators, also where a folder was typed with '/'.
win_models=$(in_windows_path "$work/models")
"$wine" "$windows/bin/mdl2dff.exe" -o "${win_models//\\//}/sep" "$win_models\\figure.mdl" \
  >"$work/sep.out" 2>/dev/null || fail "mdl2dff.exe failed on a folder typed with slashes"
[ "$(sed 's|\r$||' "$work/sep.out")" = "$win_models\\sep\\figure.dff" ] ||
  fail "mdl2dff.exe prints $(cat "$work/sep.out"), not $win_models\\sep\\figure.dff"
echo "paths: printed with Windows' own separators, also of a folder typed with slashes"

# An 8-bit name reaches a console as it stands on disk: the programs write to a console in
# UTF-16, where the bytes of UTF-8 would show as characters of its code page ("â‚¬uro"
# for "€uro", chcp 65001 or not). Wine's console shows it on the terminal it runs on, in the locale's UTF-8.
python3 - "$work/console.txt" "$wine" "$windows/bin/mdl2dff.exe" -o "$(in_windows_path "$work/console")" \
  "$win_models\\names.mdl" <<'PYTHON' || fail "mdl2dff.exe did not run on a terminal"
import os, pty, sys
pid, terminal = pty.fork()
if pid == 0:
    os.execv(sys.argv[2], sys.argv[2:])
shown = b""
while True:
    try:
        data = os.read(terminal, 4096)
    except OSError:
        break
    if not data:
        break
    shown += data
_, status = os.waitpid(pid, 0)
open(sys.argv[1], "wb").write(shown)
sys.exit(0 if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0 else 1)
PYTHON
grep -q "$(printf '\xe2\x82\xacuro \xc5\xb8.dff')" "$work/console.txt" ||
  fail "the console shows $(grep -a uro "$work/console.txt"), not €uro Ÿ.dff"
[ -e "$work/console/€uro Ÿ.dff" ] || fail "no €uro Ÿ.dff on disk"
echo "console: €uro Ÿ.dff shown as it stands on disk, in UTF-16 to Wine's console"

# A quoted folder that ends in a backslash gives an argument with a quote in it, which no
# Windows name holds: said so, with how to write it.
status=0
"$wine" "$windows/bin/mdl2dff.exe" -o 'wild H" game\models' 2>"$work/quote.err" || status=$?
[ "$status" -eq 2 ] && grep -q "holds a double quote, which no Windows name can" "$work/quote.err" ||
  fail "an argument with a quote: status $status, $(cat "$work/quote.err")"
echo "arguments: one with a double quote is refused with how to write it"

# Paths past the 260 characters of Windows' old limit: the programs say in their manifest
# that they take them, and use the \\?\ form for them.
for program in mdl2dff dffinfo dffrender dff2gltf dff2txd; do
  grep -qa longPathAware "$windows/bin/$program.exe" || fail "$program.exe has no longPathAware manifest"
done
# (winepath cuts what it gives at 260 characters: the Windows path is put together here.)
long=$work/long
mkdir -p "$long"
win_long=$(in_windows_path "$long")
for _ in 1 2 3 4 5 6; do
  part=$(printf 'folder-of-the-game-models-%.0s' 1 2)
  long=$long/$part
  win_long=$win_long\\$part
done
mkdir -p "$long"
cp "$work/models/figure.mdl" "$long/"
[ "${#win_long}" -gt 300 ] || fail "the long path has only ${#win_long} characters"
"$wine" "$windows/bin/mdl2dff.exe" -q --gltf -o "$win_long\\out" "$win_long\\figure.mdl" \
  2>"$work/long.err" || { cat "$work/long.err" >&2; fail "mdl2dff.exe failed on a long path"; }
"$wine" "$windows/bin/dffinfo.exe" --check -q "$win_long\\out\\figure.dff" >/dev/null \
  2>>"$work/long.err" || { cat "$work/long.err" >&2; fail "dffinfo.exe failed on a long path"; }
cmp -s "$long/out/figure.dff" "$work/linux/figure.dff" ||
  fail "mdl2dff.exe wrote another figure.dff through a long path"
echo "paths: mdl2dff.exe and dffinfo.exe through a path of ${#win_long} characters; every program long-path aware"

# mdl2dff.exe --textures and dff2txd.exe make the dictionaries that mdl2dff and dff2txd make,
# in both platforms and both formats, of pictures in the same unusual folder.
mkdir -p "$unusual/pictures"
"$linux/samples/make_sample" --textures "$unusual/pictures"
pictures=$(in_windows_path "$unusual/pictures")
sample=$(in_windows_path "$unusual/sample.mdl")
for options in "" "--txd-platform d3d8 --texture-format 8888"; do
  # shellcheck disable=SC2086
  "$wine" "$windows/bin/mdl2dff.exe" -q --textures "$pictures" $options -o "$out\\txd" \
    "$sample" 2>"$work/txd.err" ||
    { cat "$work/txd.err" >&2; fail "mdl2dff.exe --textures failed"; }
  # shellcheck disable=SC2086
  "$linux/bin/mdl2dff" -q --textures "$unusual/pictures" $options -o "$work/linux-txd" \
    "$unusual/sample.mdl"
  cmp "$work/linux-txd/figure.txd" "$unusual/out/txd/figure.txd" ||
    fail "mdl2dff.exe --textures $options writes another dictionary than mdl2dff"
  # shellcheck disable=SC2086
  "$wine" "$windows/bin/dff2txd.exe" -q --textures "$pictures" $options -o "$out\\dff2txd" \
    "$out\\txd\\FIG*.DFF" 2>"$work/txd.err" ||
    { cat "$work/txd.err" >&2; fail "dff2txd.exe failed"; }
  cmp "$work/linux-txd/figure.txd" "$unusual/out/dff2txd/figure.txd" ||
    fail "dff2txd.exe $options writes another dictionary than mdl2dff"
done
echo "mdl2dff.exe --textures and dff2txd.exe FIG*.DFF: figure.txd byte for byte as on Linux, DXT and 8888"

# ---- 4. The pictures, against the Linux build's. Wine's opengl32 draws with the display's
# Mesa (llvmpipe), as OSMesa does on Linux, through the same drawing code, and the labels
# with the font Wine gives for Windows' message font: the pictures were measured identical,
# 0 pixels differing. At most 1 pixel in 1,000 may differ, far fewer than a picture without
# multisampling, or one moved or turned by a pixel, differs in.
per_mille=1
pictures=$work/pictures
mkdir -p "$pictures/models" "$pictures/linux" "$pictures/windows"
cp "$work/linux/figure.dff" "$pictures/models/"
"$linux/samples/make_sample" --gallery "$pictures/gallery.mdl"
"$linux/bin/mdl2dff" -q -o "$pictures/models/gallery" "$pictures/gallery.mdl"
printf 'not a model file' >"$pictures/models/broken.dff"
render_both() {  # NAME ARGUMENTS...: the same picture by both, paths given as PATH:...
  local name=$1 status=0 argument linux_arguments=() windows_arguments=()
  shift
  for argument in "$@"; do
    case $argument in
      PATH:*) linux_arguments+=("${argument#PATH:}")
              windows_arguments+=("$(in_windows_path "${argument#PATH:}")") ;;
      *) linux_arguments+=("$argument"); windows_arguments+=("$argument") ;;
    esac
  done
  "$linux/bin/dffrender" -q "${linux_arguments[@]}" -o "$pictures/linux/$name.png" \
    2>"$pictures/linux/$name.err" || status=$?
  echo "$status" >"$pictures/linux/$name.status"
  status=0
  "$wine" "$windows/bin/dffrender.exe" -q "${windows_arguments[@]}" \
    -o "$(in_windows_path "$pictures/windows/$name.png")" 2>"$pictures/windows/$name.err" || status=$?
  echo "$status" >"$pictures/windows/$name.status"
}
render_both front PATH:"$pictures/models/figure.dff" --view front
render_both iso PATH:"$pictures/models/figure.dff"
render_both textured PATH:"$pictures/models/figure.dff" --txd PATH:"$work/linux-txd/figure.txd"
sheet=(PATH:"$pictures/models/figure.dff")
for model in "$pictures/models/gallery"/*.dff "$pictures/models/broken.dff"; do
  sheet+=(PATH:"$model")
done
render_both sheet --sheet "${sheet[@]}"
"$linux/bin/mdl2dff" -q --preview -o "$pictures/linux/preview" "$work/models/sample.mdl"
"$wine" "$windows/bin/mdl2dff.exe" -q --preview -o "$(in_windows_path "$pictures/windows/preview")" \
  "$(in_windows_path "$work/models/sample.mdl")" 2>"$pictures/windows/preview.err" \
  || { cat "$pictures/windows/preview.err" >&2; fail "mdl2dff.exe --preview failed"; }
for name in front iso textured sheet; do
  [ "$(cat "$pictures/linux/$name.status")" = "$(cat "$pictures/windows/$name.status")" ] ||
    fail "dffrender.exe ($name) ended with $(cat "$pictures/windows/$name.status"), dffrender with $(cat "$pictures/linux/$name.status"): $(cat "$pictures/windows/$name.err")"
done
for picture in front iso textured sheet preview/figure; do
  measured=$("$linux/tests/pictures/compare_pictures" "$pictures/linux/$picture.png" \
               "$pictures/windows/$picture.png" "$per_mille") ||
    fail "$picture.png of the Windows build is not that of the Linux build: ${measured:-no picture}"
  echo "pictures: $picture.png as on Linux, $measured"
done
# The model that does not read has its tile, and the same message but for its path.
sed 's|^dffrender: [^:]*broken.dff: |dffrender: broken.dff: |' "$pictures/linux/sheet.err" \
  >"$pictures/linux/sheet.msg"
sed 's|\r$||; s|^dffrender: .*[\\/]broken.dff: |dffrender: broken.dff: |' \
  "$pictures/windows/sheet.err" >"$pictures/windows/sheet.msg"
[ "$(cat "$pictures/linux/sheet.status")" = 1 ] && grep -q '^dffrender: broken.dff: ' \
  "$pictures/linux/sheet.msg" || fail "dffrender does not refuse broken.dff: $(cat "$pictures/linux/sheet.err")"
diff -u "$pictures/linux/sheet.msg" "$pictures/windows/sheet.msg" ||
  fail "dffrender.exe says other things of broken.dff than dffrender"
echo "pictures: broken.dff has its tile on the sheet and the same message as on Linux"

# The files of a sheet through a wildcard, which dffrender.exe matches itself as mdl2dff.exe
# does; a pattern that matches nothing fails.
win_gallery=$(in_windows_path "$pictures/models/gallery")
"$linux/bin/dffrender" -q --sheet -o "$pictures/linux/wild.png" "$pictures/models/gallery"/*.dff
"$wine" "$windows/bin/dffrender.exe" -q --sheet -o "$(in_windows_path "$pictures/windows/wild.png")" \
  "$win_gallery\\*.DFF" || fail "dffrender.exe --sheet *.DFF failed"
cmp -s "$pictures/linux/wild.png" "$pictures/windows/wild.png" ||
  fail "dffrender.exe --sheet *.DFF draws another sheet than dffrender --sheet *.dff"
status=0
"$wine" "$windows/bin/dffrender.exe" -q --sheet "$win_gallery\\*.nothing" \
  -o "$(in_windows_path "$pictures/none.png")" 2>"$pictures/none.err" || status=$?
[ "$status" -eq 1 ] &&
  grep -q '\\\*\.nothing: no file matches this pattern' "$pictures/none.err" ||
  fail "dffrender.exe, a pattern that matches nothing: status $status, $(cat "$pictures/none.err")"
echo "pictures: dffrender.exe --sheet *.DFF matched as Windows matches, a pattern without match refused"

# -o - gives the picture's bytes: Windows' standard output is text unless told otherwise.
"$wine" "$windows/bin/dffrender.exe" "$(in_windows_path "$pictures/models/figure.dff")" -o - \
  >"$pictures/windows/stdout.png" || fail "dffrender.exe -o - failed"
cmp -s "$pictures/windows/stdout.png" "$pictures/windows/iso.png" ||
  fail "dffrender.exe -o - writes other bytes than dffrender.exe -o iso.png"
echo "pictures: dffrender.exe -o - writes the picture byte for byte"

# A driver older than the pictures need (Mesa's own override makes one) is named, and
# nothing is written.
status=0
MESA_GL_VERSION_OVERRIDE=2.0 "$wine" "$windows/bin/dffrender.exe" \
  "$(in_windows_path "$pictures/models/figure.dff")" -o "$(in_windows_path "$pictures/old.png")" \
  2>"$pictures/old.err" || status=$?
[ "$status" -eq 1 ] && [ ! -e "$pictures/old.png" ] &&
  grep -q '^dffrender: no OpenGL 2.1 with framebuffer objects: .* gives OpenGL 2\.0' "$pictures/old.err" ||
  fail "a driver of OpenGL 2.0: status $status, $(cat "$pictures/old.err")"
echo "pictures: $(sed 's|\r$||' "$pictures/old.err")"

# The converter starts without the renderer: it imports no OpenGL, and a copy without the
# module beside it converts whatever is asked but --preview, which it refuses.
x86_64-w64-mingw32-objdump -p "$windows/bin/mdl2dff.exe" | grep -qi 'DLL Name: opengl32' &&
  fail "mdl2dff.exe imports OpenGL: the picture module is not its own"
mkdir -p "$pictures/alone"
cp "$windows/bin/mdl2dff.exe" "$pictures/alone/"
status=0
"$wine" "$pictures/alone/mdl2dff.exe" -q --preview -o "$(in_windows_path "$pictures/alone/out")" \
  "$(in_windows_path "$work/models/sample.mdl")" 2>"$pictures/alone.err" || status=$?
[ "$status" -eq 1 ] && [ ! -e "$pictures/alone/out" ] &&
  grep -q 'the picture module cannot be loaded (.*vorlen-preview.dll: ' "$pictures/alone.err" ||
  fail "mdl2dff.exe --preview without the module: status $status, $(cat "$pictures/alone.err")"
echo "pictures: mdl2dff.exe imports no OpenGL, and without its module refuses --preview alone"

# ---- 5. The zip: the programs and their texts, and nothing a user would have to find beside
# them. Every DLL a program imports must be one that every Windows has.
zip=$(ls "$windows"/vorlen-*-win64.zip)
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
folder=$(basename "$zip" .zip)
expected="LICENSE.txt README.md THIRD-PARTY-NOTICES.txt dff2gltf.exe dff2txd.exe dffinfo.exe"
expected+=" dffrender.exe mdl2dff.exe vorlen-preview.dll vorlen.exe"
[ "$(cd "$work/zip" && ls -A)" = "$folder" ] || fail "$zip does not hold one folder $folder"
[ "$(cd "$work/zip/$folder" && LC_ALL=C ls -A | tr '\n' ' ')" = "$expected " ] \
  || fail "$zip holds $(cd "$work/zip/$folder" && ls -A | tr '\n' ' '), not $expected"
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
  ole32.dll oleacc.dll oleaut32.dll opengl32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll
  uxtheme.dll version.dll winmm.dll winspool.drv ws2_32.dll "
for program in "$work/zip/$folder"/*.exe "$work/zip/$folder"/*.dll; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p' | tr A-Z a-z); do
    case $system_dlls in
      *[[:space:]]$dll[[:space:]]*) ;;
      *) fail "$(basename "$program") needs $dll, which is not part of Windows" ;;
    esac
  done
done
echo "zip: $(basename "$zip"), the six programs and the picture module with only system DLLs, README, licence, notices"
