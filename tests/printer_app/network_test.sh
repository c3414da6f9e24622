#!/usr/bin/env bash
# keldo-printer-app on a network, in a network namespace of its own (a veth pair whose both ends
# are inside it) as an unprivileged user: it starts beyond loopback only with a password file it
# can read, then answers on that address alone; plain HTTP to a page that changes something is sent
# to HTTPS; over HTTPS such a page wants a user of the password file (401 without one or with a
# wrong password) and takes a change with one; printing needs no user, cancelling does; the pages
# show the options' labels in the browser's language.
# Usage: network_test.sh APP KELDO PRINTER_SINK
set -uo pipefail
app=$1 keldo=$2 sink=$3
address=10.99.0.1
export KELDO_APP_TEST_NET="ip link add kv0 type veth peer name kv1 && ip addr add $address/24 dev kv0 \
  && ip link set kv0 up && ip link set kv1 up"
server_address=$address
. "$(dirname "$0")/app_lib.sh"
for tool in curl openssl; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done
fail() { echo "network_test: $*" >&2; status=1; }

user=keeper
password="pw $(openssl rand -hex 8)"
printf '# who may change settings\n%s:%s\n' "$user" "$(openssl passwd -6 -stdin <<<"$password")" \
  >"$work/passwd"
printf 'broken line\n' >"$work/bad"
: >"$work/empty"
cp "$work/passwd" "$work/unreadable" && chmod 000 "$work/unreadable"

