#!/usr/bin/env bash
# keldo-printer-app's formats, media and restart, end to end in a network namespace of its own as
# an unprivileged user: CSV documents print as keldo prints them with the same CSV settings; a
# label medium or a fanfold form prints as keldo with the label pitch or form length it stands
# for, the default medium as keldo without either; PDF, PostScript and other formats end aborted
# with a state message that says what to send, and never reach the printer; a job that was
# printing when the server was killed ends with a message after the restart, and the printer then
# prints. Every wait is a bounded poll.
# Usage: formats_test.sh APP KELDO PRINTER_SINK
set -uo pipefail
app=$1 keldo=$2 sink=$3
. "$(dirname "$0")/app_lib.sh"
fail() { echo "formats_test: $*" >&2; status=1; }

start_sink pcpr
start_sink escp
start_sink stuck hold-first
start_sink dflt
start_server
# Each printer on a listener of its own: name|driver.
for printer in pcpr\|keldo-pcpr escp\|keldo-escp stuck\|keldo-pcpr dflt\|keldo-escp; do
  IFS='|' read -r name driver <<<"$printer"
  "$app" add -d "$name" -m "$driver" -v "socket://127.0.0.1:$(cat "$work/$name.port")" ||
    fail "adding the printer $name failed"
done

# A table with a header row, a count column and a quoted comma; the same in EUC-JP; a data file of
# rows enough for the label settings to move them.
printf 'code,n,name\r\n123,2,"A,B"\r\nABC,1,x\r\n' >"$work/table.csv"
printf 'code,n\n\xa5\xad 1,3\n' >"$work/euc.csv"  # キ 1 in EUC-JP
printf 'R1\r\n**********\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n' >"$work/rows.kld"

# Prints the bytes keldo gives for a data file with switches and settings (NAME=VALUE ...).
keldo_bytes() {
  local data=$1 switches=$2 settings=$3
  # shellcheck disable=SC2086
  (cd "$work" && env KELDO_PRN="$work/keldo.prn" $settings "$keldo" "F$data" $switches \
    >/dev/null 2>&1) || fail "keldo failed for $data ($switches $settings)"
  cat "$work/keldo.prn"
}

# Submits a job, waits for it to print, and compares what the printer got with keldo's bytes.
# print_case ENTRY PRINTER FILE FORMAT ATTRIBUTES SWITCHES SETTINGS
print_case() {
  local entry=$1 printer=$2 file=$3 format=$4 attributes=$5 switches=$6 settings=$7
  local lines=() before job state
  IFS=';' read -r -a lines <<<"$attributes"
  # A held connection takes a number too.
  before=$(ls "$work/$printer" | grep -Ec '\.(done|held)$')
  job=$(submit "$printer" "$work/$file" "$format" "${lines[@]}")
  [ -n "$job" ] || { fail "$entry: not accepted: $(cat "$work/submit.out")"; return 1; }
  state=$(wait_job "$printer" "$job")
  [ "$state" = completed ] || {
    fail "$entry: job $job $state: $(job_attribute "$printer" "$job" job-state-message)"
    return 1
  }
  wait_for 10 test -e "$work/$printer/$((before + 1)).done" || { fail "$entry: no bytes arrived"; return 1; }
  keldo_bytes "$file" "$switches" "$settings" >"$work/expected.prn"
  cmp "$work/expected.prn" "$work/$printer/$((before + 1)).prn" ||
    fail "$entry: the printer's bytes differ from keldo's ($switches $settings)"
  cp "$work/$printer/$((before + 1)).prn" "$work/last.prn"
}

# CSV documents: printer|file|job attributes (; apart)|keldo's switches|keldo's settings
csv_cases=(
  "pcpr|table.csv|ATTR text keldo-csv-column 1;ATTR keyword keldo-csv-header on|E0|KELDO_CSV_COLUMN=1 KELDO_CSV_HEADER=1 KELDO_DATA_ENCODING=UTF-8"
  "pcpr|table.csv|ATTR text keldo-csv-column name;ATTR text keldo-csv-count n|E0|KELDO_CSV_COLUMN=name KELDO_CSV_COUNT=n KELDO_DATA_ENCODING=UTF-8"
  "escp|table.csv|ATTR text keldo-csv-column 3;ATTR text keldo-csv-count 2;ATTR integer keldo-bar-height 2|E1 H2|KELDO_CSV_COLUMN=3 KELDO_CSV_COUNT=2 KELDO_DATA_ENCODING=UTF-8"
  "pcpr|euc.csv|ATTR charset document-charset euc-jp;ATTR text keldo-csv-column code;ATTR text keldo-csv-count n|E0|KELDO_CSV_COLUMN=code KELDO_CSV_COUNT=n KELDO_DATA_ENCODING=EUC-JP"
  # The CSV options are for CSV documents: a data file is read as one, whatever they say.
  "pcpr|rows.kld|ATTR text keldo-csv-column 2;ATTR keyword keldo-csv-header on|E0|"
)
for entry in "${csv_cases[@]}"; do
  IFS='|' read -r printer file attributes switches settings <<<"$entry"
  format=text/csv
  [[ $file == *.kld ]] && format=application/vnd.keldo-data
  print_case "$entry" "$printer" "$file" "$format" "$attributes" "$switches" "$settings"
