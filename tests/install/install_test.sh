#!/usr/bin/env bash
# Installs the build into a temporary prefix (through DESTDIR) and renders the installed man
# pages with man's warnings on; builds the Debian packages and checks each one's files and
# fields, lintian's verdict, the hardening of its programs, and the upgrade from the single
# keldo package of 1.0.0 (built here in that layout) in a scratch dpkg database.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION DEBIAN_VERSION SPLIT_VERSION HARDENED
#   VERSION: the project's; DEBIAN_VERSION: the packages' (VERSION-REVISION); SPLIT_VERSION: the
#   first version with keldo-preview apart; HARDENED: ON when the build has the hardening flags.
set -euo pipefail
build=$1 src=$2 version=$3 debian_version=$4 split_version=$5 hardened=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
# same WHAT EXPECTED ACTUAL: fails with both when they differ.
same() { [ "$2" = "$3" ] || fail "$1: expected \"$2\", found \"$3\""; }

# The installation as cmake --install makes it.
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/keldo >"$work/install.log"
prefix="$work/stage/opt/keldo"
for f in bin/keldo bin/keldo-preview share/man/man1/keldo.1.gz share/man/man1/keldo-preview.1.gz \
         share/man/ja/man1/keldo.1.gz share/doc/keldo/README.md; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
