#!/usr/bin/env bash
# keldo-printer-app's web pages in a real browser (headless Chromium, driven through its DevTools
# protocol by web_browser.py), in a network namespace of its own as an unprivileged user: PAPPL's
# pages and keldo's load, each with a screenshot kept under ARTEFACTS; the form offers the
# printer's options; a preview shows the page image and the count the decoders read back; a form
# posted with its session token prints the bytes keldo prints for the same data and settings, one
# without it (curl) is refused and prints nothing; a datum and a printer name that are markup are
# shown as text; the page is Japanese for a browser that asks for Japanese; requests past the
# page's limits are refused whole; without keldo-preview the page says so. Every wait is a
# bounded poll.
# Usage: web_pages_test.sh APP KELDO PREVIEW PRINTER_SINK ARTEFACTS
set -uo pipefail
app=$1 keldo=$2 preview=$3 sink=$4 artefacts=$5
here=$(cd "$(dirname "$0")" && pwd)
browser_py=$here/web_browser.py
chromium=$(command -v chromium) || { echo "chromium is not installed (Debian: chromium)"; exit 77; }
/usr/bin/python3 -c 'import websocket' 2>/dev/null ||
  { echo "python3-websocket is not installed (Debian: python3-websocket)"; exit 77; }
mkdir -p "$artefacts"
. "$here/app_lib.sh"
fail() { echo "web_pages_test: $*" >&2; status=1; }

preview_dir=$(dirname "$preview")
server_path=$PATH
start_sink pcpr
PATH=$preview_dir:$server_path start_server
"$app" add -d pcpr -m keldo-pcpr -v "socket://127.0.0.1:$(cat "$work/pcpr.port")" ||
  fail "adding the PC-PR printer failed"
"$app" add -d escp -m keldo-escp -v "socket://127.0.0.1:9" || fail "adding the ESC/P printer failed"
# A printer whose name is markup: shown as its name.
markup_name='<i>x"y</i>'
"$app" add -d "$markup_name" -m keldo-pcpr -v "socket://127.0.0.1:9" ||
  fail "adding the printer named as markup failed"
base=http://localhost:$port

# browse PAGE SHOT [STEPS...]: the page in Chromium, its screenshot to ARTEFACTS/SHOT.png; prints
# the values of the --eval steps, one JSON line each.
browse() {
  local page=$1 shot=$2
  shift 2
  rm -rf "$work/chrome"
  /usr/bin/python3 "$browser_py" "$chromium" "$work/chrome" "$base$page" "$artefacts/$shot.png" \
    "$@" 2>"$work/browser.err" || fail "$page in the browser: $(tail -n3 "$work/browser.err")"
  [ -s "$artefacts/$shot.png" ] || fail "$page: no screenshot"
}
# expect WHAT EXPECTED ACTUAL
expect() { [ "$2" = "$3" ] || fail "$1: expected $2, got $3"; }
# line N of the values
value() { sed -n "$1p" <<<"$2"; }
body_text='document.body.innerText'
# last_job PRINTER: the newest of the printer's jobs in keldo's job list
last_job() {
  curl -s "$base/keldo/jobs" | sed -n "s/.* data-printer=\"$1\" data-job=\"\([0-9]*\)\".*/\1/p" |
    sort -n | tail -n1
}
# job_cell PRINTER JOB CLASS: a script for the text of the job's cell in keldo's job list
job_cell() {
  echo "document.querySelector('tr[data-printer=\"$1\"][data-job=\"$2\"] .$3').textContent"
}
jobs_count() { curl -s "$base/keldo/jobs" | grep -c '<tr id="keldo-job-'; }

# PAPPL's own pages, each with keldo's page in its navigation.
for entry in "/|pappl-home" "/pcpr|pappl-printer"; do
  IFS='|' read -r page shot <<<"$entry"
  got=$(browse "$page" "$shot" --eval \
    '[...document.querySelectorAll(".nav a")].map(a => a.getAttribute("href")).includes("/keldo")')
  expect "$page links to keldo's page" true "$got"
