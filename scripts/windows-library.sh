#!/usr/bin/env bash
# Sourced by the scripts that build a library for Windows from Debian's own
# source (Qt, libxlsxwriter), each called as `SCRIPT [--cached] [x64|x86]`:
# windows_library_arguments reads that; windows_library_cached prints a
# prefix built before and ends the script (or ends it with 1 under --cached
# when there is none yet); debian_sources makes Debian's sources reachable
# for `apt-get source`, as a deb-src twin of the system's lists in a file of
# its own (the system's lists stay as they are), once per machine;
# debian_source fetches one.

# windows_library_arguments SCRIPT ARGS...: sets $cached_only, $arch (x64 or
# x86), $cpu (x86_64 or i686) and $suffix ("" or -x86).
windows_library_arguments() {
    local script=$1
    shift
    cached_only=
    [ "${1:-}" = --cached ] && { cached_only=1; shift; }
    arch=${1:-x64}
    case $arch in
    x64) cpu=x86_64 suffix= ;;
    x86) cpu=i686 suffix=-x86 ;;
    *) echo "usage: $script [--cached] [x64|x86]" >&2; exit 2 ;;
    esac
}

# windows_library_cached PREFIX
windows_library_cached() {
    if [ -f "$1/.complete" ]; then
        echo "$1"
        exit 0
    fi
    [ -z "$cached_only" ] || exit 1
}
debian_sources() {
    local as_root=() twin=/etc/apt/sources.list.d/quorvast-deb-src list
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    [ ! -f "$twin.sources" ] && [ ! -f "$twin.list" ] || return 0
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] && grep -q 'debian' "$list" || continue
        sed -n '/^Types:/,/^$/p' "$list" | sed 's/^Types: deb$/Types: deb-src/'
        echo
    done | "${as_root[@]}" tee "$twin.sources" >/dev/null
    [ -s "$twin.sources" ] || "${as_root[@]}" rm -f "$twin.sources"
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${as_root[@]}" tee "$twin.list" >/dev/null
    fi
    "${as_root[@]}" apt-get update -qq
}

# debian_source PACKAGE: Debian's source of PACKAGE, unpacked in a new
# temporary folder that goes when the script ends; sets $work (the folder)
# and $source_dir (the source in it).
debian_source() {
    debian_sources
    work=$(mktemp -d "/tmp/quorvast-$1-windows.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    (cd "$work" && apt-get source "$1" >"$work/source.log" 2>&1) ||
        { cat "$work/source.log" >&2; exit 1; }
    source_dir=$(find "$work" -maxdepth 1 -type d -name "$1-*" | head -n1)
}
