#!/usr/bin/env bash
# What the 32-bit Windows program needs under Wine here: 32-bit Wine, and the
# 32-bit unixODBC and SQLite ODBC driver that Wine's 32-bit odbc32 loads.
# Adds Debian's i386 architecture once. Does nothing when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
    "${as_root[@]}" apt-get update -qq
fi
scripts/install-dependencies.sh wine32:i386 libodbc2:i386 libsqliteodbc:i386