done

# The form: the printer's options with its defaults preselected, the session token.
got=$(browse /keldo keldo-form \
  --eval 'document.querySelector("#form input[name=session]").value.length > 0' \
  --eval 'document.getElementById("keldo-bar-height").value' \
  --eval 'document.getElementById("keldo-bar-height").max' \
  --eval 'document.getElementById("keldo-check-character").value' \
  --eval 'document.getElementById("keldo-escp-setup") === null' \
  --eval 'document.getElementById("keldo-printer").textContent' \
  --eval 'document.querySelectorAll("script").length' \
  --eval 'document.querySelectorAll("#keldo-printers i").length' \
  --eval '[...document.querySelectorAll("#keldo-printers a")].map(a => a.textContent).join(",")' \
  --eval 'document.getElementById("keldo-csv-column").type' \
  --eval 'document.getElementById("keldo-csv-count").value')
expect "the form's session token" true "$(value 1 "$got")"
expect "the CSV column a text field" '"text"' "$(value 10 "$got")"
expect "the CSV count not given" '""' "$(value 11 "$got")"
expect "elements made of a printer's name" 0 "$(value 8 "$got")"
expect "the other printers' names" '"<i>x\"y</i>,escp"' "$(value 9 "$got")"
expect "the bar height's default" '"3"' "$(value 2 "$got")"
expect "the bar height's range" '"99"' "$(value 3 "$got")"
expect "the check character's default" '"none"' "$(value 4 "$got")"
expect "no ESC/P set-up for a PC-PR printer" true "$(value 5 "$got")"
expect "the default printer chosen" '"pcpr"' "$(value 6 "$got")"
scripts_of_page=$(value 7 "$got")
# A printer's own defaults are preselected.
"$app" modify -d escp -o keldo-bar-height-default=5 -o keldo-escp-setup-default=western ||
  fail "changing the ESC/P printer's defaults failed"
got=$(browse "/keldo?printer=escp" keldo-form-escp \
  --eval 'document.getElementById("keldo-escp-setup").value' \
  --eval 'document.getElementById("keldo-bar-height").value' \
  --eval 'document.getElementById("keldo-printer").textContent')
expect "the ESC/P printer's set-up" '"western"' "$(value 1 "$got")"
expect "the ESC/P printer's bar height" '"5"' "$(value 2 "$got")"
expect "the chosen printer" '"escp"' "$(value 3 "$got")"

# A preview of typed data, a datum that is markup among them: the page image, the count read back
# by both decoders, the markup shown as text and never run.
xss='<script>alert(1)</script>'
got=$(browse "/keldo?printer=pcpr" keldo-preview \
  --type keldo-data $'123\nABC\n'"$xss"$'\nXYZ' --click keldo-preview \
  --eval 'document.getElementById("keldo-read-back").textContent' \
  --eval '[...document.querySelectorAll("#keldo-readings li")].map(li => li.textContent).join(",")' \
  --eval '[...document.querySelectorAll("img.keldo-page")].map(i => i.naturalWidth > 0).join(",")' \
  --eval 'document.querySelectorAll("script").length' \
  --eval 'document.getElementById("keldo-data").value.includes("<script>alert(1)</script>")' \
  --eval 'document.getElementById("keldo-warnings").textContent.includes("<script>alert(1)</script>")' \
  --dialogs)
expect "the preview's read-back" '"3 barcodes read back by both decoders."' "$(value 1 "$got")"
expect "the data read back" '"123,ABC,XYZ"' "$(value 2 "$got")"
expect "the page images, each drawn" '"true"' "$(value 3 "$got")"
expect "script elements after the preview" "$scripts_of_page" "$(value 4 "$got")"
expect "the markup datum kept as text in the form" true "$(value 5 "$got")"
expect "the markup datum in keldo's warning, as text" true "$(value 6 "$got")"
expect "dialogs opened" 0 "$(value 7 "$got")"

