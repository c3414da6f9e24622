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
keldo-escp.ppd|-o PageSize=FanFoldUS|E1|
keldo-escp.ppd|-o RowPitch=1.4375 -o PageLength=11|E1|KELDO_ROW_PITCH=1.4375 KELDO_PAGE_LENGTH=11
keldo-pcpr.ppd|-o RowPitch=1-7/16 -o PageSize=FanFoldUS|E0|KELDO_ROW_PITCH=1-7/16
CASES

# A spreadsheet's export, typed by its .csv name, printed from its column and counts.
printf 'Code,Qty\r\nA-1,2\r\nB-2,1\r\n' >stock.csv
cupsfilter -c "$work/cups-files.conf" -m application/vnd.cups-raw -p "$ppds/keldo-escp.ppd" \
  -o CsvColumn=Code -o CsvCount=Qty -o RowPitch=1 stock.csv >out.prn 2>log \
  || fail "cupsfilter stock.csv failed: $(cat log)"
KELDO_PRN="$work/keldo.prn" KELDO_CSV_COLUMN=Code KELDO_CSV_COUNT=Qty KELDO_ROW_PITCH=1 \
  "$keldo" Fstock.csv E1 >/dev/null || fail "keldo failed"
cmp -s out.prn keldo.prn || fail "cupsfilter stock.csv differs from keldo"
# Without its column a CSV job is refused, never read as a data file.
if cupsfilter -c "$work/cups-files.conf" -m application/vnd.cups-raw -p "$ppds/keldo-escp.ppd" \
  stock.csv >out.prn 2>log; then
  fail "a CSV job without its column printed"
fi
grep -q 'a CSV job needs the column of its data' log || fail "no reason for the refusal: $(cat log)"
echo "cupsfilter_test: the dry runs print as keldo"
