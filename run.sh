#!/usr/bin/env bash
# Sets everything up and starts the program on the demo database; without a
# display, plays the operator's road on it in a virtual screen instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-dependencies.sh
scripts/build.sh

mkdir -p demo
if [ ! -f demo/quorvast.db ]; then
    build/tools/make_demo_db create demo/quorvast.db
fi
# The program finds its file DSN beside the executable.
if [ ! -f build/app/Quorvast.dsn ]; then
    build/tools/make_demo_db dsn build/app/Quorvast.dsn demo/quorvast.db
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/app/quorvast
fi
# No screen: play the operator's road in a virtual one and show what it did.
exec scripts/play_road.sh build/app/quorvast demo/quorvast.db "$PWD/demo/road"
