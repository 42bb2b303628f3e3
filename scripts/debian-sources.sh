#!/usr/bin/env bash
# Sourced by the scripts that build a Debian source package for Windows:
# debian_sources makes Debian's sources reachable for `apt-get source`, as a
# deb-src twin of the system's lists in a file of its own (the system's lists
# stay as they are), once per machine; debian_source fetches one.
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
