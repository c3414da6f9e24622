#!/usr/bin/env bash
# Installs the component keldo-cups into a stage (DESTDIR) with a prefix that is not /usr and with
# the prefix /usr of the packages: the filter, the PPDs and the MIME files go under the prefix in
# CUPS's layout (or into the CUPS directories the build was given), nothing outside it, and under
# /usr where CUPS looks; the man page under the prefix renders without warnings; lpadmin's -m
# name finds the PPD in its place (model/keldo).
# Usage: install_test.sh BUILD_DIR SERVERBIN DATADIR CUPS_SERVERBIN CUPS_DATADIR
#   SERVERBIN, DATADIR: where the build installs the driver (a relative one: under the prefix);
#   CUPS_SERVERBIN, CUPS_DATADIR: CUPS's own directories, as cups-config names them.
set -euo pipefail
build=$1 serverbin=$2 datadir=$3 cups_serverbin=$4 cups_datadir=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
# placed PREFIX DIRECTORY: where a directory of the installation lies under PREFIX.
placed() { case $2 in /*) echo "$2" ;; *) echo "$1/$2" ;; esac; }

for prefix in /opt/keldo /usr; do
  stage=$work/stage-${prefix##*/}
  DESTDIR="$stage" cmake --install "$build" --component keldo-cups --prefix "$prefix" \
    >"$work/install.log"
  bin=$(placed "$prefix" "$serverbin") data=$(placed "$prefix" "$datadir")
  for f in "$bin/filter/keldo-cups" "$data/model/keldo/keldo-pcpr.ppd" \
           "$data/model/keldo/keldo-escp.ppd" "$data/mime/keldo.types" \
           "$data/mime/keldo.convs" "$prefix/share/man/man8/keldo-cups.8.gz"; do
    [ -f "$stage$f" ] || fail "prefix $prefix: not installed: $f"
  done
  [ -x "$stage$bin/filter/keldo-cups" ] || fail "prefix $prefix: the filter is not executable"
  outside=$(cd "$stage" && find . ! -type d | sed 's|^\.||' | while IFS= read -r f; do
    case $f in "$prefix"/* | "$bin"/* | "$data"/*) ;; *) echo "$f" ;; esac
  done)
  [ -z "$outside" ] || fail "prefix $prefix: installed outside it: $outside"
done
# The packages' prefix puts the driver where CUPS looks, unless the build was given directories.
for pair in "$serverbin $cups_serverbin" "$datadir $cups_datadir"; do
  read -r installed cups <<<"$pair"
  case $installed:$cups in
    /*) ;;
    *:/usr/*) [ "/usr/$installed" = "$cups" ] || fail "the prefix /usr installs into /usr/$installed, not $cups" ;;
  esac
done

stage=$work/stage-keldo
# The component holds the driver only: keldo itself is another package's.
[ ! -e "$stage/opt/keldo/bin/keldo" ] || fail "keldo-cups installs keldo"
usage=$("$stage$(placed /opt/keldo "$serverbin")/filter/keldo-cups" 2>&1 || true)
grep -q '^Usage: keldo-cups' <<<"$usage" || fail "the installed filter does not start: $usage"
page="$stage/opt/keldo/share/man/man8/keldo-cups.8.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l keldo-cups.8 warns: $warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'lpadmin -p labels -E -v' \
  || fail "keldo-cups.8 renders without its set-up"
echo "install_test: keldo-cups installed under /opt/keldo ($serverbin, $datadir) and /usr" \
  "($cups_serverbin, $cups_datadir), man page clean"
