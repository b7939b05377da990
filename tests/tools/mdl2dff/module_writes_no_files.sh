#!/usr/bin/env bash
# Checks that the picture module carries none of the output file writing and its clean-up
# on a signal: the program writes the pictures, so that one process has one table of
# temporary files, and a signal removes every one of them.
#   module_writes_no_files.sh MODULE
set -euo pipefail
writing='RsReplacingFileOutStream|RsReplacingFileBatch|InterruptRemoval|removePendingFiles'
listing=$(nm -C "$1")
found=$(grep -E "$writing" <<<"$listing" || true)
if [ -n "$found" ]; then
  echo "FAILED: $1 writes files of its own:" >&2
  echo "$found" >&2
  exit 1
fi
# The check itself: nm lists the module's own functions, so the names above would show.
grep -q 'ModelPreview::draw' <<<"$listing" || { echo "FAILED: nm lists no function of $1" >&2; exit 1; }
