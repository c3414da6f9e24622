#!/usr/bin/env bash
# keldo-printer-app's systemd unit as installed: the package's files under a root of their own
# (cmake --install of its component, prefix /usr), beside the system's own units, pass
# `systemd-analyze verify` without a word: every key known and every value parsed, the program it
# starts present and runnable, its documentation's man page found.
# Usage: service_unit_test.sh BUILD_DIR
set -uo pipefail
build=$1
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed (Debian: systemd)"; exit 77; }
[ -d /usr/lib/systemd/system ] || { echo "no system units to verify beside"; exit 77; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr --component keldo-printer-app >"$root.log" 2>&1 ||
  { echo "service_unit_test: the install failed: $(cat "$root.log")"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
unit=usr/lib/systemd/system/keldo-printer-app.service
[ -f "$root/$unit" ] || { echo "service_unit_test: the package has no $unit"; exit 1; }
# The targets it is ordered after and wanted by, as a system has them (copies: a link would lead
# out of the root).
cp -rn /usr/lib/systemd/system/. "$root/usr/lib/systemd/system/"
output=$(MANPATH=$root/usr/share/man systemd-analyze verify --root="$root" keldo-printer-app.service 2>&1)
verified=$?
if [ $verified != 0 ] || [ -n "$output" ]; then
  echo "service_unit_test: systemd-analyze verify exited $verified:"
  echo "$output"
  exit 1
fi
echo "service_unit_test: the unit verifies"
