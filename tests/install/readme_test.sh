#!/usr/bin/env bash
# Runs the README's examples and compares what they print with what the README shows, so that a
# README that drifts from the programs fails. An example is a fenced code block that directly
# follows a line "<!-- example -->": each line "$ COMMAND" is run (bash, in a fresh directory
# that holds a copy of examples/, with keldo and keldo-preview on PATH), and the lines up to the
# next command are the output it must give (standard output and standard error together). A
# command that fails adds the line "(exit status N)".
# Usage: readme_test.sh README KELDO KELDO_PREVIEW EXAMPLES_DIR
set -euo pipefail
readme=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$(realpath "$2")" "$work/bin/keldo"
ln -s "$(realpath "$3")" "$work/bin/keldo-preview"

# One file per example: block.N holds the block's lines.
awk -v dir="$work" '
  inside && /^```/ { inside = 0; next }
  inside { print > (dir "/block." count); next }
  marked && /^```/ { inside = 1; count++; marked = 0; next }
  { marked = ($0 == "<!-- example -->") }
' "$readme"
blocks=$(ls "$work"/block.* 2>/dev/null | wc -l)
[ "$blocks" -gt 0 ] || { echo "readme_test: no example in $readme" >&2; exit 1; }

export XDG_CONFIG_HOME="$work/no-config"  # no configuration file of the user's
status=0
for block in "$work"/block.*; do
  dir="$work/run.${block##*.}"
  mkdir "$dir"
  cp -r "$4" "$dir/examples"
  # The script echoes each command as the README shows it, then runs it.
  script="$dir.sh"
  : >"$script"
  while IFS= read -r line; do
    case $line in
      '$ '*)
        printf 'printf "%%s\\n" %q\n' "$line" >>"$script"
        printf '{ %s\n} 2>&1 || echo "(exit status $?)"\n' "${line#\$ }" >>"$script"
        ;;
    esac
  done <"$block"
  (cd "$dir" && env -u KELDO_PRN -u KELDO_PORT -u KELDO_ESCP -u KELDO_CHECK -u KELDO_CODE39 \
     -u KELDO_CONSOLE_ENCODING \
     -u KELDO_DATA_ENCODING LC_ALL=C.UTF-8 TERM=dumb PATH="$work/bin:$PATH" \
     bash "$script" </dev/null >"$dir.out" 2>&1) || true
  if ! diff -u --label "README example ${block##*.}" --label "what it prints" "$block" "$dir.out"; then
    status=1
  fi
done
[ $status -eq 0 ] && echo "readme_test: $blocks examples print what the README shows"
exit $status
