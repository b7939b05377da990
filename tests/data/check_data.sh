#!/usr/bin/env bash
# Checks of the installed data files, on the sources' build and on the unpacked package alike:
#   check_data.sh man-pages PAGE...         each page formats without a warning
#   check_data.sh desktop-entry FILE        desktop-file-validate accepts the entry
#   check_data.sh icons SOURCE_DIR          the committed icons are what the drawing gives
#   check_data.sh man-options PROGRAM PAGE  the page's OPTIONS are those of PROGRAM --help
set -euo pipefail

case $1 in
  man-pages)
    shift
    status=0
    for page in "$@"; do
      # As lintian checks them: any message from the formatter is a fault in the page.
      warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
                 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
      if [ -n "$warnings" ]; then
        printf '%s:\n%s\n' "$page" "$warnings" >&2
        status=1
      fi
      # An empty or unreadable page gives no warning, but no text either.
      if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME'; then
        echo "$page: no NAME section in the formatted page" >&2
        status=1
      fi
    done
    exit "$status"
    ;;
  desktop-entry)
    # Hints (more than one main category, which the entry asks for on purpose) are not faults.
    desktop-file-validate --no-hints "$2"
    ;;
  icons)
    source_dir=$2
    made=$(mktemp -d)
    trap 'rm -rf "$made"' EXIT
    "$source_dir/scripts/make_icons.sh" "$made"
    status=0
    for file in $(cd "$made" && find . -type f | sort); do
      if ! cmp -s "$made/$file" "$source_dir/$file"; then
        echo "${file#./} differs from what data/icons/vorlen.svg gives: run scripts/make_icons.sh" >&2
        status=1
      fi
    done
    exit "$status"
    ;;
  man-options)
    # The option names each one lists, short and long: --help's lines that start with an
    # option, and the tags of the page's OPTIONS section (roff's \- a dash). "--", which
    # ends the options, is the page's alone.
    help=$("$2" --help)
    python3 - "$3" "$help" <<'PYTHON'
import re, sys
page, help_text = open(sys.argv[1]).read(), sys.argv[2]
helped = set()
for line in help_text.splitlines():
    if re.match(r"^  +-", line):
        # The option column ends where two spaces start the text that explains it.
        column = line.strip().split("  ")[0]
        helped.update(re.findall(r"(?<![\w-])(--?[a-z][a-z0-9-]*)", column))
section = page.split("\n.SH OPTIONS\n", 1)[1].split("\n.SH ", 1)[0]
paged = set()
lines = section.splitlines()
for number, line in enumerate(lines):
    if number > 0 and lines[number - 1] == ".TP":
        tag = line.replace("\\-", "-")
        paged.update(name for name in re.findall(r"(?<![\w-])(--?[a-z][a-z0-9-]*)", tag))
paged.discard("--")
if helped != paged:
    print("%s: --help lists %s; the page lists %s" % (sys.argv[1],
          sorted(helped - paged) or "nothing more", sorted(paged - helped) or "nothing more"),
          file=sys.stderr)
    sys.exit(1)
PYTHON
    ;;
  *)
    echo "usage: check_data.sh man-pages PAGE... | desktop-entry FILE | icons SOURCE_DIR | man-options PROGRAM PAGE" >&2
    exit 2
    ;;
esac
