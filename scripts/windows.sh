#!/usr/bin/env bash
# Builds vorlen for 64-bit Windows on Debian, with MinGW-w64, into build-windows/ (the
# preset "windows" of CMakePresets.json), and packs vorlen-VERSION-win64.zip there with
# CPack (the preset "zip"). With --test it also builds the tests and checks the build
# under Wine on a virtual display of its own (tests/windows/check_windows.sh), against the
# programs of the Linux Release build in LINUX_BUILD (default build/, made as test.sh
# makes it).
#
#   scripts/windows.sh [--test [LINUX_BUILD]]
#
# wxWidgets, libpng, FreeType and libsquish for Windows are built once from Debian's own
# source packages and kept, with a GoogleTest built from Debian's googletest sources, in
# ${XDG_CACHE_HOME:-~/.cache}/vorlen; later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

run_tests=0
linux=build
case "${1:-}" in
  "") ;;
  --test) run_tests=1; linux=${2:-build} ;;
  *) echo "usage: scripts/windows.sh [--test [LINUX_BUILD]]" >&2; exit 2 ;;
esac

# The native compiler, CMake and make build the cross build too (wxWidgets asks gcc for the
# build machine); --test also builds the Linux programs, with their tests, to compare with.
if [ "$run_tests" = 1 ]; then
  vorlen_ensure_packages "${VORLEN_BUILD_PACKAGES[@]}" "${VORLEN_TEST_PACKAGES[@]}" \
    "${VORLEN_WINDOWS_PACKAGES[@]}"
else
  vorlen_ensure_packages "${VORLEN_BUILD_PACKAGES[@]}" "${VORLEN_WINDOWS_PACKAGES[@]}"
fi

root=$(pwd)
jobs=$(vorlen_jobs)
triplet=x86_64-w64-mingw32
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorlen
build=build-windows
mkdir -p "$cache"

# What of wxWidgets the program uses: the frame, text fields, buttons, the file and folder
# choosers, message boxes and icons. Everything else that can be switched off without
# breaking the MSW port is, to keep the first build short on small machines. Changing this
# list rebuilds the cached library.
wx_options=(
  --with-msw --disable-shared --without-subdirs
  --without-libpng --without-libjpeg --without-libtiff --without-zlib --without-expat
  --without-regex --without-opengl --without-liblzma
  --disable-xrc --disable-html --disable-aui --disable-richtext --disable-propgrid
  --disable-stc --disable-ribbon --disable-webview --disable-mediactrl --disable-sockets
  --disable-protocols --disable-url --disable-fs_inet --disable-debugreport --disable-svg
  --disable-webrequest --disable-grid --disable-dataviewctrl --disable-docview --disable-mdi
  --disable-printarch --disable-postscript --disable-calendar --disable-animatectrl
  --disable-richtooltip --disable-notifmsg --disable-addremovectrl --disable-editablebox
  --disable-timepick --disable-datepick --disable-treelist --disable-splash
  --disable-wizarddlg --disable-sound --disable-joystick --disable-taskbaricon --disable-ipc
  --disable-fswatcher --disable-help --disable-htmlhelp --disable-richmsgdlg
  --disable-commandlinkbutton --disable-bannerwindow --disable-headerctrl --disable-hyperlink
  --disable-collpane --disable-dragimage --disable-graphics_ctx --disable-tipdlg
  --disable-prefseditor --disable-infobar --disable-sash --disable-splitter
  --disable-odcombobox --disable-bmpcombobox
)

