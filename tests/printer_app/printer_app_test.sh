#!/usr/bin/env bash
# keldo-printer-app end to end, in a network namespace of its own as an unprivileged user: jobs
# sent with ipptool to printers whose devices are loopback listeners. Each printed job's bytes equal
# keldo's with the same settings; other formats are refused with a state message; an error's
# Japanese message is the job's state message and the next job prints; a cancelled job's child ends
# and the job is canceled; the server listens on loopback only unless told; listing devices needs
# no avahi-daemon. Every wait is a bounded poll.
# Usage: printer_app_test.sh APP KELDO PRINTER_SINK RASTER_PAGE EXAMPLES_DIR
set -uo pipefail
app=$1 keldo=$2 sink=$3 raster=$4 examples=$5
. "$(dirname "$0")/app_lib.sh"

start_sink pcpr
start_sink escp
start_sink hold hold
start_server
"$app" add -d pcpr -m keldo-pcpr -v "socket://127.0.0.1:$(cat "$work/pcpr.port")" ||
  fail "adding the PC-PR printer failed"
"$app" add -d escp -m keldo-escp -v "socket://127.0.0.1:$(cat "$work/escp.port")" ||
  fail "adding the ESC/P printer failed"
"$app" add -d hold -m keldo-pcpr -v "socket://127.0.0.1:$(cat "$work/hold.port")" ||
  fail "adding the holding printer failed"
# A printer whose port nobody listens on: the namespace has nothing on port 9.
"$app" add -d closed -m keldo-pcpr -v "socket://127.0.0.1:9" || fail "adding the closed printer failed"

# The loopback only, until told otherwise.
listening=$(ss -Hltn "sport = :$port" | awk '{print $4}' | sort | tr '\n' ' ')
case $listening in
  *0.0.0.0:* | *'[::]:'* | *'*:'* | '') fail "the server listens on: $listening" ;;
esac

# Data: a keldo data file, a list of lines (a comma inside a datum), printer bytes.
printf 'R2\r\n**********\r\n123\r\nABC\r\nXYZ\r\n' >"$work/list.kld"
printf 'H4\r\nN1\r\n**********\r\n7\r\n' >"$work/own.kld"
printf '123\nA,B\n\nC D \n' >"$work/list.txt"
printf '**********\n"123"\n"A,B"\n"C D "\n' >"$work/list-as-data.txt"
printf '\x1b@raw bytes \x00\xff\r\n' >"$work/raw.bin"
printf '\xa5\xad\xa5\xeb\xa5\xc9 1\n' >"$work/euc.txt"              # キルド 1 in EUC-JP...
printf '**********\n"\x83\x4c\x83\x8b\x83\x68 1"\n' >"$work/euc-as-data.txt"  # ...and in CP932
printf 'N-1\r\n**********\r\n123\r\n' >"$work/bad.kld"

