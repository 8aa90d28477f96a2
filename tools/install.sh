#!/usr/bin/env bash
# Installs the program as built, for yourself (into ~/.local) or, as root, for
# everybody (--prefix /usr/local), and uninstalls it again:
#   tools/install.sh [--prefix DIR] [--build DIR]
#   tools/install.sh --uninstall [--prefix DIR]
# It only reads the build folder (build/ of this source by default), so it
# works after a build made by another user (root), and keeps the list of what
# it installed in <prefix>/share/tarvena/pliki-instalacji.txt, which the
# uninstall reads to remove exactly that: the files, then the folders it made
# once they are empty. A reinstall replaces each file whole. Neither ever
# touches a user's data folder (~/.local/share/tarvena/dane), nor anything
# else it did not install.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PREFIX=
BUILD=$ROOT/build
UNINSTALL=0
usage() {
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) [ $# -ge 2 ] || usage; PREFIX=$2; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; BUILD=$2; shift 2 ;;
    --uninstall) UNINSTALL=1; shift ;;
    -h | --help) usage ;;
    *) usage ;;
  esac
done
if [ -z "$PREFIX" ]; then
  [ -n "${HOME:-}" ] || { echo "HOME is not set: give --prefix" >&2; exit 2; }
  PREFIX=$HOME/.local
fi
PREFIX=$(realpath -m "$PREFIX")
BUILD=$(realpath -m "$BUILD")
LIST_REL=share/tarvena/pliki-instalacji.txt
LIST=$PREFIX/$LIST_REL

