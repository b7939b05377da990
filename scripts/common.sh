# Shared by run.sh and test.sh: installs what is missing and builds.
# Sourced, not executed; expects to be called from the repository root.

# Debian packages the program needs to build and run.
VORLEN_BUILD_PACKAGES=(g++ cmake make pkg-config libwxgtk3.2-dev zlib1g-dev
                       libgtest-dev libgmock-dev libbenchmark-dev)
# Extra packages for the test suite: a virtual display for the GUI tests, clang and
# libFuzzer for the fuzz targets.
VORLEN_TEST_PACKAGES=(xvfb xauth clang-14 libfuzzer-14-dev libclang-rt-14-dev)
# The Windows build: the MinGW-w64 cross compiler with windres, zlib for the tests,
# GoogleTest's sources, dpkg-source to unpack Debian's wxWidgets sources, and Wine to run
# what was built.
VORLEN_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                         libz-mingw-w64-dev googletest dpkg-dev wine64 xvfb xauth)

vorlen_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo "$n"
}

# Installs the given Debian packages that are not installed yet.
vorlen_ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: missing packages (${missing[*]}) and no sudo to install them" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# vorlen_build DIR [cmake options...]: configures DIR once and builds it.
vorlen_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$(vorlen_jobs)"
}