ls "$prefix"/share/doc/keldo/examples/*.txt >/dev/null 2>&1 || fail "no examples installed"
same "keldo --version" "keldo $version" "$("$prefix/bin/keldo" --version)"
same "keldo-preview --version" "keldo-preview $version" "$("$prefix/bin/keldo-preview" --version)"

# Each man page renders without a warning (man writes its own and groff's on standard error;
# the Japanese texts need a UTF-8 locale), has its EXIT STATUS, and names this version.
for page in man1/keldo.1 man1/keldo-preview.1 ja/man1/keldo.1 man8/keldo-cups.8; do
  file="$prefix/share/man/$page.gz"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null)
  grep -qE '^(EXIT STATUS|終了ステータス)$' <<<"$rendered" \
    || fail "$page renders without its exit statuses"
  # All of it read: grep -m1 would end first, and zcat's next write would die of SIGPIPE.
  th=$(zcat "$file" | grep '^\.TH ')
  grep -qF "\"keldo $version\"" <<<"$th" || fail "$page does not name keldo $version: $th"
  # gzip -9n, as Debian's man pages are compressed: no name or time stamp in the header, and
  # the header's mark of the best compression.
  [ "$(od -An -tx1 -j4 -N4 "$file" | tr -d ' ')" = 00000000 ] || fail "$page.gz has a time stamp"
  [ "$(od -An -tx1 -j3 -N1 "$file" | tr -d ' ')" = 00 ] || fail "$page.gz holds a file name"
  [ "$(od -An -tx1 -j8 -N1 "$file" | tr -d ' ')" = 02 ] || fail "$page.gz is not compressed with -9"
done
# The pages in the source tree, read with man -l, name this version too.
for page in "$src"/man/*.[0-9] "$src"/man/ja/*.[0-9]; do
  grep -q "^\.TH .*\"keldo $version\"" "$page" || fail "$page does not name keldo $version"
done
# man finds the Japanese page for a Japanese reader.
same "the page man -L ja finds" "$prefix/share/man/ja/man1/keldo.1.gz" \
  "$(MANPATH="$prefix/share/man" man -L ja -w keldo 2>/dev/null)"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
# The packages cpack makes: each one named here has its checks below.
packages="keldo keldo-cups keldo-preview keldo-printer-app"
same "the packages cpack made" "$packages" \
  "$(cd "$work/package" && ls ./*.deb | sed 's|^\./||; s|_.*||' | sort | xargs)"
keldo_deb=$work/package/keldo_${debian_version}_amd64.deb
preview_deb=$work/package/keldo-preview_${debian_version}_amd64.deb
cups_deb=$work/package/keldo-cups_${debian_version}_amd64.deb
app_deb=$work/package/keldo-printer-app_${debian_version}_amd64.deb
debs=()
for name in $packages; do
  debs+=("$work/package/${name}_${debian_version}_amd64.deb")
  [ -f "${debs[-1]}" ] || fail "cpack made no $(basename "${debs[-1]}")"
done

# Each package's files, exactly: a file in the wrong package breaks the split.
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $NF }' | sort; }
examples=$(cd "$src/examples" && find . -type f | sed 's|^\./|./usr/share/doc/keldo/examples/|' | sort)
expected_keldo=$(sort <<EOF
./usr/bin/keldo
./usr/share/doc/keldo/README.md
./usr/share/doc/keldo/changelog.Debian.gz
./usr/share/doc/keldo/copyright
./usr/share/man/ja/man1/keldo.1.gz
./usr/share/man/man1/keldo.1.gz
$examples
EOF
)
expected_preview=$(sort <<EOF
./usr/bin/keldo-preview
./usr/share/doc/keldo-preview/changelog.Debian.gz
./usr/share/doc/keldo-preview/copyright
./usr/share/man/man1/keldo-preview.1.gz
EOF
)
# The driver where CUPS looks: lpadmin -m keldo/keldo-pcpr.ppd names a PPD under model/.
expected_cups=$(sort <<EOF
./usr/lib/cups/filter/keldo-cups
./usr/share/cups/mime/keldo.convs
./usr/share/cups/mime/keldo.types
./usr/share/cups/model/keldo/keldo-escp.ppd
./usr/share/cups/model/keldo/keldo-pcpr.ppd
./usr/share/doc/keldo-cups/changelog.Debian.gz
./usr/share/doc/keldo-cups/copyright
./usr/share/lintian/overrides/keldo-cups
./usr/share/man/man8/keldo-cups.8.gz
EOF
)
expected_app=$(sort <<EOF
./usr/bin/keldo-printer-app
./usr/lib/systemd/system/keldo-printer-app.service
./usr/share/doc/keldo-printer-app/changelog.Debian.gz
./usr/share/doc/keldo-printer-app/copyright
./usr/share/lintian/overrides/keldo-printer-app
./usr/share/man/ja/man1/keldo-printer-app.1.gz
./usr/share/man/man1/keldo-printer-app.1.gz
EOF
)
diff -u --label expected --label keldo-printer-app <(echo "$expected_app") <(files "$app_deb") \
  || fail "the keldo-printer-app package's files"
diff -u --label expected --label keldo <(echo "$expected_keldo") <(files "$keldo_deb") \
  || fail "the keldo package's files"
diff -u --label expected --label keldo-preview <(echo "$expected_preview") <(files "$preview_deb") \
  || fail "the keldo-preview package's files"
diff -u --label expected --label keldo-cups <(echo "$expected_cups") <(files "$cups_deb") \
  || fail "the keldo-cups package's files"

# Their fields.
field() { dpkg-deb -f "$1" "$2"; }
for deb in "${debs[@]}"; do
  name=$(field "$deb" Package)
  same "$name's Version" "$debian_version" "$(field "$deb" Version)"
  same "$name's Maintainer" "keldo maintainers <maintainers@keldo.org>" "$(field "$deb" Maintainer)"
  same "$name's Section" utils "$(field "$deb" Section)"
  long=$(field "$deb" Description | awk 'length($0) > 79')
  [ -z "$long" ] || fail "$name's description has lines over 80 columns: $long"
  # Read whole, then the first line: a reader that stops early would end tar with SIGPIPE.
  doc() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$name/$1"; }
  changelog=$(doc changelog.Debian.gz | zcat)
  grep -q "^keldo ($debian_version) " <<<"${changelog%%$'\n'*}" \
    || fail "$name's changelog.Debian.gz does not begin with keldo ($debian_version)"
  copyright=$(doc copyright)
  same "$name's copyright format (DEP-5)" \
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "${copyright%%$'\n'*}"
done
same "keldo's Package" keldo "$(field "$keldo_deb" Package)"
# The README's figures for the keldo package hold within 3 %, as apt gives them (kB of 1000
# bytes; Installed-Size counts KiB).
read -r readme_size readme_installed < <(sed -n \
  's/.*a package of \([0-9]*\) kB, \([0-9]*\) kB installed.*/\1 \2/p' "$src/README.md")
[ -n "${readme_size:-}" ] || fail "the README gives no size of the keldo package"
near() { [ $(($2 * 100)) -ge $(($3 * 97)) ] && [ $(($2 * 100)) -le $(($3 * 103)) ] \
  || fail "the README says the keldo package is $2 kB $1; it is $3 kB"; }
