# Shared by keldo-printer-app's end-to-end tests, sourced after the caller has set app (the
# program) and sink (the loopback listener): the namespaces the test runs in, a server started and
# stopped with bounded polls, listeners, and IPP requests sent with ipptool.
command -v ipptool >/dev/null || { echo "ipptool is not installed (Debian: cups-ipp-utils)"; exit 77; }
if [ "${KELDO_APP_TEST_INSIDE:-}" != 1 ]; then
  # A user namespace that owns a network namespace with only loopback, then a second user
  # namespace in which the test is an ordinary user (uid 1234), as the server runs in service.
  # KELDO_APP_TEST_NET, when the caller sets it, runs in the network namespace first.
  export KELDO_APP_TEST_INSIDE=1
  unshare -rn true 2>/dev/null || { echo "user and network namespaces are not available"; exit 77; }
  exec unshare -rn sh -c 'ip link set lo up && eval "${KELDO_APP_TEST_NET:-true}" && exec unshare -U --map-user=1234 --map-group=1234 -- "$0" "$@"' \
    "$0" "$@"
fi

work=$(mktemp -d)
export HOME=$work TMPDIR=$work XDG_CONFIG_HOME=$work
unset KELDO_PRN KELDO_PORT KELDO_ESCP KELDO_CHECK KELDO_CODE39 KELDO_DATA_ENCODING
port=8631
server_pid= sink_pids=()
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  for pid in "${sink_pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "printer_app_test: $*" >&2; status=1; }

# Polls a command every tenth of a second, for at most the given seconds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

start_server() {
  "$app" server -o server-port=$port -o log-file="$work/server.log" -o log-level=info \
    -o spool-directory="$work/spool" "$@" &
  server_pid=$!
  # Its TCP port, not its subcommands: those start a server of their own when none answers.
  wait_for 20 tcp_open || { fail "the server did not start"; exit 1; }
  kill -0 "$server_pid" || { fail "the server ended at its start"; exit 1; }
  wait_for 20 test -S "$work/keldo-printer-app1234.sock" || { fail "no local socket"; exit 1; }
}

# The server's address: loopback unless the caller listens elsewhere.
server_address=${server_address:-127.0.0.1}
tcp_open() { (exec 3<>"/dev/tcp/$server_address/$port") 2>/dev/null; }

stop_server() {
  # SIGTERM, as systemd stops the service: PAPPL 1.3.1's shutdown request is seen only when its
  # main loop next wakes, up to 30 seconds later.
  kill -TERM "$server_pid" 2>/dev/null
  wait_for 20 sh -c "! kill -0 $server_pid 2>/dev/null" ||
    { fail "the server did not end on SIGTERM"; kill -9 "$server_pid"; }
  wait "$server_pid" 2>/dev/null
  server_pid=
  wait_for 20 bash -c '! (exec 3<>"/dev/tcp/$1/$0") 2>/dev/null' "$port" "$server_address" ||
    fail "the port stays open after the shutdown"
}

# start_sink NAME [hold]: a listener whose jobs land in $work/NAME/; its port in $work/NAME.port.
start_sink() {
  mkdir -p "$work/$1"
  "$sink" "$work/$1.port" "$work/$1" ${2:-} &
  sink_pids+=($!)
  wait_for 10 test -s "$work/$1.port" || { fail "the listener $1 did not start"; exit 1; }
}

# ipp_request FILE ATTRIBUTE-LINES...: sends the request of a .test file made here; prints -tv.
ipp_test() {
  local name=$1 operation=$2 printer=$3
  shift 3
  {
    echo "{ NAME \"$name\" OPERATION $operation"
    echo "  GROUP operation-attributes-tag"
    echo "  ATTR charset attributes-charset utf-8"
    echo "  ATTR language attributes-natural-language en"
    echo "  ATTR uri printer-uri \$uri"
    echo "  ATTR name requesting-user-name tester"
    printf '  %s\n' "$@"
    echo "  STATUS successful-ok }"
  } >"$work/request.test"
  ipptool -tv "${ipp_base:-ipp://localhost:$port}/ipp/print/$printer" "$work/request.test"
}

# submit PRINTER FILE FORMAT [JOB-ATTRIBUTE-LINES...]: prints the new job's id.
submit() {
  local printer=$1 file=$2 format=$3
  shift 3
  local extra=()
  [ $# -gt 0 ] && extra=("GROUP job-attributes-tag" "$@")
  ipp_test Print-Job Print-Job "$printer" "ATTR mimeMediaType document-format $format" \
    "${extra[@]}" "FILE $file" >"$work/submit.out" 2>&1
  sed -n 's/^ *job-id (integer) = \([0-9]*\)$/\1/p' "$work/submit.out" | head -n1
}

job_attribute() {  # job_attribute PRINTER JOB NAME: the attribute's value
  ipp_test Get-Job-Attributes Get-Job-Attributes "$1" "ATTR integer job-id $2" \
    "ATTR keyword requested-attributes job-state,job-state-message" 2>/dev/null |
    sed -n "s/^ *$3 ([a-zA-Z]*) = //p" | head -n1
}

job_ended() {  # job_ended PRINTER JOB
  case $(job_attribute "$1" "$2" job-state) in completed | aborted | canceled) return 0 ;; esac
  return 1
}

# wait_job PRINTER JOB: its final state.
wait_job() {
  wait_for 30 job_ended "$1" "$2" || { echo "not ended"; return; }
  job_attribute "$1" "$2" job-state
}
