#!/usr/bin/env bash
# build-qt-windows.sh [x64|x86]
# Builds Qt for Windows x64 or x86 (Core, Gui, Widgets, the Windows platform
# plugin and the Vista style) with mingw-w64 from Debian's own qt6-base
# source, once per machine: the result is kept in
# ~/.cache/quorvast/qt-<version>-mingw (x64) or qt-<version>-mingw-x86 and
# reused. Prints the folder. Takes about 25 minutes on two idle cores.
# With --cached it only prints the folder when the build is there.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
cached_only=
[ "${1:-}" = --cached ] && { cached_only=1; shift; }
arch=${1:-x64}
case $arch in
x64) cpu=x86_64 suffix= ;;
x86) cpu=i686 suffix=-x86 ;;
*) echo "usage: build-qt-windows.sh [--cached] [x64|x86]" >&2; exit 2 ;;
esac
version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+~-].*//')
prefix=$HOME/.cache/quorvast/qt-$version-mingw$suffix
[ "$arch" = x64 ] && prefix=${QUORVAST_QT_WINDOWS:-$prefix}
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
[ -z "$cached_only" ] || exit 1

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# Debian's sources: a deb-src twin of the system's lists, in a file of its
# own (the system's lists stay as they are).
twin=/etc/apt/sources.list.d/quorvast-deb-src
if [ ! -f "$twin.sources" ] && [ ! -f "$twin.list" ]; then
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] && grep -q 'debian' "$list" || continue
        sed -n '/^Types:/,/^$/p' "$list" | sed 's/^Types: deb$/Types: deb-src/'
        echo
    done | "${as_root[@]}" tee "$twin.sources" >/dev/null
    [ -s "$twin.sources" ] || "${as_root[@]}" rm -f "$twin.sources"
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${as_root[@]}" tee "$twin.list" >/dev/null
    fi
    "${as_root[@]}" apt-get update -qq
fi

work=$(mktemp -d /tmp/quorvast-qt-windows.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source qt6-base >"$work/source.log" 2>&1 || { cat "$work/source.log" >&2; exit 1; }
source_dir=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)

# What the program needs: Widgets and the Windows platform; the rest is off,
# and the third-party libraries are Qt's bundled ones (the system's are Linux
# libraries).
nice cmake -S "$source_dir" -B build -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-$cpu-shared.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }
nice cmake --build build --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { grep -m5 -B2 -A10 'error' "$work/build.log" >&2; tail -20 "$work/build.log" >&2; exit 1; }
cmake --install build >/dev/null
touch "$prefix/.complete"
echo "$prefix"
