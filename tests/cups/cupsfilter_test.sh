#!/usr/bin/env bash
# The dry run of the README and keldo-cups(8): cupsfilter converts a data file with the build's
# driver (its filter and MIME files laid out as CUPS's server and data directories, named by a
# cups-files.conf of the test's own) and writes exactly what keldo prints with the same switches.
# Usage: cupsfilter_test.sh KELDO FILTER DRIVER_DIR PPD_DIR
set -euo pipefail
keldo=$1 filter=$2 driver=$3 ppds=$4
command -v cupsfilter >/dev/null || [ -x /usr/sbin/cupsfilter ] \
  || { echo "cupsfilter is not installed (Debian: cups)"; exit 77; }
export PATH=$PATH:/usr/sbin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "cupsfilter_test: $*" >&2; exit 1; }
mkdir -p "$work/bin/filter" "$work/data/mime"
ln -s "$filter" "$work/bin/filter/keldo-cups"
# CUPS's own MIME files, but for those of an installed keldo-cups: the build's stand in their place.
for f in /usr/share/cups/mime/*; do
  [ -e "$driver/${f##*/}" ] || ln -s "$f" "$work/data/mime/"
done
ln -s "$driver/keldo.types" "$driver/keldo.convs" "$work/data/mime/"
printf 'ServerBin %s/bin\nDataDir %s/data\n' "$work" "$work" >"$work/cups-files.conf"
touch "$work/cupsd.conf"
printf 'R2\r\n**********\r\nDRY\r\nRUN\r\n' >"$work/list.txt"
cd "$work"
# ppd, cupsfilter's options, keldo's switches, keldo's settings
while IFS='|' read -r ppd options switches settings; do
  # shellcheck disable=SC2086
  cupsfilter -c "$work/cups-files.conf" -m application/vnd.cups-raw -p "$ppds/$ppd" $options \
    list.txt >out.prn 2>log || fail "cupsfilter $ppd $options failed: $(cat log)"
  # shellcheck disable=SC2086
  env KELDO_PRN="$work/keldo.prn" $settings "$keldo" Flist.txt $switches >/dev/null \
    || fail "keldo failed"
  cmp -s out.prn keldo.prn || fail "cupsfilter $ppd $options differs from keldo $switches"
done <<'CASES'
keldo-pcpr.ppd||E0|
keldo-pcpr.ppd|-o H=2 -o N=3|H2 N3|
keldo-escp.ppd|-o EscpSetup=western|E1|KELDO_ESCP=western
CASES
echo "cupsfilter_test: the dry runs print as keldo"
