# Shared by run.sh and test.sh: installs what is missing, configures and builds, quietly.
# Sourced, not executed.

# Debian packages the programs need to build and run: the glTF writer is tinygltf's header;
# the texture dictionaries read pictures, scale them and encode DXT with the stb headers and
# decode DXT with libsquish; dffrender draws with Mesa's off-screen OpenGL, writes PNG files
# with libpng and the labels of its sheets with FreeType and fontconfig.
VORLEN_BUILD_PACKAGES=(g++ cmake make pkg-config libwxgtk3.2-dev nlohmann-json3-dev
                       libtinygltf-dev libstb-dev libsquish-dev libosmesa6-dev libpng-dev
                       libfreetype-dev libfontconfig-dev)
# Extra packages for the test suite: GoogleTest, Google Benchmark and zlib (the reference
# the decoder is checked against); OpenSSL, whose SHA-256 pins whole converted files; a
# virtual display for the GUI tests; clang and libFuzzer for the fuzz targets; the tools
# that build and check the Debian package, the manual pages and the desktop entry;
# rsvg-convert and Python, which remake the icons for their check; a sans-serif font for
# the labels that the tests of dffrender's sheets look for.
VORLEN_TEST_PACKAGES=(zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
                      xvfb xauth clang-14 libfuzzer-14-dev libclang-rt-14-dev
                      dpkg-dev file lintian desktop-file-utils man-db groff-base
                      librsvg2-bin python3 fonts-dejavu-core)
# The glTF stage: Blender, whose glTF importer needs NumPy, and Node for Khronos' validator,
# which npm installs into the test cache. Node and npm are Debian's nodejs and npm unless the
# machine has its own (another nodejs package that brings npm with it): see
# vorlen_node_packages. The texture dictionary stage needs Node alone, for npm's rw-parser.
VORLEN_GLTF_PACKAGES=(blender python3-numpy)

# Node and npm, unless this machine has a command of each.
vorlen_node_packages() {
  local packages=()
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  echo "${packages[@]}"
}

# The packages of the glTF stage that this machine lacks.
vorlen_gltf_packages() {
  echo "${VORLEN_GLTF_PACKAGES[@]}" "$(vorlen_node_packages)"
}

# vorlen_npm_package NAME VERSION FILE: the folder that npm's package NAME@VERSION is
# installed in, once per version, in the cache the stages keep their tools in
# (${XDG_CACHE_HOME:-~/.cache}/vorlen/NAME-VERSION): installed when FILE (below its
# node_modules/NAME) is not there yet, whole or not at all, npm's log shown when it fails.
vorlen_npm_package() {
  local name=$1 version=$2 file=$3
  local cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorlen
  local folder=$cache/$name-$version
  if [ ! -f "$folder/node_modules/$name/$file" ]; then
    echo "-- installing $name $version into $folder (once)" >&2
    rm -rf "$folder.part"
    mkdir -p "$folder.part"
    npm install --prefix "$folder.part" --no-audit --no-fund --loglevel=error \
      "$name@$version" >"$cache/$name.log" 2>&1 || { cat "$cache/$name.log" >&2; return 1; }
    rm -rf "$folder"
    mv "$folder.part" "$folder"
  fi
  echo "$folder"
}
# The Windows build: the MinGW-w64 cross compiler with windres, zlib for the pictures and the
# tests, GoogleTest's sources, the headers (and libsquish's licence) that the cross build
# copies, dpkg-source to unpack Debian's sources of wxWidgets, libpng, FreeType and
# libsquish, Wine to run what was built and a virtual display for its window and its OpenGL,
# which Wine draws with the machine's Mesa.
VORLEN_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                         libz-mingw-w64-dev googletest nlohmann-json3-dev libtinygltf-dev
                         libstb-dev libsquish-dev dpkg-dev wine64
                         xvfb xauth x11-utils libgl1-mesa-dri python3)

vorlen_jobs() {
  nproc 2>/dev/null || echo 2
}

# vorlen_say TEXT: one line of progress, on standard error, so that standard output stays
# the program's own.
vorlen_say() {
  echo "vorlen: $*" >&2
}

# vorlen_logged LOG COMMAND...: runs COMMAND with all its output in LOG. When it fails, the
# log is shown on standard error and its status returned.
vorlen_logged() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    vorlen_say "failed: $* (log: $log)"
  fi
  return "$status"
}

# vorlen_failed_tests CTEST_LOG: the log on standard error without the lines of the tests
# that started or passed, so that what failed stands alone.
vorlen_failed_tests() {
  grep -vE '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$1" >&2
}

