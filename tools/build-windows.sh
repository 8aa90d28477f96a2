#!/usr/bin/env bash
# Builds the Windows program from this source on Debian 12, as root:
#   tools/build-windows.sh [--test] [build folder]   (default: build-windows)
# Installs what it needs from Debian, cross-builds the part of Qt the program
# uses from Debian's own qt6-base source (once: it is kept in
# $TARVENA_WIN_CACHE, ~/.cache/tarvena-win by default, by version), then builds
# Tarvena and tarvena-naglowek with MinGW-w64 and leaves <build>/Tarvena (the
# folder a user runs it from) and <build>/Tarvena-<version>-windows.zip.
# --test then runs the Windows tests under Wine (and Xvfb where a window is
# needed); the script fails when one fails.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
TEST=0
if [ "${1:-}" = --test ]; then
    TEST=1
    shift
fi
OUT=$(realpath -m "${1:-$ROOT/build-windows}")
QT_VERSION=6.4.2
CACHE=${TARVENA_WIN_CACHE:-$HOME/.cache/tarvena-win}
QT_PREFIX=$CACHE/qt-$QT_VERSION-mingw64
JOBS=$(nproc)
export DEBIAN_FRONTEND=noninteractive

say() { printf '== %s (%s)\n' "$*" "$(date +%T)"; }

say "installing the cross compilers and tools"
apt-get update -qq
apt-get install -y -qq g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev xz-utils zip \
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgtest-dev >/dev/null
if [ "$TEST" = 1 ]; then
    apt-get install -y -qq wine wine64 xvfb openbox xdotool g++ make qt6-serialport-dev libgmock-dev \
        fonts-liberation2 poppler-utils >/dev/null
fi

mkdir -p "$CACHE"
TOOLCHAIN=$CACHE/mingw64.cmake
cat >"$TOOLCHAIN" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

if [ ! -f "$QT_PREFIX/.complete" ]; then
    SRC=$CACHE/src
    QTSRC=$SRC/qtbase-everywhere-src-$QT_VERSION
    mkdir -p "$SRC"
    if [ ! -d "$QTSRC" ]; then
        say "getting Debian's qt6-base source"
        LIST=/etc/apt/sources.list.d/tarvena-qt6-base-src.sources
        # The source entry lives only as long as the download.
        trap 'rm -f "$LIST"; apt-get update -qq || true' EXIT
        cat >"$LIST" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
        apt-get update -qq
        (cd "$SRC" && apt-get source --download-only qt6-base)
        rm -f "$LIST"
        apt-get update -qq
        trap - EXIT
        tar -xf "$SRC"/qt6-base_"$QT_VERSION"*.orig.tar.xz -C "$SRC"
        # Qt 6.4's windows plugin asks for its dynamic OpenGL loader without
        # asking whether OpenGL is there at all.
        sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
            "$QTSRC/src/plugins/platforms/windows/qwindowswindow.cpp"
    fi
    say "building Qt $QT_VERSION for Windows (about half an hour on 2 cores)"
    # Debian's tarball has no Wintab headers: tablets are left out, and with
    # them the windows plugin's Wintab support. Without Direct2D, Qt 6.4 does
    # not build its DirectWrite font engine, which printing still calls: fonts
    # go through GDI.
    rm -rf "$CACHE/qt-build"
    cmake -S "$QTSRC" -B "$CACHE/qt-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DBUILD_SHARED_LIBS=ON \
        -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_direct2d=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_directwrite=OFF -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_fontconfig=OFF \
        >"$CACHE/qt-configure.log" 2>&1 || { tail -40 "$CACHE/qt-configure.log"; exit 1; }
    cmake --build "$CACHE/qt-build" --parallel "$JOBS" >"$CACHE/qt-build.log" 2>&1 ||
        { tail -40 "$CACHE/qt-build.log"; exit 1; }
    cmake --install "$CACHE/qt-build" >/dev/null
    touch "$QT_PREFIX/.complete"
    rm -rf "$CACHE/qt-build"
fi

say "building Tarvena for Windows"
# Qt's own toolchain file finds the Windows Qt, the host tools and MinGW.
mkdir -p "$OUT"
cmake -S "$ROOT" -B "$OUT" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$OUT/configure.log" 2>&1 ||
    { tail -40 "$OUT/configure.log"; exit 1; }
cmake --build "$OUT" --parallel "$JOBS"

say "putting the program's folder together"
VERSION=$(sed -n 's/^project(Tarvena VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
DIST=$OUT/Tarvena
rm -rf "$DIST" "$OUT/Tarvena-$VERSION-windows.zip"
mkdir -p "$DIST/platforms" "$DIST/styles" "$DIST/translations"
cp "$OUT/tarvena/tarvena.exe" "$OUT/tarvena-naglowek.exe" "$OUT/tarvena-port.exe" "$DIST/"
cp "$ROOT"/data/*.tvr "$DIST/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do cp "$QT_PREFIX/bin/$dll.dll" "$DIST/"; done
cp "$QT_PREFIX/plugins/platforms/qwindows.dll" "$DIST/platforms/"
cp "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$DIST/styles/"
GCCLIB=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$GCCLIB/libgcc_s_seh-1.dll" "$GCCLIB/libstdc++-6.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$DIST/"
cp /usr/share/qt6/translations/qtbase_pl.qm "$DIST/translations/"
# Qt finds its plugins and the Polish texts of its dialogs beside the program.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$DIST/qt.conf"
(cd "$OUT" && zip -qr "Tarvena-$VERSION-windows.zip" Tarvena)
say "done: $DIST and $OUT/Tarvena-$VERSION-windows.zip"

[ "$TEST" = 1 ] || exit 0
# The tests run from a copy of the program's folder, beside the program.
export WINEPREFIX=$CACHE/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
RUN=$OUT/test-run
rm -rf "$RUN"
cp -r "$DIST" "$RUN"
cp "$OUT/tarvena/test_pliki_windows.exe" "$OUT/tarvena/przerwany_zapis.exe" "$RUN/"
say "preparing Wine"
wineboot -u >/dev/null 2>&1 || true
wineserver -w || true
say "the file layer's tests under Wine"
(cd "$RUN" && wine ./test_pliki_windows.exe)
# A Wine session started without a display would keep the program's windows
# off the desktop: the next one starts afresh.
wineserver -w || true

say "the program under Wine on a desktop, with a head on COM1"
# The desktop test is part of the Linux build's tests: built there if need be.
LINUX_BUILD=${TARVENA_LINUX_BUILD:-$ROOT/build}
if [ ! -x "$LINUX_BUILD/tests/app/test_wine" ]; then
    cmake -S "$ROOT" -B "$LINUX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$LINUX_BUILD" --parallel "$JOBS" --target test_wine >/dev/null
fi
# Wine gives a window its focus some time after it shows, and keys sent to it
# sooner are lost: a failed run is tried once more, and both are shown.
export TARVENA_WINDOWS_PRZERWANY=$RUN/przerwany_zapis.exe
if ! RESULT=$(TARVENA_WINDOWS_DIST=$DIST "$LINUX_BUILD/tests/app/test_wine" 2>&1); then
    echo "$RESULT"
    say "the desktop test failed; once more"
    wineserver -w || true
    RESULT=$(TARVENA_WINDOWS_DIST=$DIST "$LINUX_BUILD/tests/app/test_wine" 2>&1) || { echo "$RESULT"; exit 1; }
fi
echo "$RESULT" | tail -3
if echo "$RESULT" | grep -q SKIPPED; then
    echo "the desktop test was skipped"
    exit 1
fi
say "Windows tests passed"
