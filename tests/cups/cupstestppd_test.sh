#!/usr/bin/env bash
# cupstestppd on each PPD of the build, with the build's filter in a server directory laid out as
# CUPS's (CUPS_SERVERBIN), so that the PPD's cupsFilter line is checked against a real program.
# Usage: cupstestppd_test.sh FILTER PPD...
set -euo pipefail
filter=$1
shift
command -v cupstestppd >/dev/null || { echo "cupstestppd is not installed (Debian: cups-client)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/filter"
ln -s "$filter" "$work/filter/keldo-cups"
for ppd in "$@"; do
  out=$(CUPS_SERVERBIN=$work cupstestppd "$ppd" 2>&1) || { echo "$out"; exit 1; }
  grep -q ': PASS$' <<<"$out" || { echo "$out"; exit 1; }
  # Without the filter where CUPS looks, the same PPD fails: the check above saw the program.
  if CUPS_SERVERBIN=$work/none cupstestppd "$ppd" >/dev/null 2>&1; then
    echo "cupstestppd passes $ppd without its filter"; exit 1
  fi
done
echo "cupstestppd_test: $# PPDs pass"
