#!/usr/bin/env bash
# scripts/check-rooms on the tree as it stands (no include crosses the rooms), and on copies of
# src/ given one include that runs upward or sideways each: every one fails, naming the file, the
# line and the include.
# Usage: check_rooms_test.sh SOURCE_DIR
set -uo pipefail
root=$1
check=$root/scripts/check-rooms
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "check_rooms_test: $*" >&2; status=1; }

"$check" "$root/src" 2>"$work/tree.err" || fail "the tree fails: $(cat "$work/tree.err")"

# FILE (below src/), INCLUDE, what the message must say.
cases=(
  "settings/options.cc|run/run.h|settings may not include run"
  "printer/row_count.cc|cups/filter.h|printer may not include cups"
  "platform/console.cc|platform/linux/linux_services.h|platform may not include platform/linux"
  "platform/linux/printer/ppdev_port.cc|platform/linux/terminal/write_all.h|platform/linux/printer may not include platform/linux/terminal"
  "platform/linux/files/linux_files.cc|platform/linux/linux_services.h|platform/linux/files may not include platform/linux"
  "barcode/code39_encoder.cc|platform/linux/files/linux_files.h|barcode may not include platform/linux/files"
  "barcode/code39_symbols.cc|settings/settings.h|barcode may not include settings"
  "printer_commands/graphics.cc|barcode/symbol_table.h|printer_commands may not include barcode"
  "printer_commands/print_line.cc|settings/settings.h|printer_commands may not include settings"
  "run/run.cc|printer_app/drivers.h|run may not include printer_app"
  "cups/filter.cc|printer_app/job_child.h|cups may not include printer_app"
  "run/run.cc|program/keldo_main.h|run may not include program"
  "cups/filter.cc|program/keldo_main.h|cups may not include program"
  "program/keldo_main.cc|cups/filter.h|program may not include cups"
  "preview/options.cc|run/run.h|preview may not include run"
  "preview/options.cc|platform/console.h|preview may include of platform only"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file include says <<<"$entry"
  rm -rf "$work/src" && cp -r "$root/src" "$work/src"
  [ -f "$work/src/$file" ] || { fail "no src/$file to add an include to"; continue; }
  printf '#include "%s"\n' "$include" | cat - "$root/src/$file" >"$work/src/$file"
  if "$check" "$work/src" 2>"$work/err"; then
    fail "src/$file including $include passes"
  elif ! grep -qF "src/$file:1: #include \"$include\": $says" "$work/err"; then
    fail "src/$file including $include: $(cat "$work/err")"
  fi
done

# A room's own headers and the rooms below it pass.
rm -rf "$work/src" && cp -r "$root/src" "$work/src"
printf '#include "%s"\n' platform/console.h settings/options.h printer_commands/graphics.h \
  platform/linux/linux_services.h | cat - "$root/src/run/run.cc" >"$work/src/run/run.cc"
"$check" "$work/src" 2>"$work/err" || fail "run including the rooms below it fails: $(cat "$work/err")"
exit $status
