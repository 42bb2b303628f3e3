#!/usr/bin/env bash
# build-xlsxwriter-windows.sh [--cached] [x64|x86]
# Builds libxlsxwriter for Windows x64 or x86 with mingw-w64 from Debian's
# own libxlsxwriter source, as a static library (with its bundled minizip,
# numbers printed without the C locale, and mingw-w64's static zlib at the
# program's link), once per machine: the result is kept in
# ~/.cache/quorvast/xlsxwriter-<version>-mingw (x64) or ...-mingw-x86 and
# reused. Prints the folder; takes well under a minute. With --cached it
# only prints the folder when the build is there.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
source "$project/scripts/windows-library.sh"
windows_library_arguments build-xlsxwriter-windows.sh "$@"
version=$(dpkg-query -W -f='${Version}' libxlsxwriter-dev | sed 's/[+~-].*//')
prefix=$HOME/.cache/quorvast/xlsxwriter-$version-mingw$suffix
windows_library_cached "$prefix"

debian_source libxlsxwriter
cd "$work"
cmake -S "$source_dir" -B build -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-$cpu-shared.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_DTOA_LIBRARY=ON \
    -DZLIB_USE_STATIC_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }
cmake --build build --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { grep -m5 -B2 -A10 'error' "$work/build.log" >&2; tail -20 "$work/build.log" >&2; exit 1; }
cmake --install build >/dev/null
touch "$prefix/.complete"
echo "$prefix"