# Prints the archive this machine installs Debian's packages from (for example
# http://deb.debian.org/debian), as the address of a package it would download shows it.
debian_archive() {
  local uri
  uri=$(apt-get --print-uris download libwxbase3.2-1 2>/dev/null | head -n 1 | cut -d"'" -f2)
  case "$uri" in
    */pool/*) echo "${uri%%/pool/*}" ;;
    *) echo "error: cannot tell which Debian archive this machine uses" >&2; return 1 ;;
  esac
}

# Fetches the Debian source package $2 into $1 through an apt configuration of its own: a
# deb-src entry for the same archive and release, lists kept in $1. The machine's own apt
# sources stay as they are. dpkg-source unpacks it with Debian's patches applied (their
# security fixes among them), and $1/SOURCE is the folder of the sources.
fetch_debian_source() {
  local work=$1 package=$2 archive codename
  archive=$(debian_archive)
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"
  echo "deb-src $archive $codename main" >"$work/apt/sources.list"
  local apt=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list"
             -o Dir::Etc::SourceParts=/dev/null -o "Dir::State::Lists=$work/apt/lists"
             -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1)
  "${apt[@]}" update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; return 1; }
  (cd "$work/source" && "${apt[@]}" source "$package" >>"$work/apt.log" 2>&1) \
    || { cat "$work/apt.log" >&2; return 1; }
  local folder
  folder=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$folder" ] || { echo "error: no $package source in $work/source" >&2; return 1; }
  mv "$folder" "$work/SOURCE"
}

# Builds and installs wxWidgets for Windows into $1, unless the same build is there.
ensure_wx() {
  # The stamp names what the cached build holds; a change to it rebuilds.
  local prefix=$1 stamp="licence ${wx_options[*]}"
  if [ -f "$prefix/.vorlen-stamp" ] && [ "$(cat "$prefix/.vorlen-stamp")" = "$stamp" ]; then
    return 0
  fi
  echo "-- building wxWidgets for Windows into $prefix (once)"
  local work
  work=$(mktemp -d)
  fetch_debian_source "$work" wxwidgets3.2
  local source=$work/SOURCE
  mkdir -p "$work/build"
  rm -rf "$prefix.part"
  (cd "$work/build" &&
     "$source/configure" --host=$triplet --build="$(gcc -dumpmachine)" \
       --prefix="$prefix.part" "${wx_options[@]}" \
       CC=$triplet-gcc-posix CXX=$triplet-g++-posix >"$work/configure.log" 2>&1 &&
     make -j "$jobs" >"$work/make.log" 2>&1 &&
     make install >"$work/install.log" 2>&1) || {
    tail -n 40 "$work"/*.log >&2
    echo "error: building wxWidgets failed (logs in $work)" >&2
    return 1
  }
  # Its licence travels with the programs that link it statically.
  mkdir -p "$prefix.part/share/doc/wxwidgets"
  cp "$source/docs/licence.txt" "$source/docs/lgpl.txt" "$prefix.part/share/doc/wxwidgets/"
  # wx-config names its prefix; it moves with the folder.
  sed -i "s|$prefix.part|$prefix|g" "$prefix.part/bin/wx-config"
  echo "$stamp" >"$prefix.part/.vorlen-stamp"
  rm -rf "$prefix"
  mv "$prefix.part" "$prefix"
  rm -rf "$work"
}

# Builds GoogleTest for Windows from the sources Debian's googletest package ships.
ensure_gtest() {
  local prefix=$1
  [ -f "$prefix/lib/libgtest.a" ] && return 0
  echo "-- building GoogleTest for Windows into $prefix (once)"
  local work
  work=$(mktemp -d)
  rm -rf "$prefix.part"
  vorlen_logged "$work/configure.log" cmake -S /usr/src/googletest -B "$work/build" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix.part" &&
    vorlen_logged "$work/build.log" cmake --build "$work/build" -j "$jobs" &&
    vorlen_logged "$work/install.log" cmake --install "$work/build" || return
  rm -rf "$prefix" "$work"
  mv "$prefix.part" "$prefix"
}

# Builds the library of Debian's source package $2 for Windows with CMake (further arguments:
# its options) and installs it into $1, with the licence file $3 of its sources as
# share/doc/$2/copyright, unless the same build is there.
ensure_cmake_library() {
  local prefix=$1 package=$2 licence=$3
  shift 3
  # The stamp names what the cached build holds; a change to it rebuilds.
  local stamp="$package $licence $*"
  if [ -f "$prefix/.vorlen-stamp" ] && [ "$(cat "$prefix/.vorlen-stamp")" = "$stamp" ]; then
    return 0
  fi
  echo "-- building $package for Windows into $prefix (once)"
  local work
  work=$(mktemp -d)
  fetch_debian_source "$work" "$package"
  rm -rf "$prefix.part"
  vorlen_logged "$work/configure.log" cmake -S "$work/SOURCE" -B "$work/build" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix.part" "$@" &&
    vorlen_logged "$work/build.log" cmake --build "$work/build" -j "$jobs" &&
    vorlen_logged "$work/install.log" cmake --install "$work/build" || return
  mkdir -p "$prefix.part/share/doc/$package"
  cp "$work/SOURCE/$licence" "$prefix.part/share/doc/$package/copyright"
  echo "$stamp" >"$prefix.part/.vorlen-stamp"
  rm -rf "$prefix" "$work"
  mv "$prefix.part" "$prefix"
}

# nlohmann-json is headers only, but the cross build must not look into the machine's own
# /usr/include: a copy of Debian's headers and CMake files gets a prefix of its own.
ensure_json() {
  local prefix=$1
  [ -f "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ] && return 0
  rm -rf "$prefix.part"
  mkdir -p "$prefix.part/include" "$prefix.part/share/cmake"
  cp -r /usr/include/nlohmann "$prefix.part/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix.part/share/cmake/"
  rm -rf "$prefix"
  mv "$prefix.part" "$prefix"
}

# tinygltf is one header, which the cross build takes from a prefix of its own too.
ensure_tinygltf() {
  local prefix=$1
  [ -f "$prefix/include/tiny_gltf.h" ] && return 0
  rm -rf "$prefix.part"
  mkdir -p "$prefix.part/include"
  cp /usr/include/tiny_gltf.h "$prefix.part/include/"
  rm -rf "$prefix"
  mv "$prefix.part" "$prefix"
}

# The stb headers too: the texture dictionaries compile the libraries they use of them.
ensure_stb() {
  local prefix=$1
  [ -f "$prefix/include/stb/stb_image.h" ] && return 0
  rm -rf "$prefix.part"
  mkdir -p "$prefix.part/include/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_resize.h \
    /usr/include/stb/stb_dxt.h /usr/include/stb/stb_image_write.h "$prefix.part/include/stb/"
  rm -rf "$prefix"
  mv "$prefix.part" "$prefix"
}

wx_version=$(vorlen_package_version libwxgtk3.2-dev)
wx_prefix=$cache/wx-${wx_version:-3.2}-msw
gtest_version=$(vorlen_package_version googletest)
gtest_prefix=$cache/googletest-${gtest_version:-1}-mingw
ensure_wx "$wx_prefix"
ensure_gtest "$gtest_prefix"
json_version=$(vorlen_package_version nlohmann-json3-dev)
json_prefix=$cache/nlohmann-json-${json_version:-3}
ensure_json "$json_prefix"
tinygltf_version=$(vorlen_package_version libtinygltf-dev)
tinygltf_prefix=$cache/tinygltf-${tinygltf_version:-2}
ensure_tinygltf "$tinygltf_prefix"
stb_version=$(vorlen_package_version libstb-dev)
stb_prefix=$cache/stb-${stb_version:-0}
ensure_stb "$stb_prefix"
# libsquish, which decodes DXT textures: static and without OpenMP (a program that decodes a
# texture at a time has no use for the threads).
squish_version=$(vorlen_debian_version libsquish-dev)
squish_prefix=$cache/libsquish-${squish_version:-1}-mingw
ensure_cmake_library "$squish_prefix" libsquish LICENSE.txt \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_SQUISH_WITH_OPENMP=OFF

# What the pictures need: libpng and FreeType (for the labels of the sheets), both over
# MinGW's zlib (FreeType's own copy would clash with it), FreeType without the libraries it
# can use for fonts that the labels never meet. The cache is keyed on the Debian version the
# machine has of each, so that a fix of Debian's builds anew.
png_version=$(vorlen_debian_version libpng-dev)
png_prefix=$cache/libpng-${png_version:-1.6}-mingw
ensure_cmake_library "$png_prefix" libpng1.6 LICENSE \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
freetype_version=$(vorlen_debian_version libfreetype-dev)
freetype_prefix=$cache/freetype-${freetype_version:-2}-mingw
# FreeType is offered under two licences; the programs take the FreeType License.
ensure_cmake_library "$freetype_prefix" freetype docs/FTL.TXT \
  -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

tests=OFF
[ "$run_tests" = 1 ] && tests=ON
vorlen_configure "$build" windows \
  -DVORLEN_WINDOWS_DEPS="$wx_prefix;$gtest_prefix;$json_prefix;$tinygltf_prefix;$png_prefix;$freetype_prefix;$stb_prefix;$squish_prefix" \
  -DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config" \
  -DVORLEN_WERROR=${VORLEN_WERROR:-OFF} -DVORLEN_TESTS=$tests
vorlen_build "$build" "vorlen for Windows"

# The zip: the programs, stripped, with the README, the licence and the notices of the
# libraries linked into them (cmake/packaging.cmake), in a folder of their own.
rm -f "$build"/vorlen-*-win64.zip
vorlen_logged "$build/cpack.log" cpack --preset zip
vorlen_say "packed $(ls "$build"/vorlen-*-win64.zip)"

# A virtual display of its own, for the window and for OpenGL, which Wine reaches through
# the display's GLX (the host's Mesa): Xvfb takes a display number that no other server has
# and says which (-displayfd), and it is stopped by its process id, whatever else runs.
start_display() {
  local said=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$said" >"$said.log" 2>&1 &
  display_pid=$!
  for _ in $(seq 100); do
    grep -q '^[0-9]' "$said" 2>/dev/null && break
    kill -0 "$display_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^[0-9]' "$said" || { cat "$said.log" >&2; echo "error: Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n 1 "$said")
}

if [ "$run_tests" = 1 ]; then
  vorlen_configure "$linux" release
  vorlen_build "$linux" "the Linux programs to compare with" mdl2dff dffinfo dff2gltf \
    dff2txd dffrender write_fixture_models make_sample compare_pictures vorlen_preview_module
  display_pid=""
  said=$(mktemp)
  trap '[ -z "$display_pid" ] || { kill "$display_pid"; wait "$display_pid"; } 2>/dev/null
        rm -f "$said" "$said.log"' EXIT
  start_display "$said"
  tests/windows/check_windows.sh "$build" "$linux"
fi
