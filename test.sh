#!/usr/bin/env bash
# Sets everything up and runs every test: the Linux build (unit, GUI and
# end-to-end tests) and the Windows build of the core under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-dependencies.sh
scripts/build.sh
scripts/build-windows.sh
(cd build && ctest --output-on-failure --timeout 600)
echo "== Windows build of the core, under Wine =="
(cd build-windows && ctest --output-on-failure --timeout 600)
