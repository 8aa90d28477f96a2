#!/usr/bin/env bash
# Builds the Windows program from this source on Debian 12, as root:
#   tools/build-windows.sh [--test] [build folder]   (default: build-windows)
# Installs what it needs from Debian, cross-builds OpenSSL, PostgreSQL's
# client library libpq and the part of Qt the program uses (with its SQL
# module and PostgreSQL driver) from Debian's own openssl, postgresql-15 and
# qt6-base sources (once: each is kept in $TARVENA_WIN_CACHE,
# ~/.cache/tarvena-win by default, by version, and a build cut short goes on
# where it stopped), then builds Tarvena, tarvena-naglowek and tarvena-serwer
# with MinGW-w64 and leaves <build>/Tarvena (the folder a user runs it from)
# and <build>/Tarvena-<version>-windows.zip. --test then runs the Windows
# tests under Wine (and Xvfb where a window is needed), one of them against a
# PostgreSQL server of its own on this machine; the script fails when one
# fails.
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
QT_PREFIX=$CACHE/qt-$QT_VERSION-sql-mingw64
JOBS=$(nproc)
export DEBIAN_FRONTEND=noninteractive

say() { printf '== %s (%s)\n' "$*" "$(date +%T)"; }

say "installing the cross compilers and tools"
apt-get update -qq
apt-get install -y -qq g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev xz-utils zip \
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgtest-dev >/dev/null
if [ "$TEST" = 1 ]; then
    apt-get install -y -qq wine wine64 xvfb openbox xdotool g++ make qt6-serialport-dev libgmock-dev \
        fonts-liberation2 poppler-utils postgresql libqt6sql6-psql openssl >/dev/null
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

# Debian's source packages come from the archive this machine's own apt
# sources name: their deb entries for this release, turned into deb-src, in an
# apt state of the script's own, so the machine's sources are left as they are.
APTSRC=$CACHE/apt-src
APT_SRC_OPTS=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APTSRC/parts"
    -o Dir::State::Lists="$APTSRC/lists" -o Dir::Cache::Archives="$APTSRC/archives"
    -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" -o APT::Sandbox::User=root)
say "reading the source lists of the machine's archive"
rm -rf "$APTSRC/parts"
mkdir -p "$APTSRC/parts" "$APTSRC/lists/partial" "$APTSRC/archives/partial"
CODENAME=$(. /etc/os-release && echo "$VERSION_CODENAME")
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case $f in
    *.sources)
        # One stanza a paragraph: kept when it is a deb entry for this release.
        awk -v rel="$CODENAME" 'BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && /(^|\n)Suites:[^\n]*[ \t]/ {
                if ($0 !~ ("(^|\n)Suites:[^\n]*[ \t]" rel "([- \t\n]|$)")) next
                if ($0 ~ /(^|\n)Enabled:[ \t]*no/) next
                sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
            }' "$f" >>"$APTSRC/parts/debian.sources"
        ;;
    *)
        sed -n -E "s/^[[:space:]]*deb([[:space:]]+\[[^]]*\])?[[:space:]]+([^[:space:]]+)[[:space:]]+($CODENAME([-/][^[:space:]]*)?)[[:space:]]/deb-src\1 \2 \3 /p" \
            "$f" >>"$APTSRC/parts/debian.list"
        ;;
    esac
done
apt-get "${APT_SRC_OPTS[@]}" update -qq

