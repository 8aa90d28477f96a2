#!/usr/bin/env bash
# Installs the program as built into a temporary prefix, with cmake --install
# and with tools/install.sh, and checks what lands there; validates its menu
# entry; builds the Debian package, lists it and reads its copyright and
# changelog.
# Usage: test_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$tmp/usr" > "$tmp/install.log"
expected=(bin/tarvena bin/tarvena-naglowek bin/tarvena-serwer share/applications/tarvena.desktop
  share/doc/tarvena/copyright share/doc/tarvena/changelog.gz)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/tarvena.png"); done
for f in "$source"/data/*; do expected+=("share/tarvena/poczatkowe/$(basename "$f")"); done
for f in "${expected[@]}"; do
  [ -s "$tmp/usr/$f" ] || fail "not installed: $f"
done
# Nothing else: no tests, benchmarks or test tools.
installed=$(cd "$tmp/usr" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] || fail "installed files differ: $(diff <(echo "$wanted") <(echo "$installed") || true)"
[ -x "$tmp/usr/bin/tarvena" ] || fail "the program is not executable"
cmp -s "$source/data/czujniki.tvr" "$tmp/usr/share/tarvena/poczatkowe/czujniki.tvr" || fail "shipped register changed"
# No library search path: an empty entry in one would make the loader look in
# the working folder.
if command -v readelf > /dev/null; then
  for program in "$tmp/usr/bin/tarvena" "$build/tarvena/tarvena"; do
    ! readelf -d "$program" | grep -qE 'RPATH|RUNPATH' || fail "$program has a library search path"
  done
fi

# The same files by tools/install.sh, which only reads the build folder, and
# its list of them, which its uninstall takes away with them.
user_prefix=$tmp/user/.local
bash "$source/tools/install.sh" --build "$build" --prefix "$user_prefix" > "$tmp/user-install.log" ||
  fail "tools/install.sh: $(cat "$tmp/user-install.log")"
installed=$(cd "$user_prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" share/tarvena/pliki-instalacji.txt | sort)
[ "$installed" = "$wanted" ] || fail "tools/install.sh installs otherwise: $(diff <(echo "$wanted") <(echo "$installed") || true)"
cmp -s "$tmp/usr/bin/tarvena" "$user_prefix/bin/tarvena" || fail "tools/install.sh installs another program"
bash "$source/tools/install.sh" --uninstall --prefix "$user_prefix" > "$tmp/user-uninstall.log" ||
  fail "tools/install.sh --uninstall: $(cat "$tmp/user-uninstall.log")"
[ ! -e "$user_prefix" ] || fail "left after the uninstall: $(find "$user_prefix")"

desktop="$tmp/usr/share/applications/tarvena.desktop"
if command -v desktop-file-validate > /dev/null; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate warns: $out"
else
  echo "desktop-file-validate missing (apt-get install desktop-file-utils)" >&2
  exit 77
fi
grep -qx 'Exec=tarvena' "$desktop" || fail "the menu entry does not start the program"
grep -qx 'Icon=tarvena' "$desktop" || fail "the menu entry has not the program's icon"

command -v dpkg-deb > /dev/null || { echo "dpkg-deb missing" >&2; exit 77; }
mkdir "$tmp/pkg"
(cd "$tmp/pkg" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" > "$tmp/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/pkg/tarvena_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no tarvena_*.deb: $(ls "$tmp/pkg")"
deb=${debs[0]}
listing=$(dpkg-deb -c "$deb")
echo "$listing"
for f in "${expected[@]}"; do
  grep -q " \./usr/$f\$" <<< "$listing" || fail "not in the package: /usr/$f"
done
[ "$(dpkg-deb -f "$deb" Package)" = tarvena ] || fail "package name"
# Debian's copyright file: the holder, the program's own files reserved, Qt
# from Debian's packages; the changelog of the package's version.
dpkg-deb -x "$deb" "$tmp/deb"
copyright=$tmp/deb/usr/share/doc/tarvena/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not machine-readable"
grep -qx 'Files: \*' "$copyright" && grep -qE '^Copyright: ([0-9]{4}(-[0-9]{4})? )?Tarvena$' "$copyright" &&
  grep -qx ' All rights reserved\.' "$copyright" || fail "the copyright file does not reserve the program: $(cat "$copyright")"
grep -q 'Qt' "$copyright" && grep -q "Debian's own packages" "$copyright" || fail "the copyright file does not say where Qt comes from"
version=$(dpkg-deb -f "$deb" Version)
changelog=$(gzip -dc "$tmp/deb/usr/share/doc/tarvena/changelog.gz") || fail "changelog.gz is not gzip"
[[ $(head -1 <<< "$changelog") == "tarvena ($version) "* ]] || fail "the changelog is not of version $version: $(head -1 <<< "$changelog")"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6serialport6 libqt6printsupport6 libqt6sql6-psql qt6-qpa-plugins fonts-liberation2; do
  grep -q "\b$p\b" <<< "$depends" || fail "does not depend on $p: $depends"
done
# Every dependency is a package Debian has.
if command -v apt-cache > /dev/null; then
  for p in $(sed 's/([^)]*)//g; s/,/ /g' <<< "$depends"); do
    apt-cache show "$p" > /dev/null 2>&1 || fail "no Debian package $p"
  done
fi
echo "OK $(basename "$deb")"
