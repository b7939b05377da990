#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts vorlen.
# With arguments, runs the command-line converter instead: ./run.sh FILE.mdl -o DIR
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# Set-up and build progress go to standard error, so that with arguments standard output
# carries only what the converter prints.
vorlen_ensure_packages "${VORLEN_BUILD_PACKAGES[@]}" >&2
vorlen_build build >&2

if [ $# -gt 0 ]; then
  exec build/tools/mdl2dff "$@"
fi
exec build/app/vorlen
