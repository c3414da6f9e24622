#!/usr/bin/env bash
# Installs the component keldo-cups into a stage (DESTDIR) with a prefix that is not /usr: the
# filter, the PPDs and the MIME files go where CUPS looks whatever the prefix, the man page under
# the prefix; the page renders without warnings; lpadmin's -m name finds the PPD in its place.
# Usage: install_test.sh BUILD_DIR SERVERBIN DATADIR
set -euo pipefail
build=$1 serverbin=$2 datadir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --component keldo-cups --prefix /opt/keldo \
  >"$work/install.log"
stage=$work/stage
for f in "$serverbin/filter/keldo-cups" "$datadir/model/keldo/keldo-pcpr.ppd" \
         "$datadir/model/keldo/keldo-escp.ppd" "$datadir/mime/keldo.types" \
         "$datadir/mime/keldo.convs" /opt/keldo/share/man/man8/keldo-cups.8.gz; do
  [ -f "$stage$f" ] || fail "not installed: $f"
done
[ -x "$stage$serverbin/filter/keldo-cups" ] || fail "the filter is not executable"
# The component holds the driver only: keldo itself is another package's.
[ ! -e "$stage/opt/keldo/bin/keldo" ] || fail "keldo-cups installs keldo"
usage=$("$stage$serverbin/filter/keldo-cups" 2>&1 || true)
grep -q '^Usage: keldo-cups' <<<"$usage" || fail "the installed filter does not start: $usage"
page="$stage/opt/keldo/share/man/man8/keldo-cups.8.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l keldo-cups.8 warns: $warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'lpadmin -p labels -E -v' \
  || fail "keldo-cups.8 renders without its set-up"
echo "install_test: keldo-cups installed in $serverbin and $datadir, man page clean"