done

# The printer's defaults hold for a job that gives none of its own (PAPPL 1.3.1 itself gives a
# job only the job's own values); the job's own still win.
ipp_test Set-Printer-Attributes Set-Printer-Attributes dflt "GROUP printer-attributes-tag" \
  "ATTR text keldo-csv-column-default code" "ATTR keyword keldo-csv-header-default on" \
  "ATTR integer keldo-bar-height-default 5" "ATTR keyword keldo-escp-setup-default western" \
  >"$work/set.out" 2>&1 || fail "setting the printer's defaults failed: $(cat "$work/set.out")"
print_case "the printer's CSV defaults" dflt table.csv text/csv "" "E1 H5" \
  "KELDO_ESCP=western KELDO_CSV_COLUMN=code KELDO_CSV_HEADER=1 KELDO_DATA_ENCODING=UTF-8"
print_case "the printer's defaults and the job's own" dflt rows.kld application/vnd.keldo-data \
  "ATTR integer keldo-bar-height 2" "E1 H2" "KELDO_ESCP=western"

# A CSV document without its column is refused, saying what it needs; the next job prints.
job=$(submit pcpr "$work/table.csv" text/csv)
[ "$(wait_job pcpr "$job")" = aborted ] || fail "the CSV job without a column did not end aborted"
message=$(job_attribute pcpr "$job" job-state-message)
[[ $message == *"needs the column of its data: keldo-csv-column="* ]] ||
  fail "a CSV job without a column: $message"

# Media: a label medium gives its label pitch, a fanfold form its length, a custom size by its
# exact length (a label when its type says so), the default medium neither.
default_bytes=$(keldo_bytes rows.kld E0 "" | od -An -tx1 | tr -d ' \n')
custom_label='ATTR collection media-col { MEMBER collection media-size { MEMBER integer x-dimension 10160 MEMBER integer y-dimension 3000 } MEMBER keyword media-type labels }'
custom_form='ATTR collection media-col { MEMBER collection media-size { MEMBER integer x-dimension 37782 MEMBER integer y-dimension 6350 } MEMBER keyword media-type continuous }'
# printer|job attributes|keldo's settings (NAME=VALUE, as a user gives them)
media_cases=(
  "pcpr|ATTR keyword media oe_continuous-label_4x1.5in|KELDO_ROW_PITCH=1.5"
  "escp|ATTR keyword media oe_continuous-label_4x1.4375in|KELDO_ROW_PITCH=1-7/16"
  "escp|ATTR keyword media oe_continuous-label_4x1in|KELDO_ROW_PITCH=1"
  "pcpr|ATTR keyword media na_fanfold-eur_8.5x12in|KELDO_PAGE_LENGTH=12"
  "escp|$custom_label|KELDO_ROW_PITCH=150/127"
  "escp|$custom_form|KELDO_PAGE_LENGTH=2.5"
  "pcpr|ATTR keyword media na_fanfold-us_11x14.875in|"
)
for entry in "${media_cases[@]}"; do
  IFS='|' read -r printer attributes settings <<<"$entry"
  switches=E0
  [ "$printer" = escp ] && switches=E1
  print_case "$entry" "$printer" rows.kld application/vnd.keldo-data "$attributes" "$switches" \
    "$settings" || continue
  # The medium must matter: a label setting that moves no row would show nothing.
  if [ -n "$settings" ] && [ "$printer" = pcpr ]; then
    [ "$(od -An -tx1 <"$work/last.prn" | tr -d ' \n')" != "$default_bytes" ] ||
      fail "$entry: the medium did not change the bytes"
  fi
done

# The printer's media page names the label media in words.
page=$( (exec 3<>"/dev/tcp/127.0.0.1/$port" &&
  printf 'GET /pcpr/media HTTP/1.0\r\nHost: localhost\r\n\r\n' >&3 && cat <&3) 2>&1)
