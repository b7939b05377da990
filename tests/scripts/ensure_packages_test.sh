#!/usr/bin/env bash
# vorlen_ensure_packages as it runs on machines that lack packages: a fresh machine (dpkg
# knows none of them and says so with status 1), one that has some, an archive that cannot be
# reached, a package apt cannot find, a user who is not root, with and without sudo. The
# package tools are stand-ins (package_stand_ins.sh), so the test runs on any machine.
#   ensure_packages_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
here=$(dirname "$(readlink -f "$0")")
source "$here/package_stand_ins.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# What the function needs of the machine, without sudo.
only_tools "$tmp/tools" bash sh env awk grep sed mktemp rm cat tail head

failures=0
# check CASE WHAT ACTUAL EXPECTED
check() {
  if [ "$3" != "$4" ]; then
    printf 'FAILED: %s: %s\n--- expected:\n%s\n--- actual:\n%s\n' "$1" "$2" "$4" "$3" >&2
    failures=$((failures + 1))
  fi
}
# check_has CASE WHAT TEXT PART: TEXT must hold PART.
check_has() {
  case "$3" in
    *"$4"*) ;;
    *) printf 'FAILED: %s: %s\n--- expected to hold:\n%s\n--- actual:\n%s\n' \
         "$1" "$2" "$4" "$3" >&2
       failures=$((failures + 1)) ;;
  esac
}

# try CASE SETTINGS: runs vorlen_ensure_packages a b c in a fresh machine of its own, as the
# set-up scripts run it (set -euo pipefail). SETTINGS, one word each: installed=P,
# removed=P (dpkg knows P by its configuration files), user (id 1000), nosudo, fail-update,
# fail-install. Sets status, err, calls and installed.
try() {
  local case=$1 setting path
  shift
  local machine=$tmp/$case
  stand_ins "$machine"
  path=$machine/bin:$tmp/tools
  for setting in "$@"; do
    case $setting in
      installed=*) echo "${setting#*=}" >>"$machine/state/installed" ;;
      removed=*) echo "${setting#*=}" >>"$machine/state/removed" ;;
      user) echo 1000 >"$machine/state/uid" ;;
      nosudo) rm "$machine/bin/sudo" ;;
      fail-update|fail-install) touch "$machine/state/$setting" ;;
    esac
  done
  status=0
  PATH=$path bash -c 'set -euo pipefail
                      source "$1/scripts/common.sh"
                      vorlen_ensure_packages a b c
                      echo "reached the next step" >&2' \
    _ "$source_dir" 2>"$machine/err" || status=$?
  err=$(cat "$machine/err")
  calls=$(cat "$machine/state/calls")
  installed=$(sort "$machine/state/installed" | tr '\n' ' ')
}

update="apt-get update -q"
install="apt-get install -y -q --no-install-recommends"

try fresh
check fresh status "$status" 0
check fresh "what is said" "$err" "vorlen: installing a b c
reached the next step"
check fresh "apt-get calls" "$calls" "$update
$install a b c"
check fresh "installed" "$installed" "a b c "

try some installed=b removed=c
check some status "$status" 0
check some "what is said" "$err" "vorlen: installing a c
reached the next step"
check some "apt-get calls" "$calls" "$update
$install a c"

try all installed=a installed=b installed=c
check all status "$status" 0
check all "nothing is said" "$err" "reached the next step"
check all "no apt-get call" "$calls" ""

try unreachable fail-update
check unreachable status "$status" 100
check_has unreachable "apt-get's last lines" "$err" \
  "E: Failed to fetch http://archive.invalid/debian/dists/bookworm-updates/InRelease"
check_has unreachable "the command that failed" "$err" \
  "vorlen: failed: $update (exit status 100)"
check unreachable "the script stops" "${err##*reached the next step*}" "$err"
check unreachable "nothing installed" "$installed" ""

try unknown fail-install
check unknown status "$status" 100
check_has unknown "apt-get's last lines" "$err" "E: Unable to locate package c"
check_has unknown "the command that failed" "$err" \
  "vorlen: failed: $install a b c (exit status 100)"
check unknown "the script stops" "${err##*reached the next step*}" "$err"

try user user
check user status "$status" 0
check user "apt-get through sudo" "$calls" "sudo env DEBIAN_FRONTEND=noninteractive $update
$update
sudo env DEBIAN_FRONTEND=noninteractive $install a b c
$install a b c"

try user-without-sudo user nosudo
check user-without-sudo status "$status" 1
check user-without-sudo "what is said" "$err" "vorlen: missing packages: a b c
vorlen: run this as root, install sudo, or install them yourself with apt-get"
check user-without-sudo "no apt-get call" "$calls" ""

exit $((failures > 0))
