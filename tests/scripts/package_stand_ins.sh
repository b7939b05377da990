# Stand-ins for the package tools, so that the set-up scripts can be tried on any machine as
# they run on one that has none of the packages. Sourced by the tests of scripts/.
#
#   stand_ins DIR    makes DIR/bin with dpkg-query, apt-get, sudo and id, and DIR/state:
#     state/installed     the packages dpkg knows as installed, one per line
#     state/removed       packages dpkg knows only by their configuration files
#     state/calls         every apt-get and sudo call, one per line, in order
#     state/fail-update   when present, "apt-get update" fails as with an unreachable archive
#     state/fail-install  when present, "apt-get install" fails as with an unknown package
#     state/uid           the user id that "id -u" gives (0 unless written)
#
#   only_tools DIR COMMAND...   makes DIR hold links to just these commands of the machine,
#                               for a PATH on which some command (sudo) is missing.

stand_ins() {
  local dir=$1
  mkdir -p "$dir/bin" "$dir/state"
  : >"$dir/state/installed"
  : >"$dir/state/removed"
  : >"$dir/state/calls"

  # As dpkg-query -W -f='${Package} ${Status}\n' answers: a line per package it knows, a
  # complaint per package it does not, and status 1 when there was any of those.
  cat >"$dir/bin/dpkg-query" <<STAND_IN
#!/bin/sh
state=$dir/state
STAND_IN
  cat >>"$dir/bin/dpkg-query" <<'STAND_IN'
if [ "$1" != -W ] || [ "$2" != '-f=${Package} ${Status}\n' ]; then
  echo "dpkg-query stand-in: asked what it cannot answer: $*" >&2
  exit 3
fi
shift 2
status=0
for package in "$@"; do
  if grep -qx -- "$package" "$state/installed"; then
    echo "$package install ok installed"
  elif grep -qx -- "$package" "$state/removed"; then
    echo "$package deinstall ok config-files"
  else
    echo "dpkg-query: no packages found matching $package" >&2
    status=1
  fi
done
exit $status
STAND_IN

  cat >"$dir/bin/apt-get" <<STAND_IN
#!/bin/sh
state=$dir/state
STAND_IN
  cat >>"$dir/bin/apt-get" <<'STAND_IN'
echo "apt-get $*" >>"$state/calls"
case "$1" in
  update)
    echo "Hit:1 http://archive.invalid/debian bookworm InRelease"
    if [ -e "$state/fail-update" ]; then
      echo "Err:2 http://archive.invalid/debian bookworm-updates InRelease"
      echo "E: Failed to fetch http://archive.invalid/debian/dists/bookworm-updates/InRelease"
      exit 100
    fi
    echo "Reading package lists..." ;;
  install)
    echo "Reading package lists..."
    if [ -e "$state/fail-install" ]; then
      echo "E: Unable to locate package ${*##* }"
      exit 100
    fi
    for argument in "$@"; do
      case "$argument" in
        install|-*) ;;
        *) echo "$argument" >>"$state/installed"; echo "Setting up $argument ..." ;;
      esac
    done ;;
  *) echo "apt-get stand-in: unexpected call: $*" >&2; exit 3 ;;
esac
STAND_IN

  cat >"$dir/bin/sudo" <<STAND_IN
#!/bin/sh
echo "sudo \$*" >>"$dir/state/calls"
exec "\$@"
STAND_IN

  local id
  id=$(command -v id)
  cat >"$dir/bin/id" <<STAND_IN
#!/bin/sh
[ "\$1" = -u ] || exec $id "\$@"
cat "$dir/state/uid" 2>/dev/null || echo 0
STAND_IN

  chmod +x "$dir/bin/dpkg-query" "$dir/bin/apt-get" "$dir/bin/sudo" "$dir/bin/id"
}

only_tools() {
  local dir=$1 tool path
  shift
  mkdir -p "$dir"
  for tool in "$@"; do
    path=$(command -v "$tool") || { echo "only_tools: no $tool on this machine" >&2; return 1; }
    ln -sf "$path" "$dir/$tool"
  done
}
