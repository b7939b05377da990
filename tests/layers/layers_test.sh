#!/usr/bin/env bash
# The layer check on the sources as they are, which must pass, and on a copy with includes
# planted against the layers, which it must name by file and line.
#   layers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
check=$(dirname "$(readlink -f "$0")")/check_layers.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$check" "$source_dir"

mkdir -p "$tmp/core" "$tmp/rw" "$tmp/tools/mdl2dff" "$tmp/tools/common" "$tmp/convert"
printf '#include "core/strings.h"\n\n#include "render/clump_renderer.h"\n' >"$tmp/core/a.h"
printf '#include <wx/frame.h>\n' >"$tmp/rw/b.cpp"
printf '#include "tools/dffinfo/dffinfo.h"\n#include "tools/common/command_line.h"\n' \
  >"$tmp/tools/mdl2dff/c.cpp"
printf '#include "tools/mdl2dff/mdl2dff_command.h"\n' >"$tmp/tools/common/d.cpp"
printf '  #  include "tests/support/test_support.h"\n#include "mdl/mesh.h"\n' >"$tmp/convert/e.cpp"
status=0
"$check" "$tmp" >"$tmp/found" 2>/dev/null || status=$?
expected="convert/e.cpp:1: includes tests/support/test_support.h, but convert/ builds only on core, stream, mdl, rw, convert
core/a.h:3: includes render/clump_renderer.h, but core/ builds only on core
rw/b.cpp:1: includes the toolkit (wx/frame.h); only app/ does
tools/common/d.cpp:1: includes tools/mdl2dff/mdl2dff_command.h; tools/common/ serves every program and includes none
tools/mdl2dff/c.cpp:1: includes tools/dffinfo/dffinfo.h of another program; tools/mdl2dff/ shares only tools/common/"
if [ "$status" -ne 1 ] || [ "$(cat "$tmp/found")" != "$expected" ]; then
  printf 'FAILED: planted includes\n--- expected (status 1):\n%s\n--- actual (status %d):\n%s\n' \
    "$expected" "$status" "$(cat "$tmp/found")" >&2
  exit 1
fi