# An uploaded keldo data file, with the check character: its own parameter line wins.
printf 'R1\r\n**********\r\nA1\r\nB2\r\n' >"$work/upload.kld"
got=$(browse /keldo keldo-preview-upload \
  --upload keldo-file "$work/upload.kld" --type keldo-check-character mod43 --click keldo-preview \
  --eval 'document.getElementById("keldo-read-back").textContent' \
  --eval '[...document.querySelectorAll("#keldo-readings li")].map(li => li.textContent).join(",")')
expect "the upload's read-back" '"2 barcodes read back by both decoders."' "$(value 1 "$got")"
expect "the upload's data read back" '"A1,B2"' "$(value 2 "$got")"

# An error: keldo's Japanese message is shown, and no page.
printf 'N-1\r\n**********\r\n123\r\n' >"$work/bad.kld"
got=$(browse /keldo keldo-preview-error \
  --upload keldo-file "$work/bad.kld" --click keldo-preview \
  --eval 'document.getElementById("keldo-error").textContent' \
  --eval 'document.querySelectorAll("img.keldo-page").length')
expect "the error's message" '"Error: 引数が許される範囲ではありません(ERR=5)"' "$(value 1 "$got")"
expect "pages drawn for an error" 0 "$(value 2 "$got")"

# Print: the job list shows the job, and it ends completed; the printer's bytes are keldo's for
# the same list and settings (a typed list is UTF-8, each line one datum, a comma inside it).
before=$(ls "$work/pcpr" | grep -c '\.done$')
got=$(browse "/keldo?printer=pcpr" keldo-print-sent \
  --type keldo-data $'123\nA,B\nキルド 1' --type keldo-bar-height 2 --type keldo-narrow-width 3 \
  --click keldo-print \
  --eval 'location.pathname' \
  --eval 'document.querySelectorAll("#keldo-jobs tbody tr").length')
expect "the page after Print" '"/keldo/jobs"' "$(value 1 "$got")"
expect "jobs listed after Print" 1 "$(value 2 "$got")"
job=$(last_job pcpr)
[ -n "$job" ] || fail "no job in the job list"
expect "the printed job's state" completed "$(wait_job pcpr "$job")"
wait_for 10 test -e "$work/pcpr/$((before + 1)).done" || fail "the printed job's bytes did not arrive"
printf '**********\n"123"\n"A,B"\n"キルド 1"\n' >"$work/print-as-data.txt"
(cd "$work" && KELDO_PRN="$work/expected.prn" KELDO_DATA_ENCODING=UTF-8 \
  "$keldo" Fprint-as-data.txt E0 H2 N3 S1 K6 R0 >/dev/null 2>&1) || fail "keldo failed"
cmp "$work/expected.prn" "$work/pcpr/$((before + 1)).prn" ||
  fail "the printed bytes differ from keldo's"
got=$(browse /keldo/jobs keldo-jobs \
  --eval "$(job_cell pcpr "$job" keldo-job-state)")
expect "the job list's state" '"completed"' "$(value 1 "$got")"

# A job that fails: its state message, keldo's Japanese message, is in the job list.
got=$(browse "/keldo?printer=escp" keldo-print-fails --type keldo-data 'ABC' --click keldo-print \
  --eval 'location.pathname')
failed=$(last_job escp)
expect "the failing job's state" aborted "$(wait_job escp "$failed")"
got=$(browse /keldo/jobs keldo-jobs-message \
  --eval "$(job_cell escp "$failed" keldo-job-message)" \
  --eval "$(job_cell escp "$failed" keldo-job-state)")
expect "the failed job's message" '"デバイスから応答がありません(ERR=24)"' "$(value 1 "$got")"
expect "the failed job's state shown" '"aborted"' "$(value 2 "$got")"

