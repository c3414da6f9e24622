#!/usr/bin/env bash
# Checks the Japanese keldo(1) against the English one, which is the reference, and against the
# program: both pages must have the same sections and subsections in the same order, name the
# same switches, options, keys, environment settings and exit statuses, and quote the same
# messages; every Japanese message they quote must be the program's own, verbatim from its
# sources; and the Japanese page must render without a warning from groff or man.
# Usage: man_pages_test.sh SOURCE_DIR
set -euo pipefail
src=$1
english=$src/man/keldo.1
japanese=$src/man/ja/keldo.1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "man_pages_test: $*" >&2; status=1; }

# The Japanese page's heading for each heading of the English page. A heading the English page
# gains must be added here and to the Japanese page.
declare -A heading=(
  [NAME]=名前 [SYNOPSIS]=書式 [DESCRIPTION]=説明 [SWITCHES]=スイッチ [OPTIONS]=オプション
  ["DATA FILE"]=データファイル [DIALOGUE]=対話設定 [KEYS]=キー操作 [CONSOLE]=コンソール
  [ENVIRONMENT]=環境変数 [DESTINATIONS]=出力先 ["EXIT STATUS"]=終了ステータス [DIAGNOSTICS]=診断
  [FILES]=ファイル [EXAMPLES]=例 ["SEE ALSO"]=関連項目
  ["USB and parallel printer devices"]="USB とパラレルのプリンタデバイス"
  ["A parallel port, byte by byte"]="パラレルポートに 1 バイトずつ" [CUPS]=CUPS
  ["IPP printers"]="IPP プリンタ"
  ["Raw TCP (AppSocket, JetDirect)"]="生の TCP（AppSocket、JetDirect）"
  ["A file or a FIFO"]="ファイルと FIFO" ["A pipe"]=パイプ
  ["CSV data"]="CSV データ" ["Labels and fanfold forms"]="ラベルと連続用紙"
)

# headings PAGE: ".SH NAME" and ".SS NAME" lines as "SH NAME", quotes dropped.
headings() { sed -n 's/^\.\(S[HS]\) \(.*\)$/\1 \2/p' "$1" | tr -d '"'; }
# tags PAGE SECTION [FONT]: the tag line of each .TP paragraph in the section, as the words a
# reader sees (font macros and escapes dropped, \- as -); with FONT, only tags set in a font
# (a switch, an option or a key, not a phrase such as "end of input").
tags() {
  awk -v want="$2" -v font="${3-}" '
    /^\.SH / { section = substr($0, 5); gsub(/"/, "", section); next }
    section != want { next }
    tag { if (!font || /^\.[BI]/) print; tag = 0; next }
    /^\.TP/ { tag = 1 }
  ' "$1" | sed -e 's/^\.[A-Z]* //' -e 's/\\f[A-Z]//g' -e 's/\\-/-/g' -e 's/"//g'
}
# switch_names: the first word of each tag set in a font.
switch_names() { tags "$1" "$2" font | awk '{ print $1 }'; }
# The environment settings named in the ENVIRONMENT section's tags, and the exit statuses.
setting_names() { tags "$1" "$2" | grep -oE '\b[A-Z][A-Z0-9_]{2,}\b' || true; }
exit_statuses() { tags "$1" "$2" | grep -oE '\b[0-9]+\b' || true; }
# messages PAGE: what the page quotes of the program: text in \(lq...\(rq, the console lines of
# the .nf block (before their note in parentheses), and the error messages that begin a line.
messages() {
  {
    grep -o '\\(lq.*\\(rq' "$1" | sed -e 's/\\(lq *//' -e 's/ *\\(rq.*//' -e 's/\\f[A-Z]//g' \
      -e 's/\\-/-/g' -e 's/" "//g' -e 's/^"//' -e 's/"$//'
    awk '/^\.fi/ { inside = 0 } inside { print } /^\.nf/ { inside = 1 }' "$1" | sed 's/ [(（].*//'
    grep -oE '^[^.].*\(ERR=[0-9]+\)' "$1"
  } | sort -u
}

# Sections and subsections, in order.
headings "$english" | while read -r kind name; do
  mapped=${heading[$name]-}
  [ -n "$mapped" ] || echo "$kind (no Japanese heading for \"$name\" in man_pages_test.sh)"
  echo "$kind ${mapped:-$name}"
done >"$work/english.headings"
headings "$japanese" >"$work/japanese.headings"
diff -u --label "man/keldo.1's headings, in Japanese" --label "man/ja/keldo.1's headings" \
  "$work/english.headings" "$work/japanese.headings" || fail "the pages' sections differ"

# What each section names.
compare() {
  local what=$1 english_section=$2 lister=$3
  $lister "$english" "$english_section" >"$work/english.$what"
  $lister "$japanese" "${heading[$english_section]}" >"$work/japanese.$what"
  [ -s "$work/english.$what" ] || fail "man/keldo.1 names no $what in $english_section"
  diff -u --label "man/keldo.1 $english_section" --label "man/ja/keldo.1 ${heading[$english_section]}" \
    "$work/english.$what" "$work/japanese.$what" || fail "the pages name different $what"
}
compare switches SWITCHES switch_names
compare options OPTIONS switch_names
compare keys KEYS switch_names
compare settings ENVIRONMENT setting_names
compare statuses "EXIT STATUS" exit_statuses

# The messages both pages quote, and the program's own words for the Japanese ones.
messages "$english" >"$work/english.messages"
messages "$japanese" >"$work/japanese.messages"
[ "$(grep -c 'ERR=' "$work/english.messages")" -ge 10 ] || fail "few error messages found in man/keldo.1"
diff -u --label "man/keldo.1's messages" --label "man/ja/keldo.1's messages" \
  "$work/english.messages" "$work/japanese.messages" || fail "the pages quote different messages"
while IFS= read -r message; do
  LC_ALL=C grep -q '[^ -~]' <<<"$message" || continue
  grep -rqF --include='*.cc' --include='*.h' -- "\"$message" "$src/src" \
    || fail "not a message of the program (no string in src/ begins so): $message"
done <"$work/japanese.messages"

# The page renders without warnings: groff with its UTF-8 input (Japanese prose has no blanks to
# break at, hence -Wbreak), and man as a reader runs it.
warnings=$(groff -k -ww -Wbreak -Tutf8 -mandoc "$japanese" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns on man/ja/keldo.1: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$japanese" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l warns on man/ja/keldo.1: $warnings"
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$japanese" 2>/dev/null)
grep -q '^終了ステータス' <<<"$rendered" || fail "man/ja/keldo.1 renders without its 終了ステータス"
# Prose fits the terminal: no line wider than the English page's widest (an example's line).
# wc -L counts a kanji as the two columns it takes on a terminal.
width=$(LC_ALL=C.UTF-8 wc -L <<<"$rendered")
english_width=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$english" 2>/dev/null | LC_ALL=C.UTF-8 wc -L)
[ "$width" -le "$english_width" ] \
  || fail "man/ja/keldo.1 renders lines $width columns wide, the English page $english_width"

[ $status -eq 0 ] && echo "man_pages_test: the Japanese page matches the English one and renders clean"
exit $status
