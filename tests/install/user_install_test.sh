#!/usr/bin/env bash
# `cmake --install BUILD --prefix DIR` by a user without privileges, as a user installs into
# ~/.local: everything lands under DIR, the CUPS driver too, and nothing is written anywhere else
# (cmake names only paths under DIR, and no file of that user lies outside DIR: in the temporary
# directories, in the user's home). Run as root, the install runs under a user id of no account
# (setpriv), which can write nothing of the system's; otherwise the test is skipped.
# Usage: user_install_test.sh BUILD_DIR SERVERBIN DATADIR
#   SERVERBIN, DATADIR: where the build installs the CUPS driver (a relative one: under the prefix).
set -euo pipefail
build=$1 serverbin=$2 datadir=$3
skip() { echo "user_install_test: $*, not run"; exit 77; }
fail() { echo "user_install_test: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "it needs root to switch to a user without privileges"
command -v setpriv >/dev/null || skip "setpriv is not installed (Debian: util-linux)"
case $serverbin$datadir in /*) skip "the build installs the driver into CUPS directories it was given" ;; esac

# A user id of no account, this run's own.
uid=$((700000 + $$ % 100000))
while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
work=$(mktemp -d)
manifest=$build/install_manifest.txt
cleanup() {
  # The build tree's install manifest as it was before.
  if [ -e "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
prefix=$work/prefix home=$work/home tmp=$work/tmp
install -d -o "$uid" -g "$uid" "$prefix" "$home" "$tmp"
as_user() {
  setpriv --reuid="$uid" --regid="$uid" --clear-groups \
    env -i HOME="$home" TMPDIR="$tmp" PATH=/usr/local/bin:/usr/bin:/bin "$@"
}
as_user test -r "$build/cmake_install.cmake" || skip "a user without privileges cannot read $build"
# cmake --install writes its manifest into the build tree, which the user who built it owns.
[ ! -e "$manifest" ] || cp -p "$manifest" "$work/manifest.saved"
rm -f "$manifest"
install -m 644 -o "$uid" /dev/null "$manifest"

as_user cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "cmake --install --prefix failed for a user without privileges"; }
for f in bin/keldo bin/keldo-preview share/man/man1/keldo.1.gz share/man/man8/keldo-cups.8.gz \
         "$serverbin/filter/keldo-cups" "$datadir/model/keldo/keldo-pcpr.ppd" \
         "$datadir/model/keldo/keldo-escp.ppd" "$datadir/mime/keldo.types" \
         "$datadir/mime/keldo.convs"; do
  [ -f "$prefix/$f" ] || fail "not installed under the prefix: $f"
done
named=$(sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$work/install.log")
[ -n "$named" ] || fail "cmake --install named no file: $(cat "$work/install.log")"
outside=$(grep -v "^$prefix/" <<<"$named" || true)
[ -z "$outside" ] || fail "cmake --install wrote outside the prefix: $outside"
places=("$home" /tmp /var/tmp /dev/shm)
written=$(find "${places[@]}" -path "$prefix" -prune -o -user "$uid" \
  ! -path "$home" ! -path "$tmp" -print 2>/dev/null || true)
[ -z "$written" ] || fail "files of the installing user outside the prefix: $written"
echo "user_install_test: installed by user id $uid under its prefix, nothing outside it"
