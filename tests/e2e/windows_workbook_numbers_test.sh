#!/usr/bin/env bash
# The Windows build writes the same workbooks as the Linux build: the value
# kinds' workbooks (TypedKinds in workflow_test) written by both, each read
# back by openpyxl, must read alike, number for number. Skipped (77) where
# the Windows build of the tests is not there (scripts/build-windows.sh).
#
#   windows_workbook_numbers_test.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
linux=$1
windows=$2
exe=$windows/tests/workflow_test.exe
if [ ! -f "$exe" ] || ! command -v wine >/dev/null; then
    echo "not run: no Windows build of the tests at $exe"
    exit 77
fi
reader=$(dirname "$0")/../support/read_workbook.py
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir "$out/linux" "$out/windows"

QUORVAST_KEEP_WORKBOOKS=$out/linux "$linux/tests/workflow_test" \
    --gtest_filter='TypedKinds.*' >"$out/linux.log" 2>&1 || {
    cat "$out/linux.log"
    exit 1
}
QUORVAST_KEEP_WORKBOOKS="Z:${out//\//\\}\\windows" WINEDEBUG=-all \
    WINEPREFIX=$windows/wineprefix wine "$exe" --gtest_filter='TypedKinds.*' \
    >"$out/windows.log" 2>&1 || {
    cat "$out/windows.log"
    exit 1
}

compared=0
for book in "$out"/linux/*.xlsx; do
    name=$(basename "$book")
    if [ ! -f "$out/windows/$name" ]; then
        echo "the Windows build wrote no $name"
        exit 1
    fi
    if ! diff <(/usr/bin/python3 "$reader" "$book") \
        <(/usr/bin/python3 "$reader" "$out/windows/$name"); then
        echo "$name differs between the Linux and the Windows build (above)"
        exit 1
    fi
    compared=$((compared + 1))
done
if [ "$compared" -eq 0 ]; then
    echo "no workbooks were written"
    exit 1
fi
echo "$compared workbooks read alike from both builds"
