#!/usr/bin/env bash
# Cross-builds the whole program for Windows x64 against Qt for Windows (made
# once per machine by build-qt-windows.sh) and packs what an operator needs
# into dist/quorvast-windows-x64.zip: the program, the Qt and runtime DLLs,
# the platform and style plugins, a sample Quorvast.dsn and INSTALL.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
qt=$(scripts/build-qt-windows.sh)
if [ ! -f build-windows-program/build.ninja ]; then
    cmake -S . -B build-windows-program -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-shared.cmake \
        -DQUORVAST_QT_WINDOWS="$qt" -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_TESTING=OFF -DQUORVAST_BUILD_TOOLS=OFF
fi
cmake --build build-windows-program --parallel "$(nproc)"

stage=$(mktemp -d /tmp/quorvast-package.XXXXXX)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/platforms" "$stage/styles"
# Qt puts a Windows executable at the top of the build folder.
x86_64-w64-mingw32-strip -o "$stage/quorvast.exe" build-windows-program/quorvast.exe
for dll in Qt6Core Qt6Gui Qt6Widgets; do
    cp "$qt/bin/$dll.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$stage/"
done
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
cp packaging/windows/Quorvast.dsn packaging/windows/INSTALL.txt "$stage/"
mkdir -p dist
rm -f dist/quorvast-windows-x64.zip
(cd "$stage" && zip -qr "$OLDPWD/dist/quorvast-windows-x64.zip" .)
echo "dist/quorvast-windows-x64.zip"
