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
source "$project/scripts/windows-library.sh"
windows_library_arguments build-qt-windows.sh "$@"
version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+~-].*//')
prefix=$HOME/.cache/quorvast/qt-$version-mingw$suffix
[ "$arch" = x64 ] && prefix=${QUORVAST_QT_WINDOWS:-$prefix}
windows_library_cached "$prefix"

debian_source qt6-base
cd "$work"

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