# printer|file|format|job attributes (; apart)|keldo's switches|keldo's settings|data for keldo
cases=(
  "pcpr|list.kld|application/vnd.keldo-data||E0||list.kld"
  "pcpr|list.kld|application/vnd.keldo-data|ATTR integer keldo-bar-height 2;ATTR integer keldo-narrow-width 3;ATTR integer keldo-margin 0|E0 H2 N3 K0||list.kld"
  "pcpr|own.kld|application/vnd.keldo-data|ATTR integer keldo-bar-height 2;ATTR integer keldo-narrow-width 3|E0||own.kld"
  "pcpr|list.kld|application/vnd.keldo-data|ATTR keyword keldo-check-character mod43;ATTR keyword keldo-full-ascii on|E0|KELDO_CHECK=mod43 KELDO_CODE39=full-ascii|list.kld"
  "pcpr|list.kld|application/vnd.keldo-data|ATTR integer copies 2|E0||list.kld list.kld"
  "escp|list.kld|application/vnd.keldo-data||E1||list.kld"
  "escp|list.kld|application/vnd.keldo-data|ATTR keyword keldo-escp-setup western;ATTR integer keldo-show-digits 0|E1 S0|KELDO_ESCP=western|list.kld"
  "pcpr|list.txt|text/plain||E0|KELDO_DATA_ENCODING=UTF-8|list-as-data.txt"
  "pcpr|euc.txt|text/plain|ATTR charset document-charset euc-jp|E0||euc-as-data.txt"
  "pcpr|list.kld|application/octet-stream||E0||list.kld"
  "pcpr|list.kld|text/plain||E0||list.kld"
  "pcpr|list.txt|application/octet-stream||E0|KELDO_DATA_ENCODING=UTF-8|list-as-data.txt"
  "pcpr|raw.bin|application/vnd.cups-raw||||raw.bin"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r printer file format attributes switches settings expected <<<"$entry"
  IFS=';' read -r -a lines <<<"$attributes"
  before=$(ls "$work/$printer" | grep -c '\.done$')
  job=$(submit "$printer" "$work/$file" "$format" "${lines[@]}")
  [ -n "$job" ] || { fail "$entry: not accepted: $(cat "$work/submit.out")"; continue; }
  state=$(wait_job "$printer" "$job")
  [ "$state" = completed ] || {
    fail "$entry: job $job $state: $(job_attribute "$printer" "$job" job-state-message)"
    continue
  }
  done_file="$work/$printer/$((before + 1)).done"
  wait_for 10 test -e "$done_file" || { fail "$entry: no bytes arrived"; continue; }
  : >"$work/expected.prn"
  for data in $expected; do
    if [ "$format" = application/vnd.cups-raw ]; then
      cat "$work/$data" >>"$work/expected.prn"
    else
      # shellcheck disable=SC2086
      (cd "$work" && env KELDO_PRN="$work/keldo.prn" $settings "$keldo" "F$data" $switches \
        >/dev/null 2>&1) || fail "$entry: keldo failed"
      cat "$work/keldo.prn" >>"$work/expected.prn"
    fi
  done
  cmp "$work/expected.prn" "$work/$printer/$((before + 1)).prn" ||
    fail "$entry: the printer's bytes differ from keldo's ($switches $settings)"
done

# Formats keldo does not print: refused at the start of their job, with what to send instead.
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >"$work/picture.png"
cp "$examples/labels.png" "$work/labels.png"  # pixels of 160x180 dpi, which PAPPL loops on
printf '\xff\xd8\xff\xe0\0\x10JFIF' >"$work/picture.jpg"
printf '\x01\x02\x03\x1b\x00binary' >"$work/binary.bin"
"$raster" >"$work/page.pwg" || fail "no PWG raster page"
# file|format|what the state message must hold
refused=(
  "labels.png|image/png|not PNG pictures"
  "labels.png|application/octet-stream|not PNG pictures"
  "picture.jpg|image/jpeg|not JPEG pictures"
  "binary.bin|application/octet-stream|neither a keldo data file nor a list"
  "page.pwg|image/pwg-raster|not raster pictures"
)
for entry in "${refused[@]}"; do
  IFS='|' read -r file format says <<<"$entry"
  job=$(submit pcpr "$work/$file" "$format")
  [ -n "$job" ] || { fail "$entry: no job: $(cat "$work/submit.out")"; continue; }
  state=$(wait_job pcpr "$job")
  message=$(job_attribute pcpr "$job" job-state-message)
  [ "$state" = aborted ] || fail "$entry: job $state"
  [[ $message == *"$says"* && $message == *application/vnd.keldo-data* ]] ||
    fail "$entry: the state message is: $message"
done

# PDF, which PAPPL 1.3.1 accepts although it is not among the formats offered, ends aborted
# without reaching the printer (PAPPL has no filter for it: a filter would offer it).
printf '%%PDF-1.4\n%%%%EOF\n' >"$work/page.pdf"
before=$(ls "$work/pcpr" | grep -c '\.prn$')
job=$(submit pcpr "$work/page.pdf" application/pdf)
[ -z "$job" ] || [ "$(wait_job pcpr "$job")" = aborted ] || fail "the PDF job did not end aborted"
[ "$(ls "$work/pcpr" | grep -c '\.prn$')" = "$before" ] || fail "the PDF job reached the printer"
ipp_test Get-Printer-Attributes Get-Printer-Attributes pcpr \
  "ATTR keyword requested-attributes document-format-supported,document-format-preferred" \
  >"$work/formats.out" 2>&1
grep -q 'application/pdf' "$work/formats.out" && fail "PDF is offered: $(cat "$work/formats.out")"

# An error: keldo's Japanese message is the job's state message; the next job prints.
job=$(submit pcpr "$work/bad.kld" application/vnd.keldo-data)
state=$(wait_job pcpr "$job")
message=$(job_attribute pcpr "$job" job-state-message)
[ "$state" = aborted ] || fail "the job of bad data ended $state"
[ "$message" = "引数が許される範囲ではありません(ERR=5)" ] || fail "bad data's state message: $message"
job=$(submit closed "$work/list.kld" application/vnd.keldo-data)
state=$(wait_job closed "$job")
message=$(job_attribute closed "$job" job-state-message)
[ "$state" = aborted ] || fail "the job to a closed port ended $state"
[ "$message" = "デバイスから応答がありません(ERR=24)" ] || fail "a closed port's state message: $message"
grep -q 'socket://127.0.0.1:9' "$work/server.log" || fail "the job's log does not name the printer"
before=$(ls "$work/pcpr" | grep -c '\.done$')
job=$(submit pcpr "$work/list.kld" application/vnd.keldo-data)
[ "$(wait_job pcpr "$job")" = completed ] || fail "the job after the errors did not print"

# Cancel: the printer takes nothing, so the child waits on it; cancelling ends it as a confirmed
# abort and the job is canceled.
awk 'BEGIN { print "**********"; for (i = 0; i < 20000; i++) print "CANCEL" i }' >"$work/long.kld"
job=$(submit hold "$work/long.kld" application/vnd.keldo-data)
wait_for 20 test -e "$work/hold/1.held" || fail "the job to the holding printer never connected"
# The job's child: its arguments name this test's spool (other tests may run beside it).
children() { ps -eo args | grep -c -- "^/proc/self/exe --run-job .* $work/spool/" || true; }
has_children() { [ "$(children)" -gt 0 ]; }
no_children() { [ "$(children)" = 0 ]; }
wait_for 20 has_children ||
  fail "no child process for the held job"
"$app" cancel -d hold -j "$job" || fail "cancel failed"
[ "$(wait_job hold "$job")" = canceled ] || fail "the cancelled job is $(job_attribute hold "$job" job-state)"
wait_for 20 no_children ||
  fail "the cancelled job's child is still running"

# Every page of the web interface has its footer (PAPPL 1.3.1 crashes on a page without one).
page=$( (exec 3<>"/dev/tcp/127.0.0.1/$port" && printf 'GET / HTTP/1.0\r\nHost: localhost\r\n\r\n' >&3 &&
  head -n1 <&3) 2>&1)
[[ $page == *" 200 "* ]] || fail "the web page's answer: $page"

# Listing devices: only keldo's own schemes, so no avahi-daemon is needed (PAPPL's DNS-SD browsing
# aborts the process without one).
"$app" devices >"$work/devices.out" 2>&1 || fail "devices failed: $(cat "$work/devices.out")"
# The add-printer page lists devices too, and lives.
added=$(curl -s -o "$work/addprinter.html" -w "%{http_code}" "http://127.0.0.1:$port/addprinter")
[ "$added" = 200 ] || fail "the add-printer page's answer: $added"
kill -0 "$server_pid" 2>/dev/null || fail "the server ended at the add-printer page"
grep -q "$work/addprinter.html" -e "<option value=\"socket\">" ||
  fail "the add-printer page offers no network printer"

stop_server
# Every address only when told.
# (beyond loopback it needs its password file: users for the pages that change something)
printf 'admin:%s\n' "$(openssl passwd -6 -stdin <<<"a password")" >"$work/passwd"
start_server -o listen-hostname='*' -o password-file="$work/passwd"
listening=$(ss -Hltn "sport = :$port" | awk '{print $4}' | tr '\n' ' ')
[[ $listening == *0.0.0.0:$port* || $listening == *'[::]':$port* || $listening == *'*':$port* ]] ||
  fail "listen-hostname=* listens on: $listening"
stop_server
# A log file that cannot be written stops the start: PAPPL would log to standard error, and close
# standard error at its first log rotation.
if "$app" server -o server-port=$port -o log-file="$work/no/such/dir/log" \
  -o spool-directory="$work/spool" >"$work/start.out" 2>&1; then
  fail "the server started with a log file it cannot write"
fi
grep -q 'log-file .*no/such/dir/log: No such file or directory' "$work/start.out" ||
  fail "a log file that cannot be written: $(cat "$work/start.out")"
[ $status = 0 ] && echo "printer_app_test: all jobs as expected"
exit $status
