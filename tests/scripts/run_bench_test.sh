#!/usr/bin/env bash
# bench/run-bench on a machine where the figures cannot all be measured: valgrind installed but
# failing (and perf absent), GNU barcode not installed, zint failing. The benchmark runs to its
# summary, each of those figures is a row that says NOT MEASURED and why, and the summary counts
# them: it never says that every target holds.
# Usage: run_bench_test.sh SOURCE_DIR KELDO
set -uo pipefail
root=$1
keldo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "run_bench_test: $*" >&2; status=1; }

# The commands of this PATH, without perf, valgrind and the two peers; then the failing ones.
mkdir "$work/bin" "$work/disk" "$work/tmpfs" "$work/tmp"
IFS=: read -ra path_dirs <<<"$PATH"
for d in "${path_dirs[@]}"; do
  for f in "$d"/*; do
    name=${f##*/}
    case $name in perf | valgrind | barcode | zint) continue ;; esac
    [ -x "$f" ] && [ ! -e "$work/bin/$name" ] && ln -s "$f" "$work/bin/$name"
  done
done
printf '#!/bin/sh\necho "valgrind: this machine cannot run the tool" >&2\nexit 1\n' >"$work/bin/valgrind"
printf '#!/bin/sh\necho "zint: cannot write the symbol" >&2\nexit 5\n' >"$work/bin/zint"
chmod +x "$work/bin/valgrind" "$work/bin/zint"

PATH="$work/bin" KELDO="$keldo" RUNS=1 TMPDIR="$work/tmp" TMPFS_DIR="$work/tmpfs" \
  DISK_DIR="$work/disk" "$root/bench/run-bench" 200 >"$work/out" 2>"$work/err"
bench_status=$?
[ "$bench_status" -eq 0 ] || fail "exit status $bench_status: $(tail -n 3 "$work/err")"

# The rows that say NOT MEASURED, with the reason each gives.
expected_rows=(
  "200 E0 not measured - <=1100 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E1 not measured - <=1100 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E0 csv - - <=1.5 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E0 labels - - <=1.1 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E0 mod43 - - <=1.2 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E0 fullascii - - <=1.2 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E1 csv - - <=1.5 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E1 labels - - <=1.1 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E1 mod43 - - <=1.2 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 E1 fullascii - - <=1.2 NOT MEASURED (valgrind exited with 1: valgrind: this machine cannot run the tool)"
  "200 barcode - - - >=50 NOT MEASURED (barcode is not installed: apt-get install barcode zint)"
  "200 zint - - - >=50 NOT MEASURED (zint exited with 5)"
)
squeezed=$(tr -s ' ' <"$work/out")
for row in "${expected_rows[@]}"; do
  grep -qxF -- "$row" <<<"$squeezed" || fail "no row: $row"
done
[ "$(grep -c 'NOT MEASURED' "$work/out")" -eq ${#expected_rows[@]} ] ||
  fail "other figures not measured: $(grep 'NOT MEASURED' "$work/out")"
grep -q '^peak RSS E1: ' "$work/out" || fail "the benchmark stopped before the last table"

# The summary counts them (and any figure that misses on a busy machine).
summary=$(tail -n 1 "$work/out")
misses=${summary%% *}
if [[ ! "$summary" =~ ^[0-9]+\ figures\ miss\ their\ target\ or\ were\ not\ measured$ ]]; then
  fail "summary: $summary"
elif [ "$misses" -lt ${#expected_rows[@]} ]; then
  fail "the summary counts $misses figures"
fi
grep -qF "every target holds" "$work/out" && fail "every target holds, with figures not measured"

[ "$status" -eq 0 ] || { echo "--- output ---" >&2; cat "$work/out" "$work/err" >&2; }
exit $status