[[ $page == *"Continuous labels, 1 7/16 in pitch"* ]] ||
  fail "the media page does not name the label media: $(printf '%s' "$page" | head -c 300)"

# Formats keldo does not print: aborted with a message that says what to send, and nothing at the
# printer. The message comes from the server's main loop, within a second of the job's end.
printf '%%PDF-1.4\n%%%%EOF\n' >"$work/page.pdf"
printf '%%!PS-Adobe-3.0\nshowpage\n' >"$work/page.ps"
printf 'GIF89a\x01\x00\x01\x00' >"$work/picture.gif"
# PAPPL says "Job aborted." of a job without a message of its own.
has_message() { [[ $(job_attribute pcpr "$1" job-state-message) == "keldo prints"* ]]; }
# file|format|what the state message must hold
refused=(
  "page.pdf|application/pdf|not PDF documents"
  "page.pdf|application/octet-stream|not PDF documents"
  "page.ps|application/postscript|not PostScript documents"
  "picture.gif|image/gif|not image/gif documents"
)
for entry in "${refused[@]}"; do
  IFS='|' read -r file format says <<<"$entry"
  before=$(ls "$work/pcpr" | grep -c '\.prn$')
  job=$(submit pcpr "$work/$file" "$format")
  [ -n "$job" ] || { fail "$entry: no job: $(cat "$work/submit.out")"; continue; }
  [ "$(wait_job pcpr "$job")" = aborted ] || fail "$entry: the job did not end aborted"
  wait_for 10 has_message "$job" || fail "$entry: no state message"
  message=$(job_attribute pcpr "$job" job-state-message)
  [[ $message == *"$says"* && $message == *application/vnd.keldo-data* ]] ||
    fail "$entry: the state message is: $message"
  [ "$(ls "$work/pcpr" | grep -c '\.prn$')" = "$before" ] || fail "$entry: the job reached the printer"
done
ipp_test Get-Printer-Attributes Get-Printer-Attributes pcpr \
  "ATTR keyword requested-attributes document-format-supported,document-format-preferred" \
  >"$work/formats.out" 2>&1
grep -q 'text/csv' "$work/formats.out" || fail "CSV is not offered: $(cat "$work/formats.out")"
grep -Eq 'application/pdf|application/postscript' "$work/formats.out" &&
  fail "PDF or PostScript is offered: $(cat "$work/formats.out")"

# A restart with a job left printing: the printer holds the job's first connection, the server is
# killed while the job's child writes to it, and the same spool and state are started again.
awk 'BEGIN { print "**********"; for (i = 0; i < 20000; i++) print "HELD" i }' >"$work/long.kld"
stuck_job=$(submit stuck "$work/long.kld" application/vnd.keldo-data)
wait_for 20 test -e "$work/stuck/1.held" || fail "the job to the holding printer never connected"
# PAPPL saves its state when a job is made or ends: another job's end saves the held one as printing.
print_case "a job beside the held one" pcpr rows.kld application/vnd.keldo-data "" E0 ""
state_file="$work/keldo-printer-app.state"
saved_printing() { grep -Eq "^Job .* id=\"$stuck_job\" .*state=\"5\"" "$state_file"; }
wait_for 20 saved_printing || fail "the held job was not saved as printing: $(cat "$state_file")"
kill -9 "$server_pid"
wait "$server_pid" 2>/dev/null
server_pid=
# The held job's child outlives the server: this test's own, found by its spool in its arguments.
for pid in $(ps -eo pid=,args= | awk -v spool="$work/spool/" 'index($0, "--run-job") && index($0, spool) { print $1 }'); do
  kill "$pid" 2>/dev/null
done
start_server
[ "$(job_attribute stuck "$stuck_job" job-state)" = aborted ] ||
  fail "after the restart the held job is $(job_attribute stuck "$stuck_job" job-state)"
has_stuck_message() {
  [[ $(job_attribute stuck "$stuck_job" job-state-message) == "the server ended"* ]]
}
wait_for 10 has_stuck_message || fail "the held job has no state message after the restart"
message=$(job_attribute stuck "$stuck_job" job-state-message)
[[ $message == *"the server ended while this job was printing"* ]] ||
  fail "the held job's state message after the restart: $message"
# The same printer prints again: its next connection is read.
print_case "the held printer's next job" stuck rows.kld application/vnd.keldo-data "" E0 ""
print_case "a job after the restart" pcpr rows.kld application/vnd.keldo-data "" E0 ""
stop_server
[ $status = 0 ] && echo "formats_test: all jobs as expected"
exit $status
