#!/usr/bin/env bash
# Checks that mdl2dff loads none of the renderer's shared libraries (Mesa and its LLVM,
# OpenGL, libpng, FreeType, fontconfig) while its picture module does:
#   links_no_renderer.sh MDL2DFF MODULE
set -euo pipefail
renderer='libOSMesa|libLLVM|libGL|libgallium|libglapi|libpng|libfreetype|libfontconfig'
program=$(ldd "$1")
module=$(ldd "$2")
status=0
if grep -qE "$renderer" <<<"$program"; then
  echo "FAILED: $1 loads the renderer's libraries:" >&2
  grep -E "$renderer" <<<"$program" >&2
  status=1
fi
# The check itself: ldd lists what the module loads, so the names above are the right ones.
for library in libOSMesa libpng; do
  grep -q "$library" <<<"$module" || { echo "FAILED: $2 does not load $library" >&2; status=1; }
done
exit "$status"