# vorlen_debian_version PACKAGE: the installed version of PACKAGE as Debian numbers it
# (3.2.2+dfsg-2), or nothing when it is not installed.
vorlen_debian_version() {
  # dpkg-query fails for a package it does not know: that is an answer here, not an error.
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true
}

# vorlen_package_version PACKAGE: the upstream part of the installed version of PACKAGE
# (3.2.2 of 3.2.2+dfsg-2), or nothing when it is not installed.
vorlen_package_version() {
  local version
  version=$(vorlen_debian_version "$1")
  version=${version#*:}
  echo "${version%%[-+]*}"
}

# vorlen_apt_get ARGUMENTS...: one apt-get step of vorlen_ensure_packages, through `sudo`
# when that is set. When it fails, its last lines and the command are said on standard
# error and its status returned.
vorlen_apt_get() {
  local log status=0
  log=$(mktemp)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$log" >&2
    vorlen_say "failed: apt-get $* (exit status $status)"
  fi
  rm -f "$log"
  return "$status"
}

# Installs the given Debian packages that are not installed yet; silent when none is missing.
# Sets `vorlen_installed` to the packages it installed.
vorlen_ensure_packages() {
  local missing=() pkg installed
  vorlen_installed=()
  # dpkg-query exits with 1 when any package it is asked about is unknown to it, as every
  # package never installed is, so on a fresh machine it always does; what it prints for
  # the packages it knows is the whole answer.
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
              awk '$NF == "installed" { print $1 }') || true
  for pkg in "$@"; do
    grep -qx -- "$pkg" <<<"$installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      vorlen_say "missing packages: ${missing[*]}"
      vorlen_say "run this as root, install sudo, or install them yourself with apt-get"
      return 1
    fi
    sudo=(sudo)
  fi
  vorlen_say "installing ${missing[*]}"
  vorlen_apt_get update -q || return
  vorlen_apt_get install -y -q --no-install-recommends "${missing[@]}" || return
  vorlen_installed=("${missing[@]}")
}

# vorlen_configure DIR PRESET [cmake options...]: configures the build folder DIR from the
# source folder VORLEN_ROOT (default: the current folder) with the configure preset PRESET of
# its CMakePresets.json and the options, when DIR is new or the preset, the options or the
# compilers that CC and CXX name changed, then from a fresh cache: what an earlier
# configuration found under other options (the shared zlib where the static one is asked
# for now, say) would stay in the cache and win, and CMake takes CC and CXX only into a new
# cache. Otherwise it does nothing: builds re-run CMake by themselves when a CMakeLists.txt
# changes.
vorlen_configure() {
  local dir=$1 preset=$2
  shift 2
  local root=${VORLEN_ROOT:-.} options compilers fresh=()
  # What the preset sets, as CMake reads it, and the options on top.
  options=$(cmake -S "$root" -N --preset "$preset" && printf '%s\n' "$@") || return
  compilers="CC=${CC:-} CXX=${CXX:-}"
  if [ -f "$dir/CMakeCache.txt" ]; then
    [ "$(cat "$dir/.configured" 2>/dev/null)" = "$options" ] &&
      [ "$(cat "$dir/.compilers" 2>/dev/null)" = "$compilers" ] && return 0
    fresh=(--fresh)
  fi
  vorlen_say "configuring $(basename "$dir")/"
  mkdir -p "$dir"
  rm -f "$dir/.configured"
  vorlen_logged "$dir/configure.log" cmake "${fresh[@]}" -S "$root" -B "$dir" --preset "$preset" "$@" || return
  echo "$options" >"$dir/.configured"
  echo "$compilers" >"$dir/.compilers"
}

# vorlen_build DIR LABEL [targets...]: builds the targets (all by default) in DIR. LABEL is
# said once when there is something to compile or link, and nothing is said otherwise; the
# build's own output goes to DIR/build.log and is shown only when the build fails.
vorlen_build() {
  local -
  set -o pipefail
  local dir=$1 label=$2
  shift 2
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  local status=0
  cmake --build "$dir" -j "$(vorlen_jobs)" "${targets[@]}" 2>&1 |
    awk -v line="vorlen: building $label" '
      !said && /^\[( *[0-9]+%|[0-9]+\/[0-9]+)\] (Building|Linking|Generating)/ {
        print line > "/dev/stderr"; fflush("/dev/stderr"); said = 1
      }
      { print }' >"$dir/build.log" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$dir/build.log" >&2
    vorlen_say "building $label failed (log: $dir/build.log)"
  fi
  return "$status"
}
