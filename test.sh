#!/usr/bin/env bash
# Sets everything up and runs every test: the Linux build (unit, GUI,
# PostgreSQL and end-to-end tests), the core's tests under the address,
# undefined-behaviour and thread sanitizers, the Windows build of the core
# under Wine, the whole Windows program's roads under Wine, and its Windows
# Installer package installed, upgraded, repaired and removed there. The
# first run on a new machine builds Qt for Windows (about 25 minutes on two
# idle cores, then cached); QUORVAST_SKIP_WINDOWS_PROGRAM=1 leaves the
# Windows program out.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-dependencies.sh
scripts/build.sh
scripts/build-windows.sh
(cd build && ctest --output-on-failure --timeout 600)
scripts/sanitizer-tests.sh
echo "== Windows build of the core, under Wine =="
(cd build-windows && ctest --output-on-failure --timeout 600)
if [ -z "${QUORVAST_SKIP_WINDOWS_PROGRAM:-}" ]; then
    echo "== The Windows program under Wine =="
    scripts/package-windows.sh
    passed=0
    for road in full down no-dsn unattended; do
        tests/e2e/operator_road_test.sh build "$road" dist/quorvast-windows-x64.zip \
            "$PWD/build-windows/wineprefix"
        passed=$((passed + 1))
    done
    echo "windows-roads: $passed passed, 0 failed"
    echo "== The administrator's Windows Installer package, under Wine =="
    tests/e2e/installer_test.sh build dist/quorvast-windows-x64.msi dist/quorvast-windows-x64.zip
    echo "windows-installer: 1 passed, 0 failed"
    # The 32-bit package for a 32-bit Access driver: its Qt takes as long to
    # build as the 64-bit one, so it is made where that build is cached
    # already, or when asked; its roads need a machine that runs 32-bit
    # programs (32-bit Wine is an i386 Linux program).
    if scripts/build-qt-windows.sh --cached x86 >/dev/null || [ -n "${QUORVAST_WINDOWS_32:-}" ]; then
        echo "== The 32-bit Windows program =="
        scripts/package-windows.sh x86
        scripts/install-wine32.sh
        if /usr/lib/wine/wine --version >/dev/null 2>&1; then
            prefix32=$PWD/build-windows/wineprefix-x86
            if [ ! -f "$prefix32/system.reg" ]; then
                WINEARCH=win32 WINEPREFIX=$prefix32 WINEDEBUG=-all \
                    /usr/lib/wine/wine wineboot -i >/dev/null 2>&1
                # wineboot returns while the new prefix is still being set up;
                # a program started meanwhile shows no window for a minute.
                WINEPREFIX=$prefix32 /usr/lib/wine/wineserver -w
            fi
            passed=0
            for road in full down no-dsn unattended; do
                tests/e2e/operator_road_test.sh build "$road" dist/quorvast-windows-x86.zip "$prefix32"
                passed=$((passed + 1))
            done
            echo "windows-x86-roads: $passed passed, 0 failed"
            tests/e2e/installer_test.sh build dist/quorvast-windows-x86.msi dist/quorvast-windows-x86.zip
            echo "windows-x86-installer: 1 passed, 0 failed"
        else
            echo "windows-x86-roads: not run: this machine's kernel runs no 32-bit programs"
        fi
    fi
fi