near "" "$readme_size" $(($(stat -c %s "$keldo_deb") / 1000))
near installed "$readme_installed" $(($(field "$keldo_deb" Installed-Size) * 1024 / 1000))
same "keldo-preview's Package" keldo-preview "$(field "$preview_deb" Package)"
# keldo needs the C library alone: libcups2 is loaded at run time for a cups: destination, and
# the decoders, the font and PNG are keldo-preview's.
grep -qxE 'libc6( \(>= [0-9.]+\))?' <<<"$(field "$keldo_deb" Depends)" \
  || fail "keldo depends on more than libc6: $(field "$keldo_deb" Depends)"
same "keldo's Recommends" "" "$(field "$keldo_deb" Recommends)"
same "keldo's Suggests" "libcups2, keldo-preview" "$(field "$keldo_deb" Suggests)"
preview_depends=$(field "$preview_deb" Depends)
for lib in libc6 libzbar0 libzxing2 libfreetype6 libfontconfig1 libpng16-16; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$preview_depends" || fail "keldo-preview's Depends lacks $lib: $preview_depends"
done
same "keldo-preview's Recommends" "fonts-ipafont-gothic | fonts-noto-cjk" "$(field "$preview_deb" Recommends)"
same "keldo-preview's Breaks" "keldo (<< $split_version)" "$(field "$preview_deb" Breaks)"
same "keldo-preview's Replaces" "keldo (<< $split_version)" "$(field "$preview_deb" Replaces)"
# keldo-cups prints what this very keldo prints, in the print server: keldo of the same version,
# the scheduler, and the libraries its filter links (libcups2 to read the queue's PPD).
same "keldo-cups's Package" keldo-cups "$(field "$cups_deb" Package)"
cups_depends=$(field "$cups_deb" Depends)
for dependency in "keldo (= $debian_version)" cups-daemon libc6 libcups2; do
  case ", $cups_depends," in
    *", $dependency,"* | *", $dependency ("*) ;;
    *) fail "keldo-cups's Depends lacks $dependency: $cups_depends" ;;
  esac
done
# lpadmin and lp, for the set-up its man page shows.
same "keldo-cups's Recommends" cups-client "$(field "$cups_deb" Recommends)"
for relation in Suggests Breaks Replaces; do
  same "keldo-cups's $relation" "" "$(field "$cups_deb" "$relation")"
done

# keldo-printer-app: keldo of the same version and PAPPL, not the CUPS scheduler.
app_depends=$(field "$app_deb" Depends)
for dependency in "keldo (= $debian_version)" libpappl1 libc6; do
  case ", $app_depends," in
    *", $dependency,"* | *", $dependency ("*) ;;
    *) fail "keldo-printer-app's Depends lacks $dependency: $app_depends" ;;
  esac
done
case $app_depends in *cups-daemon*) fail "keldo-printer-app depends on cups-daemon" ;; esac

# lintian, Debian's own checks: no error, no warning, and no info either (an info that cannot be
# mended gets an override in the package and a line in the README's install section).
if ! lintian --fail-on error,warning,info -I "${debs[@]}" >"$work/lintian.log" 2>&1; then
  grep -v 'running with root privileges' "$work/lintian.log" >&2
  fail "lintian finds faults in the packages"
fi

# Every program the packages hold: position-independent, relocations bound at start and
# read-only after, fortified libc calls and the stack protector.
mkdir "$work/unpacked"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$work/unpacked"; done
programs=$(find "$work/unpacked" -type f -perm -u+x -exec sh -c 'readelf -h "$1" >/dev/null 2>&1' _ {} \; -print | sort)
for program in /usr/bin/keldo /usr/bin/keldo-preview /usr/lib/cups/filter/keldo-cups; do
  grep -qx "$work/unpacked$program" <<<"$programs" || fail "$program is not among the programs found"