# Without the session token, or with another, the form is refused and nothing is printed.
jobs_before=$(jobs_count)
for session in "" "-F session=0123456789abcdef"; do
  # shellcheck disable=SC2086
  code=$(curl -s -o "$work/refused.html" -w '%{http_code}' $session -F printer=pcpr -F data=123 \
    -F action=print "$base/keldo")
  expect "a form posted with '$session'" 403 "$code"
  grep -q 'session token is missing or out of date' "$work/refused.html" ||
    fail "the refusal does not say why: $(cat "$work/refused.html")"
done
expect "jobs after the refused forms" "$jobs_before" "$(jobs_count)"

# The page's limits: a body past 2 MiB, or one of unknown size, is refused whole.
token=$(curl -s "$base/keldo" | sed -n 's/.*name="session" value="\([^"]*\)".*/\1/p' | head -n1)
head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' 'A' >"$work/large.txt"
code=$(curl -s -o "$work/large.html" -w '%{http_code}' -F session="$token" -F printer=pcpr \
  -F action=print -F "file=@$work/large.txt" "$base/keldo")
expect "a body past the limit" 413 "$code"
grep -q 'larger than the page takes (2 MiB)' "$work/large.html" ||
  fail "the limit's message: $(grep banner "$work/large.html")"
code=$(curl -s -o "$work/chunked.html" -w '%{http_code}' -H 'Transfer-Encoding: chunked' \
  -F session="$token" -F printer=pcpr -F action=print -F data=123 "$base/keldo")
expect "a body of unknown size" 411 "$code"
expect "jobs after the refused bodies" "$jobs_before" "$(jobs_count)"
# Just within the limit, the form is read whole: the datum after the padding is read back.
head -c $((2 * 1024 * 1024 - 8192)) /dev/zero | tr '\0' 'A' >"$work/padding.txt"
code=$(curl -s -o "$work/within.html" -w '%{http_code}' -F session="$token" -F printer=pcpr \
  -F "padding=<$work/padding.txt" -F action=preview -F data=WHOLE "$base/keldo")
expect "a body within the limit" 200 "$code"
grep -q '<ol id="keldo-readings"><li>WHOLE</li></ol>' "$work/within.html" ||
  fail "a body within the limit: $(grep -A3 'keldo-preview-result' "$work/within.html")"

# Japanese for a browser that asks for it.
got=$(browse /keldo keldo-form-ja --language ja \
  --eval 'document.querySelector("h1.title").textContent' \
  --eval 'document.getElementById("keldo-preview").textContent' \
  --eval 'document.querySelector("[lang]").getAttribute("lang")')
expect "the Japanese title" '"バーコード印刷"' "$(value 1 "$got")"
expect "the Japanese button" '"プレビュー"' "$(value 2 "$got")"
expect "the Japanese page's language" '"ja"' "$(value 3 "$got")"
got=$(browse /keldo keldo-preview-ja --language ja --type keldo-data $'123\n456' \
  --click keldo-preview --eval 'document.getElementById("keldo-read-back").textContent')
expect "the Japanese read-back" '"両方のデコーダーが 2 個のバーコードを読み取りました。"' "$(value 1 "$got")"

# Without keldo-preview, the page says so; keldo's run still reports its warnings.
stop_server
PATH=$server_path start_server
if [ -x "$(dirname "$app")/keldo-preview" ] || PATH=$server_path command -v keldo-preview >/dev/null; then
  echo "web_pages_test: keldo-preview is on the server's path: its absence is not tested"
else
  got=$(browse /keldo keldo-preview-absent --type keldo-data 'ABC' --click keldo-preview \
    --eval 'document.querySelector(".keldo-note").textContent.startsWith("keldo-preview is not installed")' \
    --eval 'document.getElementById("keldo-read-back") === null')
  expect "the note without keldo-preview" true "$(value 1 "$got")"
  expect "no read-back without keldo-preview" true "$(value 2 "$got")"
fi
stop_server
[ $status = 0 ] && echo "web_pages_test: every page as expected; screenshots in $artefacts"
exit $status