# What an install may put there: the uninstall removes nothing else, whatever
# its list says.
ours() {
  case $1 in
    *..* | /*) return 1 ;;
    bin/tarvena | bin/tarvena-naglowek | bin/tarvena-serwer | share/applications/tarvena.desktop) return 0 ;;
    share/doc/tarvena/copyright | share/doc/tarvena/changelog.gz) return 0 ;;
    share/tarvena/poczatkowe/*/* | share/icons/hicolor/*/*/*/*) return 1 ;;
    share/tarvena/poczatkowe/*.tvr | share/icons/hicolor/*/apps/tarvena.png) return 0 ;;
  esac
  return 1
}
# A folder of the prefix (or the prefix, "."), named without "..", and never
# the data folder.
our_folder() {
  [ "$1" = . ] && return 0
  case /$1/ in
    */../* | */./* | //*) return 1 ;;
    /share/tarvena/dane/*) return 1 ;;
  esac
  [ -n "$1" ]
}

# Files an install made before the shipped files had a folder of their own
# (share/tarvena/*.tvr, from cmake --install): the program never wrote them,
# but only those that are still as shipped are removed.
remove_earlier_layout() {
  local f old
  for f in "$ROOT"/data/*; do
    old=$PREFIX/share/tarvena/$(basename "$f")
    if [ -f "$old" ] && [ ! -L "$old" ] && cmp -s "$f" "$old"; then
      rm -f "$old"
      echo "removed $old (an earlier installation's copy of a shipped file)"
    fi
  done
}

# The list's lines: "f <file>" or "d <folder>", relative to the prefix.
read_list() {
  OLD_FILES=()
  OLD_DIRS=()
  [ -f "$LIST" ] || return 0
  local kind path
  while IFS=' ' read -r kind path; do
    case $kind in
      f) OLD_FILES+=("$path") ;;
      d) OLD_DIRS+=("$path") ;;
    esac
  done < "$LIST"
}

write_list() {
  local tmp=$LIST.nowy.$$ p
  {
    for p in "$@"; do printf '%s\n' "$p"; done
  } > "$tmp"
  mv -f "$tmp" "$LIST"
}

uninstall() {
  if [ ! -f "$LIST" ]; then
    echo "Nothing installed by tools/install.sh in $PREFIX (no $LIST)."
    remove_earlier_layout
    return 0
  fi
  read_list
  local f d dir
  for f in "${OLD_FILES[@]}"; do
    if ! ours "$f"; then
      echo "left alone: $PREFIX/$f (not a file an installation puts there)" >&2
      continue
    fi
    if [ -f "$PREFIX/$f" ] || [ -L "$PREFIX/$f" ]; then rm -f "$PREFIX/$f"; fi
  done
  rm -f "$LIST"
  remove_earlier_layout
  # The deepest folders first; a folder that holds anything else stays.
  while IFS= read -r d; do
    our_folder "$d" || continue
    dir=$PREFIX/$d
    [ "$d" = . ] && dir=$PREFIX
    if [ -d "$dir" ]; then rmdir --ignore-fail-on-non-empty "$dir" || true; fi
  done < <(for d in "${OLD_DIRS[@]}"; do printf '%s\n' "$d"; done | awk -F/ '{ print ($0 == "." ? 0 : NF) "\t" $0 }' | sort -rn | cut -f2-)
  echo "Tarvena uninstalled from $PREFIX; each user's data (~/.local/share/tarvena/dane) are left as they are."
}

if [ "$UNINSTALL" = 1 ]; then
  uninstall
  exit 0
fi

# What goes where: sources and destinations, relative to the prefix.
SRC=()
DST=()
MODE=()
add() {
  SRC+=("$1")
  DST+=("$2")
  MODE+=("$3")
}
add "$BUILD/tarvena/tarvena" bin/tarvena 755
add "$BUILD/tools/tarvena-naglowek" bin/tarvena-naglowek 755
add "$BUILD/tools/tarvena-serwer" bin/tarvena-serwer 755
# The shipped data files from the source, never the build folder's own
# (build/tarvena holds the register and checks of whoever ran the program there).
for f in "$ROOT"/data/*; do add "$f" "share/tarvena/poczatkowe/$(basename "$f")" 644; done
add "$ROOT/dist/tarvena.desktop" share/applications/tarvena.desktop 644
for f in "$BUILD"/tools/hicolor/*/apps/tarvena.png; do
  [ -e "$f" ] || continue
  size=$(basename "$(dirname "$(dirname "$f")")")
  add "$f" "share/icons/hicolor/$size/apps/tarvena.png" 644
done
add "$ROOT/dist/copyright" share/doc/tarvena/copyright 644
add "$BUILD/dist/changelog.gz" share/doc/tarvena/changelog.gz 644

missing=0
[ -e "$BUILD/tools/hicolor" ] || { echo "missing: $BUILD/tools/hicolor (the icons)" >&2; missing=1; }
for s in "${SRC[@]}"; do
  [ -r "$s" ] || { echo "missing: $s" >&2; missing=1; }
done
if [ "$missing" = 1 ]; then
  echo "Build the installed parts first, as the owner of the build folder:" >&2
  echo "  cmake --build $BUILD --target tarvena tarvena-naglowek tarvena-serwer tarvena_icons" >&2
  exit 1
fi

read_list
# Folders this install makes, each level, and those the last one made.
MADE=("${OLD_DIRS[@]}")
make_folder() {
  local d=$1 rel
  [ -d "$d" ] && return 0
  make_folder "$(dirname "$d")"
  mkdir "$d"
  rel=.
  [ "$d" = "$PREFIX" ] || rel=${d#"$PREFIX"/}
  MADE+=("$rel")
}
make_folder "$PREFIX/share/tarvena"

# Listed before anything is copied, together with what the last install put
# there: an install cut short leaves nothing the uninstall does not know of.
entries=()
for p in "${OLD_FILES[@]}" "${DST[@]}"; do entries+=("f $p"); done
for d in "${DST[@]}"; do make_folder "$(dirname "$PREFIX/$d")"; done
for d in "${MADE[@]}"; do entries+=("d $d"); done
write_list "${entries[@]}"

# The menu entry starts the program by its full path, so it works before the
# desktop's PATH holds <prefix>/bin (Debian adds ~/.local/bin at the next login).
EXEC=tarvena
if [[ $PREFIX/bin/tarvena =~ ^[A-Za-z0-9/._+-]+$ ]]; then EXEC=$PREFIX/bin/tarvena; fi

tmp=
trap '[ -z "$tmp" ] || rm -f "$tmp"' EXIT
for i in "${!SRC[@]}"; do
  target=$PREFIX/${DST[$i]}
  tmp=$target.nowy.$$
  if [ "${DST[$i]}" = share/applications/tarvena.desktop ]; then
    sed "s|^Exec=tarvena\$|Exec=$EXEC|" "${SRC[$i]}" > "$tmp"
    chmod "${MODE[$i]}" "$tmp"
  else
    install -m "${MODE[$i]}" "${SRC[$i]}" "$tmp"
  fi
  # In place whole: a program that runs keeps the file it started from.
  mv -f "$tmp" "$target"
  tmp=
done

# What the last install put there and this one did not is removed.
for f in "${OLD_FILES[@]}"; do
  keep=0
  for p in "${DST[@]}"; do [ "$p" = "$f" ] && keep=1 && break; done
  if [ "$keep" = 0 ] && ours "$f" && { [ -f "$PREFIX/$f" ] || [ -L "$PREFIX/$f" ]; }; then rm -f "$PREFIX/$f"; fi
done
entries=()
for p in "${DST[@]}"; do entries+=("f $p"); done
for d in "${MADE[@]}"; do entries+=("d $d"); done
write_list "${entries[@]}"
remove_earlier_layout

echo "Tarvena installed in $PREFIX: the program $PREFIX/bin/tarvena, in the menu as \"Tarvena\"."
echo "Each user's data: ~/.local/share/tarvena/dane (made at the first start)."
echo "Uninstall: $0 --uninstall${PREFIX:+ --prefix $PREFIX}"
case :$PATH: in
  *:"$PREFIX/bin":*) ;;
  *) echo "$PREFIX/bin is not in your PATH: start the program as $PREFIX/bin/tarvena (or log in again)." ;;
esac
