#!/usr/bin/env bash
# build-msi.sh ZIP MSI [VERSION]
# Makes the administrator's Windows Installer package MSI from the program
# folder packed in ZIP (dist/quorvast-windows-x64.zip or -x86.zip), with
# Debian's wixl, from packaging/windows/quorvast.wxs. The version is the
# project's own (CMakeLists.txt) unless VERSION is given (the tests make a
# newer package to upgrade to).
set -euo pipefail
cd "$(dirname "$0")/.."
zip=$(realpath "$1")
msi=$(realpath -m "$2")
version=${3:-$(sed -n 's/^project(Quorvast VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)}
[ -n "$version" ] || { echo "build-msi.sh: no project version in CMakeLists.txt" >&2; exit 1; }
case $zip in
*-x64.zip) arch=x64 gcc_dll=libgcc_s_seh-1.dll component_attributes=256 ;;
*-x86.zip) arch=x86 gcc_dll=libgcc_s_dw2-1.dll component_attributes=0 ;;
*) echo "build-msi.sh: $1 is no quorvast-windows-x64.zip or -x86.zip" >&2; exit 2 ;;
esac
wxs=$PWD/packaging/windows/quorvast.wxs

stage=$(mktemp -d /tmp/quorvast-msi.XXXXXX)
trap 'rm -rf "$stage"' EXIT
unzip -q "$zip" -d "$stage/program"

# Every file of the program folder is in the package: one that the zip has
# and the package source does not name would be missing on the PCs. The
# sample Quorvast.dsn is the program's to write (see quorvast.wxs).
(cd "$stage/program" && find . -type f ! -name Quorvast.dsn | sed 's|^\./||' | sort) >"$stage/zipped"
sed -n 's|.*Source="$(var.SourceDir)/\([^"]*\)".*|\1|p' "$wxs" |
    sed "s|\$(var.GccRuntime)|$gcc_dll|" | sort >"$stage/packaged"
if ! cmp -s "$stage/zipped" "$stage/packaged"; then
    echo "build-msi.sh: the zip and quorvast.wxs name different files:" >&2
    diff "$stage/zipped" "$stage/packaged" >&2 || true
    exit 1
fi

# wixl takes the sources' paths relative to the folder it runs in.
(cd "$stage" && wixl -a "$arch" -D Version="$version" -D Arch="$arch" -D SourceDir=program \
    -D GccRuntime="$gcc_dll" -o package.msi "$wxs")
# wixl has no Permanent attribute: c:\temp\ stays when the program goes,
# even where it is empty.
msibuild "$stage/package.msi" -q \
    "UPDATE \`Component\` SET \`Attributes\` = $((component_attributes + 16)) WHERE \`Component\` = 'OutputFolder'"
mkdir -p "$(dirname "$msi")"
mv "$stage/package.msi" "$msi"
echo "$msi"
