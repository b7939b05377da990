#!/usr/bin/env bash
# Checks the Debian package made from a Release build:
#   check_deb.sh PACKAGE.deb SOURCE_DIR BUILD_DIR
# its file list and control fields, the unpacked programs (they convert the sample to the
# build's very bytes, and draw it), the desktop entry, the manual pages and lintian's verdict.
set -euo pipefail
deb=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
build_dir=$(readlink -f "$3")
version=$("$build_dir/bin/mdl2dff" --version)
version=${version#mdl2dff }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

[ "$(basename "$deb")" = "vorlen_${version}_amd64.deb" ] || fail "file name $(basename "$deb")"

# ---- Contents: exactly these files (directories aside).
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$tmp/contents"
expected="usr/bin/dff2gltf
usr/bin/dff2txd
usr/bin/dffinfo
usr/bin/dffrender
usr/bin/mdl2dff
usr/bin/vorlen
usr/lib/x86_64-linux-gnu/vorlen/vorlen-preview.so
usr/share/applications/vorlen.desktop
usr/share/doc/vorlen/LICENSE
usr/share/doc/vorlen/README.md
usr/share/doc/vorlen/changelog.gz
usr/share/doc/vorlen/copyright"
for size in 16 22 24 32 48 64 128 256; do
  expected+=$'\n'"usr/share/icons/hicolor/${size}x${size}/apps/vorlen.png"
done
expected+="
usr/share/icons/hicolor/scalable/apps/vorlen.svg
usr/share/man/man1/dff2gltf.1.gz
usr/share/man/man1/dff2txd.1.gz
usr/share/man/man1/dffinfo.1.gz
usr/share/man/man1/dffrender.1.gz
usr/share/man/man1/mdl2dff.1.gz
usr/share/man/man1/vorlen.1.gz"
if ! diff -u <(sort <<<"$expected") "$tmp/contents" >"$tmp/contents.diff"; then
  fail "the package's files (- expected, + in the package):"
  cat "$tmp/contents.diff" >&2
fi

# ---- Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vorlen ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -ge 3 ] || fail "Description without a long description"
# Found by dpkg-shlibdeps: the libraries the programs link, with their least versions.
depends=$(field Depends)
for library in libc6 libstdc++6 libwxgtk3.2-1 libwxbase3.2-1 libosmesa6 libpng16-16 libfreetype6 \
               libfontconfig1 libsquish0; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "Depends lacks $library: $depends"
done

# ---- The unpacked programs work on their own.
root=$tmp/root
dpkg -x "$deb" "$root"
for program in mdl2dff dffinfo dffrender dff2gltf dff2txd vorlen; do
  if readelf -d "$root/usr/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
    fail "$program keeps a search path into the build: $(readelf -d "$root/usr/bin/$program" | grep -E 'RPATH|RUNPATH')"
  fi
  if ldd "$root/usr/bin/$program" | grep -q 'not found'; then
    fail "$program lacks libraries: $(ldd "$root/usr/bin/$program" | grep 'not found')"
  fi
done
for program in mdl2dff dffinfo dffrender dff2gltf dff2txd; do
  [ "$("$root/usr/bin/$program" --version)" = "$program $version" ] || fail "$program --version"
done
(cd "$tmp" && "$root/usr/bin/mdl2dff" -q -o packaged "$source_dir/samples/figure.mdl") ||
  fail "the packaged mdl2dff does not convert the sample"
"$build_dir/bin/mdl2dff" -q -o "$tmp/built" "$source_dir/samples/figure.mdl"
cmp "$tmp/packaged/figure.dff" "$tmp/built/figure.dff" ||
  fail "the packaged mdl2dff writes other bytes than the build's"
# The picture module is found from the program's own place, in the package as in the build.
(cd "$tmp" && "$root/usr/bin/mdl2dff" -q --preview -o previewed "$source_dir/samples/figure.mdl") &&
  [ "$(file -b "$tmp/previewed/figure.png" | cut -d, -f1-2)" = "PNG image data, 512 x 512" ] ||
  fail "the packaged mdl2dff --preview does not draw the sample"
if ldd "$root/usr/lib/x86_64-linux-gnu/vorlen/vorlen-preview.so" | grep -q 'not found'; then
  fail "the picture module lacks libraries: $(ldd "$root/usr/lib/x86_64-linux-gnu/vorlen/vorlen-preview.so" | grep 'not found')"
fi
"$root/usr/bin/dffinfo" "$tmp/packaged/figure.dff" >/dev/null ||
  fail "the packaged dffinfo does not read the converted sample"
"$root/usr/bin/dffrender" -q "$tmp/packaged/figure.dff" -o "$tmp/figure.png" --size 64 &&
  [ "$(file -b "$tmp/figure.png" | cut -d, -f1-2)" = "PNG image data, 64 x 64" ] ||
  fail "the packaged dffrender does not draw the converted sample"
"$root/usr/bin/dff2gltf" -q -o "$tmp/packaged" "$tmp/packaged/figure.dff" &&
  [ "$(head -c 4 "$tmp/packaged/figure.glb")" = glTF ] ||
  fail "the packaged dff2gltf does not write the converted sample as glTF"
mkdir -p "$tmp/pictures"
"$build_dir/samples/make_sample" --textures "$tmp/pictures" &&
  "$root/usr/bin/dff2txd" -q --textures "$tmp/pictures" -o "$tmp/packaged" \
    "$tmp/packaged/figure.dff" &&
  "$root/usr/bin/dffinfo" --check -q "$tmp/packaged/figure.txd" >/dev/null ||
  fail "the packaged dff2txd does not write the dictionary of the converted sample"

# ---- The entry, its icon and its program; the manual pages.
entry=$root/usr/share/applications/vorlen.desktop
"$source_dir/tests/data/check_data.sh" desktop-entry "$entry" || fail "desktop-file-validate"
[ -x "$root/usr/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" ] || fail "Exec= names no program"
[ "$(sed -n 's/^Icon=//p' "$entry")" = vorlen ] || fail "Icon= is not the installed icon"
"$source_dir/tests/data/check_data.sh" man-pages "$root"/usr/share/man/man1/*.1.gz ||
  fail "manual pages"

# ---- lintian: no error. Warnings and notes are shown, not failed on.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$tmp/lintian" 2>&1 || {
    fail "lintian reports errors"
  }
  grep -v 'running with root privileges' "$tmp/lintian" | grep -E '^[EW]:' >&2 || true
else
  fail "lintian is not installed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): $(wc -l <"$tmp/contents") files, Depends: $depends"