# A Debian version without its epoch and its Debian revision.
upstream() { local v=${1#*:}; echo "${v%-*}"; }
# The versions of a source package the archive names, newest first.
source_versions() {
    local v out=() i
    for v in $(apt-cache "${APT_SRC_OPTS[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -u); do
        i=0
        while [ "$i" -lt "${#out[@]}" ] && dpkg --compare-versions "${out[$i]}" gt "$v"; do i=$((i + 1)); done
        out=("${out[@]:0:$i}" "$v" "${out[@]:$i}")
    done
    printf '%s\n' "${out[@]}"
}
# fetch_source PACKAGE VERSION: its upstream tarball into $SRC/PACKAGE-deb,
# its path left in ORIG; false when the archive does not give it. Only that
# tarball is used: apt checks it against the archive's signed index, and a
# missing Debian part of the package does not matter.
fetch_source() {
    local dir=$SRC/$1-deb
    mkdir -p "$dir"
    (cd "$dir" && apt-get "${APT_SRC_OPTS[@]}" source --download-only "$1=$2" >/dev/null 2>&1) || true
    ORIG=$(ls "$dir/$1_$(upstream "$2")".orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1 || true)
    [ -n "$ORIG" ]
}
# choose_source PACKAGE PREFIX-FUNCTION SOURCE-FOLDER-FUNCTION: the newest
# version of the package that is built in the cache already, unpacked, or
# whose tarball the archive gives now (unpacked then), in CHOSEN; an archive
# whose newest tarball is not there yet falls back to the version before.
choose_source() {
    local v
    for v in $(source_versions "$1"); do
        CHOSEN=$v
        [ -f "$("$2" "$v")/.complete" ] && return 0
        [ -d "$("$3" "$v")" ] && return 0
        say "getting Debian's $1 source ($v)"
        if fetch_source "$1" "$v"; then
            tar -xf "$ORIG" -C "$SRC"
            return 0
        fi
        echo "the archive does not give the source of $1 $v"
    done
    echo "no source of $1 came from the archive"
    exit 1
}

SRC=$CACHE/src
mkdir -p "$SRC"
# OpenSSL and PostgreSQL's client library at the newest versions the archive
# gives: a security update of either builds them anew. libpq's folder names
# the OpenSSL it was built with.
ssl_prefix() { echo "$CACHE/openssl-$1-mingw64"; }
ssl_source() { echo "$SRC/openssl-$(upstream "$1")"; }
choose_source openssl ssl_prefix ssl_source
SSL_DEB=$CHOSEN
SSL_VERSION=$(upstream "$SSL_DEB")
SSL_PREFIX=$(ssl_prefix "$SSL_DEB")
SSLSRC=$(ssl_source "$SSL_DEB")
PQ_SOURCE=$(apt-cache show --no-all-versions libpq5 | sed -n 's/^Source: \([^ ]*\).*/\1/p')
pq_prefix() { echo "$CACHE/libpq-$1-openssl-$SSL_DEB-mingw64"; }
pq_source() { echo "$SRC/postgresql-$(upstream "$1")"; }
choose_source "$PQ_SOURCE" pq_prefix pq_source
PQ_DEB=$CHOSEN
PQ_VERSION=$(upstream "$PQ_DEB")
PQ_PREFIX=$(pq_prefix "$PQ_DEB")
PQSRC=$(pq_source "$PQ_DEB")

if [ ! -f "$SSL_PREFIX/.complete" ]; then
    say "building OpenSSL $SSL_VERSION for Windows"
    # A build stopped half way (a session's end) goes on where it stopped.
    if ! grep -qxF "INSTALLTOP=$SSL_PREFIX" "$CACHE/openssl-build/Makefile" 2>/dev/null; then
        rm -rf "$CACHE/openssl-build"
        cp -r "$SSLSRC" "$CACHE/openssl-build"
    fi
    # The folders the libraries read their configuration and modules from on
    # the bench are OpenSSL's own for Windows, which only an administrator
    # may write to, not this machine's.
    WINDIRS=(OPENSSLDIR="C:/Program Files/Common Files/SSL"
        ENGINESDIR="C:/Program Files/OpenSSL/lib/engines-3"
        MODULESDIR="C:/Program Files/OpenSSL/lib/ossl-modules")
    (
        cd "$CACHE/openssl-build" &&
            { [ -f Makefile ] || ./Configure mingw64 shared no-tests no-module \
                --cross-compile-prefix=x86_64-w64-mingw32- CC=gcc-posix \
                --prefix="$SSL_PREFIX" --libdir=lib; } &&
            make -j"$JOBS" "${WINDIRS[@]}" build_libs &&
            make "${WINDIRS[@]}" install_dev
    ) >>"$CACHE/openssl-build.log" 2>&1 || { tail -40 "$CACHE/openssl-build.log"; exit 1; }
    touch "$SSL_PREFIX/.complete"
    rm -rf "$CACHE/openssl-build"
fi

if [ ! -f "$PQ_PREFIX/.complete" ]; then
    say "building libpq $PQ_VERSION for Windows"
    if ! grep -qF "prefix := $PQ_PREFIX" "$CACHE/libpq-build/src/Makefile.global" 2>/dev/null; then
        rm -rf "$CACHE/libpq-build"
        mkdir -p "$CACHE/libpq-build"
    fi
    # Only the client library and what it is made of: no server, no tools.
    (
        cd "$CACHE/libpq-build" &&
            { [ -f src/Makefile.global ] || "$PQSRC/configure" --host=x86_64-w64-mingw32 --prefix="$PQ_PREFIX" \
                CC=x86_64-w64-mingw32-gcc-posix \
                --with-ssl=openssl --without-readline --without-zlib --without-icu \
                --with-includes="$SSL_PREFIX/include" --with-libraries="$SSL_PREFIX/lib"; } &&
            make -C src/interfaces/libpq -j"$JOBS" &&
            make -C src/interfaces/libpq install &&
            make -C src/include install
    ) >>"$CACHE/libpq-build.log" 2>&1 || { tail -40 "$CACHE/libpq-build.log"; exit 1; }
    touch "$PQ_PREFIX/.complete"
    rm -rf "$CACHE/libpq-build"
fi

# Qt's SQL module is built with its PostgreSQL driver: a cache made without it
# has another name and is not used.
if [ ! -f "$QT_PREFIX/.complete" ]; then
    QTSRC=$SRC/qtbase-everywhere-src-$QT_VERSION
    if [ ! -d "$QTSRC" ]; then
        say "getting Debian's qt6-base source"
        QT_DEB=$(source_versions qt6-base | grep -m1 "^$QT_VERSION" || true)
        fetch_source qt6-base "$QT_DEB" || { echo "the archive does not give the source of qt6-base $QT_DEB"; exit 1; }
        tar -xf "$ORIG" -C "$SRC"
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
    # A build of another Qt is thrown away; one stopped half way goes on.
    grep -qxF "CMAKE_INSTALL_PREFIX:PATH=$QT_PREFIX" "$CACHE/qt-build/CMakeCache.txt" 2>/dev/null ||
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
        -DFEATURE_sql=ON -DFEATURE_sql_psql=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF \
        -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
        -DPostgreSQL_INCLUDE_DIR="$PQ_PREFIX/include" -DPostgreSQL_TYPE_INCLUDE_DIR="$PQ_PREFIX/include/postgresql/server" \
        -DPostgreSQL_LIBRARY="$PQ_PREFIX/lib/libpq.a" \
        -DFEATURE_network=OFF -DFEATURE_direct2d=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_directwrite=OFF -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_fontconfig=OFF \
        >"$CACHE/qt-configure.log" 2>&1 || { tail -40 "$CACHE/qt-configure.log"; exit 1; }
    cmake --build "$CACHE/qt-build" --parallel "$JOBS" >>"$CACHE/qt-build.log" 2>&1 ||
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
mkdir -p "$DIST/platforms" "$DIST/styles" "$DIST/sqldrivers" "$DIST/translations"
cp "$OUT/tarvena/tarvena.exe" "$OUT/tarvena-naglowek.exe" "$OUT/tarvena-port.exe" "$OUT/tarvena-serwer.exe" "$DIST/"
cp "$ROOT"/data/*.tvr "$DIST/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport Qt6Sql; do cp "$QT_PREFIX/bin/$dll.dll" "$DIST/"; done
cp "$QT_PREFIX/plugins/platforms/qwindows.dll" "$DIST/platforms/"
cp "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$DIST/styles/"
# The lab server's driver, the client library it loads and its TLS.
cp "$QT_PREFIX/plugins/sqldrivers/qsqlpsql.dll" "$DIST/sqldrivers/"
cp "$PQ_PREFIX/bin/libpq.dll" "$SSL_PREFIX"/bin/libssl-3-x64.dll "$SSL_PREFIX"/bin/libcrypto-3-x64.dll "$DIST/"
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
cp "$OUT/tarvena/test_pliki_windows.exe" "$OUT/tarvena/przerwany_zapis.exe" "$OUT/tarvena/test_serwer_windows.exe" "$RUN/"
say "preparing Wine"
wineboot -u >/dev/null 2>&1 || true
wineserver -w || true
say "the file layer's tests under Wine"
(cd "$RUN" && wine ./test_pliki_windows.exe)

# The Linux tests below are part of the Linux build: built there if need be.
LINUX_BUILD=${TARVENA_LINUX_BUILD:-$ROOT/build}
linux_test() { # target, as a path under the Linux build
    if [ ! -x "$LINUX_BUILD/$1" ]; then
        cmake -S "$ROOT" -B "$LINUX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "$LINUX_BUILD" --parallel "$JOBS" --target "$(basename "$1")" >/dev/null
    fi
}

say "a bench on a test server of this machine, over TLS checked against its CA"
# The Linux test starts the server (PostgreSQL's own packages) and runs the
# Windows one against it.
linux_test tests/store/test_store_wine
RESULT=$(TARVENA_WINDOWS_SERWER=$RUN/test_serwer_windows.exe QT_QPA_PLATFORM=offscreen \
    "$LINUX_BUILD/tests/store/test_store_wine" 2>&1) || { echo "$RESULT"; exit 1; }
echo "$RESULT" | tail -3
if echo "$RESULT" | grep -q SKIPPED; then
    echo "the server test was skipped"
    exit 1
fi
# A Wine session started without a display would keep the program's windows
# off the desktop: the next one starts afresh.
wineserver -w || true

say "the program under Wine on a desktop, with a head on COM1"
linux_test tests/app/test_wine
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