done
for binary in $programs; do
  program=${binary#"$work/unpacked"}
  dynamic=$(readelf -d "$binary")
  if [ "$hardened" = ON ]; then
    grep -qE '\(FLAGS_1\).* PIE' <<<"$dynamic" || fail "$program is not position-independent"
    grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW' <<<"$dynamic" || fail "$program is not bound now"
    readelf -lW "$binary" | grep GNU_RELRO >/dev/null || fail "$program has no read-only relocations"
    symbols=$(readelf --dyn-syms -W "$binary")
    grep -qE ' __[a-z]+_chk(@|$)' <<<"$symbols" || fail "$program calls no fortified function"
    grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  else
    echo "install_test: a build without the hardening flags: $program's hardening not checked"
  fi
done
# keldo links the C++ runtime in and loads libcups itself: it needs the C library alone.
needed=$(readelf -d "$work/unpacked/usr/bin/keldo" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | xargs)
same "keldo's NEEDED libraries" "ld-linux-x86-64.so.2 libc.so.6 libm.so.6" "$needed"

# The upgrade from 1.0.0, whose single keldo package held both programs: that package is made
# here from this build's files in its layout, and installed into a scratch dpkg database (the
# C library and the rest are not in it, hence --force-depends).
old=$work/old
mkdir -p "$old/DEBIAN" "$old/usr/bin" "$old/usr/share/man/man1" "$old/usr/share/doc/keldo"
cp "$work/unpacked/usr/bin/keldo" "$work/unpacked/usr/bin/keldo-preview" "$old/usr/bin/"
cp "$work/unpacked/usr/share/man/man1/"*.gz "$old/usr/share/man/man1/"
cp "$work/unpacked/usr/share/doc/keldo/README.md" "$old/usr/share/doc/keldo/"
cat >"$old/DEBIAN/control" <<EOF
Package: keldo
Version: 1.0.0
Architecture: amd64
Maintainer: keldo maintainers <keldo@localhost>
Depends: libc6, libpng16-16, libzbar0
Description: Code 39 barcodes on NEC PC-PR and Epson ESC/P dot-matrix printers
 keldo and keldo-preview, as one package.
EOF
dpkg-deb --root-owner-group --build "$old" "$work/keldo_1.0.0_amd64.deb" >/dev/null
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() {
  local not_root=()
  [ "$(id -u)" -eq 0 ] || not_root=(--force-not-root)
  dpkg --root="$root" --force-depends --force-script-chrootless "${not_root[@]}" "$@"
}
installed() { dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status} ${Version}' "$1" 2>/dev/null; }
owner() { dpkg-query --admindir="$root/var/lib/dpkg" -S "$1" 2>/dev/null | cut -d: -f1; }
dpkg_root -i "$work/keldo_1.0.0_amd64.deb" >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log" >&2; fail "the 1.0.0 package does not install"; }
same "the owner of keldo-preview in 1.0.0" keldo "$(owner /usr/bin/keldo-preview)"
# keldo-preview alone would break the old keldo, which holds its file: dpkg refuses it.
if dpkg_root -i "$preview_deb" >"$work/dpkg.log" 2>&1; then
  fail "keldo-preview installed beside keldo 1.0.0, whose Breaks should refuse it"
fi
grep -q "keldo-preview breaks keldo (<< $split_version)" "$work/dpkg.log" \
  || { cat "$work/dpkg.log" >&2; fail "dpkg refused keldo-preview for another reason"; }
# Both at once, keldo-preview first as apt may order them: it takes its file over from the old
# keldo (Replaces), which is deconfigured meanwhile (Breaks) and then upgraded.
dpkg_root --auto-deconfigure -i "$preview_deb" "$keldo_deb" >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log" >&2; fail "the upgrade from 1.0.0 failed"; }
same "keldo after the upgrade" "install ok installed $debian_version" "$(installed keldo)"
same "keldo-preview after the upgrade" "install ok installed $debian_version" "$(installed keldo-preview)"
same "the owner of /usr/bin/keldo-preview" keldo-preview "$(owner /usr/bin/keldo-preview)"
same "the owner of /usr/bin/keldo" keldo "$(owner /usr/bin/keldo)"
same "the upgraded keldo-preview" "keldo-preview $version" "$("$root/usr/bin/keldo-preview" --version)"
same "the upgraded keldo" "keldo $version" "$("$root/usr/bin/keldo" --version)"
# Removing keldo now leaves keldo-preview whole.
dpkg_root -r keldo >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "keldo does not remove"; }
[ ! -e "$root/usr/bin/keldo" ] && [ -x "$root/usr/bin/keldo-preview" ] \
  && [ -f "$root/usr/share/man/man1/keldo-preview.1.gz" ] \
  || fail "removing keldo took keldo-preview's files, or left its own"

echo "install_test: installed, man pages clean, $(basename "$keldo_deb"), $(basename "$cups_deb") and" \
  "$(basename "$preview_deb") lintian clean and hardened, the upgrade from 1.0.0 works"
