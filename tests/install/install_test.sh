#!/usr/bin/env bash
# Installs the build into a temporary prefix (through DESTDIR), renders the installed man pages
# with man's warnings on, and builds the Debian package and reads its file list and fields.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/keldo >"$work/install.log"
prefix="$work/stage/opt/keldo"
for f in bin/keldo bin/keldo-preview share/man/man1/keldo.1.gz share/man/man1/keldo-preview.1.gz \
         share/doc/keldo/README.md; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
ls "$prefix"/share/doc/keldo/examples/*.txt >/dev/null 2>&1 || fail "no examples installed"
"$prefix/bin/keldo" --version | grep -q '^keldo [0-9]' || fail "the installed keldo does not start"
"$prefix/bin/keldo-preview" --help >/dev/null || fail "the installed keldo-preview does not start"

# man writes its warnings (and groff's) on standard error; the Japanese texts need a UTF-8 locale.
for page in keldo keldo-preview; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1 warns: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null)
  grep -q '^EXIT STATUS' <<<"$rendered" || fail "$page.1 renders without its EXIT STATUS section"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/package/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/keldo ./usr/bin/keldo-preview ./usr/share/man/man1/keldo.1.gz \
         ./usr/share/man/man1/keldo-preview.1.gz ./usr/share/doc/keldo/examples/; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for lib in libc6 libpng16-16 libzbar0; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q libcups2 <<<"$recommends" || fail "Recommends lacks libcups2 (loaded at run time): $recommends"
echo "install_test: installed, man pages clean, package $(basename "$deb")"
