#!/usr/bin/env bash
# The README's two commands on a fresh machine, for real: makes a minimal Debian of this
# machine's release with mmdebstrap (apt, git, sudo and the certificate authorities, nothing
# more), from the package sources this machine's apt is configured with and with the
# certificate authorities it trusts, clones the current commit into it and runs there, as a
# new user with sudo rights:
#   ./run.sh samples/figure.mdl -o out    and checks that out/figure.dff was written
#   ./test.sh                             with VORLEN_WINDOWS=0 unless --windows is given
# Each step prints one line with its time; a step that fails shows the end of its log.
#
#   sudo scripts/fresh_machine.sh [--windows] [--keep] [--run-only]
#
# It needs root (mmdebstrap, chroot and the mounts under it), reaches the package archive and
# takes some minutes and a few GB in a temporary folder (TMPDIR), which is removed at the end
# unless --keep is given. It is not part of test.sh. Run it before every change to the
# scripts, the package lists or the build: the development machine has every package
# already, so only a machine without them shows what a new user meets.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/common.sh
repo=$(pwd)

windows=0
keep=0
run_only=0
for argument in "$@"; do
  case $argument in
    --windows) windows=1 ;;
    --keep) keep=1 ;;
    --run-only) run_only=1 ;;
    *) echo "usage: scripts/fresh_machine.sh [--windows] [--keep] [--run-only]" >&2; exit 2 ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_machine: needs root (mmdebstrap, chroot, mounts); try: sudo $0 $*" >&2
  exit 2
fi
commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain)" ] ||
  echo "fresh_machine: note: uncommitted changes are not tried, only commit ${commit:0:12}" >&2

vorlen_ensure_packages mmdebstrap

work=$(mktemp -d "${TMPDIR:-/var/tmp}/vorlen-fresh.XXXXXX")
root=$work/root
user=newcomer
mounted=()
finish() {
  local status=$? point
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" 2>/dev/null || true
  done
  if [ "$keep" = 1 ]; then
    echo "fresh_machine: kept $work (the machine is $root)"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap finish EXIT

# step LABEL LOG COMMAND...: runs COMMAND with its output in LOG; one line with the time, and
# the end of LOG when it fails.
step() {
  local label=$1 log=$2 start=$SECONDS status=0
  shift 2
  "$@" >"$log" 2>&1 || status=$?
  local took=$((SECONDS - start))
  if [ "$status" -ne 0 ]; then
    printf '%-58s FAILED %3dm %02ds (exit status %d)\n' "$label" $((took / 60)) $((took % 60)) \
      "$status"
    tail -n 40 "$log" | sed 's/^/    /'
    exit 1
  fi
  printf '%-58s ok     %3dm %02ds\n' "$label" $((took / 60)) $((took % 60))
}

# The package sources as this machine's apt has them configured, one line each. Apt options
# that decide whether those sources can be used at all (a proxy, an archive snapshot whose
# Release files are past their date) go with them.
sources=$work/sources.list
apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
  'Created-By: Packages' | awk '$1 == "deb"' | sort -u >"$sources"
[ -s "$sources" ] || { echo "fresh_machine: apt has no package sources configured" >&2; exit 1; }
aptopts=()
for option in Acquire::http::Proxy Acquire::https::Proxy Acquire::Check-Valid-Until \
              Acquire::Check-Date; do
  value=$(apt-config dump --no-empty "$option" 2>/dev/null | sed -n "s|^$option \"\\(.*\\)\";\$|\\1|p")
  [ -n "$value" ] && aptopts+=(--aptopt="$option \"$value\"")
done
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")

step "a minimal Debian $suite (apt, git, sudo)" "$work/mmdebstrap.log" \
  mmdebstrap --variant=apt --include=git,sudo,ca-certificates "${aptopts[@]}" "$suite" \
  "$root" "$sources"

# The machine's own trust goes with it, as a new machine on the same network would have it:
# the certificate authorities added here (a proxy that inspects TLS brings its own) and npm's
# machine-wide settings, which may name them. Without them the npm registry, which the glTF
# stage reaches, is refused for a certificate the new machine does not know.
trust() {
  if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates
  fi
  local config
  for config in /etc/npmrc /usr/etc/npmrc; do
    if [ -f "$config" ]; then
      mkdir -p "$root$(dirname "$config")"
      cp "$config" "$root$config"
    fi
  done
}
step "the machine's certificate authorities and npm settings" "$work/trust.log" trust

# A user such as the README expects: not root, with sudo for apt-get.
make_user() {
  chroot "$root" useradd --create-home --shell /bin/bash "$user"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 440 "$root/etc/sudoers.d/$user"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
}
step "a user $user with sudo" "$work/user.log" make_user

mount_machine() {
  local point
  for point in proc sys dev; do
    mkdir -p "$root/$point"
  done
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" && mounted+=("$root/sys")
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")
  mkdir -p "$root/dev/shm"
}
mount_machine

home=/home/$user
clone() {
  git clone -q --no-hardlinks "$repo" "$root$home/vorlen"
  git -C "$root$home/vorlen" checkout -q "$commit"
  chroot "$root" chown -R "$user:$user" "$home/vorlen"
}
step "a clone of commit ${commit:0:12}" "$work/clone.log" clone

# as_user COMMAND: COMMAND in the clone, in a login shell of the new user, as they would type it.
as_user() {
  chroot "$root" runuser --login "$user" -c "cd vorlen && $1"
}

step "./run.sh samples/figure.mdl -o out" "$work/run.log" \
  as_user "./run.sh samples/figure.mdl -o out"
step "out/figure.dff is written" "$work/check.log" \
  test -s "$root$home/vorlen/out/figure.dff"
[ "$run_only" = 1 ] && exit 0

if [ "$windows" = 1 ]; then
  step "./test.sh" "$work/test.log" as_user "./test.sh"
else
  step "VORLEN_WINDOWS=0 ./test.sh" "$work/test.log" as_user "VORLEN_WINDOWS=0 ./test.sh"
fi
sed -n '/^== summary/,$p' "$work/test.log" | sed 's/^/    /'