# Starts that cannot keep the network safe are refused, each with its reason.
# password-file option|its reason on standard error
refusals=(
  "|listening on $address needs -o password-file=FILE"
  "-o password-file=$work/none|password-file $work/none: No such file or directory"
  "-o password-file=$work/bad|password-file $work/bad: line 1: not NAME:HASH"
  "-o password-file=$work/empty|password-file $work/empty holds no user"
  "-o password-file=$work/unreadable|password-file $work/unreadable: Permission denied"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r option reason <<<"$entry"
  # shellcheck disable=SC2086
  timeout 20 "$app" server -o server-port=$port -o listen-hostname=$address $option \
    -o spool-directory="$work/spool" -o log-file="$work/refused.log" >"$work/start.out" 2>&1
  rc=$?
  [ $rc = 1 ] || fail "$entry: the start ended with $rc"
  grep -qF "keldo-printer-app: $reason" "$work/start.out" || fail "$entry: $(cat "$work/start.out")"
done

start_sink labels
start_server -o listen-hostname=$address -o password-file="$work/passwd"
listening=$(ss -Hltn "sport = :$port" | awk '{print $4}' | tr '\n' ' ')
[ "$listening" = "$address:$port " ] || fail "the server listens on: $listening"
# The local socket is the administrator's own way in, as on loopback.
"$app" add -d labels -m keldo-pcpr -v "socket://127.0.0.1:$(cat "$work/labels.port")" ||
  fail "adding a printer through the local socket failed"

base=$address:$port
page=/labels/printing
# curl_code ARGS...: the HTTP status of a request (the body in $work/body, headers in $work/head).
curl_code() {
  curl -s -k -o "$work/body" -D "$work/head" -w '%{http_code}' --max-time 20 "$@"
}

# Plain HTTP: a page that changes something is moved to HTTPS, a form posted to it is refused.
code=$(curl_code "http://$base$page")
[ "$code" = 301 ] || fail "plain GET $page: $code"
grep -qi "^location: https://$base$page" "$work/head" ||
  fail "plain GET $page is sent to: $(grep -i '^location' "$work/head")"
code=$(curl_code --data 'keldo-bar-height=7' "http://$base$page")
[ "$code" = 426 ] || fail "plain POST $page: $code"

# HTTPS: without a user, or with a wrong password, 401 and a Basic challenge; with one, the page.
# credentials|method (get or post)|status
answers=(
  "|get|401"
  "|post|401"
  "$user:wrong|get|401"
  "$user:$password |get|401"
  "nobody:$password|post|401"
  "$user:$password|get|200"
)
for entry in "${answers[@]}"; do
  IFS='|' read -r credentials method expected <<<"$entry"
  args=()
  [ -n "$credentials" ] && args+=(-u "$credentials")
  [ "$method" = post ] && args+=(--data 'keldo-bar-height=7')
  code=$(curl_code "${args[@]}" "https://$base$page")
  [ "$code" = "$expected" ] || fail "$entry: $code"
  if [ "$expected" = 401 ]; then
    grep -qi '^www-authenticate: basic' "$work/head" || fail "$entry: no Basic challenge"
  fi
done

# A change with the user's credentials and the page's session token is kept.
jar=$work/cookies
code=$(curl_code -u "$user:$password" -c "$jar" -b "$jar" "https://$base$page")
session=$(sed -n 's/.*name="session" value="\([^"]*\)".*/\1/p' "$work/body" | head -n1)
[ -n "$session" ] || fail "no session token on $page"
code=$(curl_code -u "$user:$password" -c "$jar" -b "$jar" \
  --data "session=$session&keldo-bar-height=7" "https://$base$page")
[ "$code" = 200 ] || fail "the change: $code"
curl_code -u "$user:$password" -b "$jar" "https://$base$page" >/dev/null
grep -q 'name="keldo-bar-height" min="1" max="99" value="7"' "$work/body" ||
  fail "the bar height was not changed: $(grep -o 'name="keldo-bar-height"[^>]*' "$work/body")"

# The labels of the options in the browser's language: the server's own strings for it.
for language in en ja; do
  curl_code "https://$base/$language.strings" >/dev/null
  cp "$work/body" "$work/$language.strings"
  code=$(curl_code -u "$user:$password" -H "Accept-Language: $language" "https://$base$page")
  [ "$code" = 200 ] || fail "$language: the page's status is $code"
  names=$(grep -o '<select name="keldo-[a-z-]*"\|<input type="number" name="keldo-[a-z-]*"' \
    "$work/body" | sed 's/.*name="//; s/"$//')
  [ -n "$names" ] || fail "$language: no keldo options on the page"
  for name in $names; do
    label=$(sed -n "s/^\"$name\" = \"\(.*\)\";\$/\1/p" "$work/$language.strings")
    [ -n "$label" ] || { fail "$language: no label for $name in $language.strings"; continue; }
    grep -qF "<th>$label:</th>" "$work/body" || fail "$language: $name is not labelled $label"
  done
  grep -q "<th>keldo-" "$work/body" && fail "$language: a raw attribute name as a label"
  # The media page names the printer's media source by its label.
  curl_code -u "$user:$password" -H "Accept-Language: $language" "https://$base/labels/media" \
    >/dev/null
  sources=$(sed -n 's/^"media-source\.[^"]*" = "\(.*\)";$/\1/p' "$work/$language.strings")
  [ -n "$sources" ] || fail "$language: no media source in $language.strings"
  while IFS= read -r label; do
    grep -qF "<th>$label " "$work/body" || fail "$language: the media source is not labelled $label"
  done <<<"$sources"
done
# The Japanese page is another text, not the English one again.
cmp -s "$work/en.strings" "$work/ja.strings" && fail "the Japanese strings are the English ones"
grep -q '[^ -~]' "$work/ja.strings" || fail "the Japanese strings hold no Japanese"

# Printing needs no user (over TLS), and prints what keldo prints with the printer's defaults.
ipp_base=ipps://$base
printf '**********\r\n123\r\nABC\r\n' >"$work/list.kld"
job=$(submit labels "$work/list.kld" application/vnd.keldo-data)
[ -n "$job" ] || fail "printing without a user was refused: $(cat "$work/submit.out")"
if [ -n "$job" ]; then
  [ "$(wait_job labels "$job")" = completed ] || fail "the job is $(job_attribute labels "$job" job-state)"
  wait_for 10 test -e "$work/labels/1.done" || fail "no bytes arrived"
  (cd "$work" && KELDO_PRN="$work/keldo.prn" "$keldo" Flist.kld E0 H7 >/dev/null 2>&1) ||
    fail "keldo failed"
  cmp "$work/keldo.prn" "$work/labels/1.prn" || fail "the printed bytes differ from keldo's"
fi
# Cancelling wants a user: ipptool, given none and no terminal to ask on, has none to give.
if [ -n "$job" ]; then
  export work port ipp_base
  export -f ipp_test
  timeout 20 setsid bash -c 'ipp_test Cancel-Job Cancel-Job labels "ATTR integer job-id $0"' "$job" \
    </dev/null >"$work/cancel.out" 2>&1 &&
    fail "a job was cancelled without a user: $(cat "$work/cancel.out")"
  grep -q 'Unauthorized\|not-authorized\|401' "$work/cancel.out" ||
    fail "cancelling without a user: $(cat "$work/cancel.out")"
fi
stop_server
[ $status = 0 ] && echo "network_test: the network takes TLS and a user for every change"
exit $status
