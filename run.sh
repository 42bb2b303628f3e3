#!/usr/bin/env bash
# Sets everything up and starts the program on the demo database.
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
exec build/app/quorvast
