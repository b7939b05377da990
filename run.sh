#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts vorlen.
# With arguments, runs the command-line converter instead: ./run.sh FILE.mdl -o DIR
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

vorlen_ensure_packages "${VORLEN_BUILD_PACKAGES[@]}"
vorlen_build build

if [ $# -gt 0 ]; then
  exec build/tools/mdl2dff "$@"
fi
exec build/app/vorlen
