#!/usr/bin/env bash
# keldo-printer-app as the printer of a CUPS client, in a network namespace of its own as an
# unprivileged user: a private cupsd (its own directories, loopback only, run as that user) with a
# raw queue whose device is the app's IPP printer, ipp://127.0.0.1:PORT/ipp/print/NAME. A keldo
# data file printed with `lp` reaches the app's loopback printer byte for byte as keldo prints it
# when the client's CUPS has keldo's MIME type (in its data directory, or in its server root); a
# CUPS without it sends every document as text, so a list of lines prints as its data. Every wait
# is a bounded poll.
# Usage: cups_client_test.sh APP KELDO PRINTER_SINK KELDO_TYPES
set -uo pipefail
app=$1 keldo=$2 sink=$3 keldo_types=$4
for program in cupsd lpadmin lp; do
  command -v "$program" >/dev/null || [ -x "/usr/sbin/$program" ] ||
    { echo "$program is not installed (Debian: cups-daemon, cups-client)"; exit 77; }
done
PATH=$PATH:/usr/sbin
. "$(dirname "$0")/app_lib.sh"

# start_cupsd NAME WHERE: a scheduler of its own in $work/NAME, listening on 127.0.0.1:$cups_port,
# run as this user; its MIME types are the system's, with keldo's in its data directory (data), in
# its server root (server-root) or nowhere (none).
cups_port=8632
cupsd_pid=
start_cupsd() {
  local d=$work/$1 entry
  mkdir -p "$d"/{spool,cache,state,log,tmp,bin,data}
  # Its programs and data: the system's, with no keldo driver that might be installed there.
  for entry in /usr/lib/cups/*; do ln -s "$entry" "$d/bin/"; done
  for entry in /usr/share/cups/*; do [ "${entry##*/}" = mime ] || ln -s "$entry" "$d/data/"; done
  mkdir "$d/data/mime"
  for entry in /usr/share/cups/mime/*; do
    case ${entry##*/} in keldo*) ;; *) ln -s "$entry" "$d/data/mime/" ;; esac
  done
  case $2 in
    data) cp "$keldo_types" "$d/data/mime/" ;;
    server-root) cp "$keldo_types" "$d/" ;;
  esac
  cat >"$d/cups-files.conf" <<EOF
ServerRoot $d
ServerBin $d/bin
DataDir $d/data
RequestRoot $d/spool
CacheDir $d/cache
StateDir $d/state
TempDir $d/tmp
Printcap $d/printcap
ErrorLog $d/log/error_log
AccessLog $d/log/access_log
PageLog $d/log/page_log
SystemGroup root
EOF
  cat >"$d/cupsd.conf" <<EOF
Listen 127.0.0.1:$cups_port
LogLevel debug
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cupsd -f -c "$d/cupsd.conf" -s "$d/cups-files.conf" &
  cupsd_pid=$!
  export CUPS_SERVER=127.0.0.1:$cups_port
  wait_for 20 bash -c '(exec 3<>"/dev/tcp/127.0.0.1/$0") 2>/dev/null' "$cups_port" ||
    { fail "cupsd did not start: $(tail -n 5 "$d/log/error_log")"; exit 1; }
}
stop_cupsd() {
  kill "$cupsd_pid"
  wait_for 20 sh -c "! kill -0 $cupsd_pid 2>/dev/null" || kill -9 "$cupsd_pid"
  wait "$cupsd_pid" 2>/dev/null
  cupsd_pid=
}
trap '[ -z "$cupsd_pid" ] || kill "$cupsd_pid" 2>/dev/null; cleanup' EXIT

start_sink labels
start_server
"$app" add -d labels -m keldo-pcpr -v "socket://127.0.0.1:$(cat "$work/labels.port")" ||
  fail "adding the printer failed"
printf 'R2\r\n**********\r\n123\r\nABC\r\nXYZ\r\n' >"$work/list.kld"
printf '123\nA,B\nC D \n' >"$work/list.txt"
printf '**********\n"123"\n"A,B"\n"C D "\n' >"$work/list-as-data.txt"

# Where the client's CUPS has keldo's MIME type (keldo-cups's, or an administrator's copy in the
# server root; none: a data file is then sent as text, and known by its separator)|the document
# lp prints|the data file keldo prints the same from|keldo's settings
clients=(
  "data|list.kld|list.kld|"
  "server-root|list.kld|list.kld|"
  "none|list.txt|list-as-data.txt|KELDO_DATA_ENCODING=UTF-8"
  "none|list.kld|list.kld|"
)
queue_uri=ipp://127.0.0.1:$port/ipp/print/labels
for entry in "${clients[@]}"; do
  IFS='|' read -r types file data settings <<<"$entry"
  start_cupsd "cups-$types" "$types"
  lpadmin -p labels -E -v "$queue_uri" -m raw >"$work/lpadmin.out" 2>&1 ||
    fail "$entry: lpadmin failed: $(cat "$work/lpadmin.out")"
  before=$(ls "$work/labels" | grep -c '\.done$')
  lp -d labels "$work/$file" >"$work/lp.out" 2>&1 || fail "$entry: lp failed: $(cat "$work/lp.out")"
  done_file="$work/labels/$((before + 1)).done"
  if wait_for 30 test -e "$done_file"; then
    # shellcheck disable=SC2086
    (cd "$work" && env KELDO_PRN="$work/keldo.prn" $settings "$keldo" "F$data" E0 >/dev/null 2>&1) ||
      fail "$entry: keldo failed"
    cmp "$work/keldo.prn" "$work/labels/$((before + 1)).prn" ||
      fail "$entry: the printer's bytes differ from keldo's"
  else
    fail "$entry: no bytes reached the printer; cupsd: $(tail -n 5 "$work/cups-$types/log/error_log")"
  fi
  stop_cupsd
done

stop_server
[ $status = 0 ] && echo "cups_client_test: every job as keldo prints it"
exit $status
