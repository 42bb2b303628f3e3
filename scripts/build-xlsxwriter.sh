#!/usr/bin/env bash
# build-xlsxwriter.sh [--cached] [x64|x86|linux]
# Builds libxlsxwriter from Debian's own libxlsxwriter source as a static
# library (with its bundled minizip, and zlib at the program's link) whose
# numbers are printed by its locale-free shortest form (USE_DTOA_LIBRARY):
# for Windows x64 or x86 with mingw-w64, or for this Linux, so that both
# builds write the same numbers (Debian's own library prints "%.16g":
# 622,56 reaches Excel as 622.5599999999999), and whose workbooks are packed
# at zlib's fastest level (Z_BEST_SPEED, not its default: the packing took
# most of an export's time, for a file about a third smaller). Once per
# machine: the result is kept in ~/.cache/quorvast/xlsxwriter-<version>-fast-mingw
# (x64), ...-mingw-x86 or ...-linux and reused. Prints the folder; takes well under
# a minute. With --cached it only prints the folder when the build is there.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
source "$project/scripts/windows-library.sh"
version=$(dpkg-query -W -f='${Version}' libxlsxwriter-dev | sed 's/[+~-].*//')
platform=()
if [ "${*: -1}" = linux ]; then
    cached_only=
    [ "${1:-}" = --cached ] && cached_only=1
    prefix=$HOME/.cache/quorvast/xlsxwriter-$version-fast-linux
    platform=(-DCMAKE_POSITION_INDEPENDENT_CODE=ON)
else
    windows_library_arguments build-xlsxwriter.sh "$@"
    prefix=$HOME/.cache/quorvast/xlsxwriter-$version-fast-mingw$suffix
    platform=(-DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-$cpu-shared.cmake"
        -DZLIB_USE_STATIC_LIBS=ON)
fi
windows_library_cached "$prefix"

debian_source libxlsxwriter
cd "$work"
# The sheets packed at zlib's fastest level.
grep -q 'Z_DEFAULT_COMPRESSION' "$source_dir/src/packager.c"
sed -i 's/Z_DEFAULT_COMPRESSION/Z_BEST_SPEED/' "$source_dir/src/packager.c"
cmake -S "$source_dir" -B build -G Ninja -Wno-dev "${platform[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_DTOA_LIBRARY=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }
cmake --build build --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { grep -m5 -B2 -A10 'error' "$work/build.log" >&2; tail -20 "$work/build.log" >&2; exit 1; }
cmake --install build >/dev/null
touch "$prefix/.complete"
echo "$prefix"
