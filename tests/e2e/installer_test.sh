#!/usr/bin/env bash
# The administrator's Windows Installer package under Wine, as an
# administrator uses it from the command line.
#   installer_test.sh BUILD_DIR MSI ZIP
# MSI is quorvast-windows-x64.msi or -x86.msi, ZIP the zip it was made from
# (a newer package to upgrade to is made from it). In a fresh Wine prefix:
# a DBQ that a file DSN cannot hold ends the install with nothing left; a
# silent install with DBQ names the database in the file DSN that is
# there; the operator's roads run from the installed folder against that
# database; an upgrade leaves one installation and the edited DSN; a repair
# brings back a lost file; an uninstall removes the program and its entry and
# leaves the DSN and c:\temp\; an install without DBQ writes the sample where
# no DSN is there, and a reinstall with DBQ names the database in the code
# page the driver manager reads (ANSI).
set -uo pipefail
build=$1
msi=$(realpath "$2")
zip=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/road.sh"

case $msi in
*-x86.msi) loader=/usr/lib/wine/wine arch_words=(WINEARCH=win32) ;;
*) loader=/usr/lib/wine/wine64 arch_words=() ;;
esac
work=$(mktemp -d /tmp/quorvast-msi-test.XXXXXX)
prefix=$work/prefix
export WINEPREFIX=$prefix WINEDEBUG=-all
[ ${#arch_words[@]} = 0 ] || export "${arch_words[@]}"
wineserver_bin=$(dirname "$loader")/wineserver
# Each Wine program here runs without a display, and Wine's session ends
# with it: a session begun without a display would keep the windows of the
# program that a road starts next off the screen.
wine_run() {
    local status
    "$loader" "$@"
    status=$?
    "$wineserver_bin" -w
    return $status
}
fail() {
    echo "installer: $*" >&2
    exit 1
}
step() { echo "-- $*"; }

# msiexec with a verbose log; the exit status is the test's to judge.
msiexec_run() { # LOG ARGS...
    local log=$1
    shift
    wine_run msiexec "$@" /qn /l*v "$(wine_path "$work/$log")" >"$work/$log.out" 2>&1
}
wine_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# 3010 is success that asks for a restart.
expect_status() { # WHAT ACTUAL
    [ "$2" = 0 ] || [ "$2" = 3010 ] || fail "$1: exit status $2 (logs in $work)"
}
uninstall_entries() { # the DisplayName/DisplayVersion lines of the programs installed
    wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
        tr -d '\r' | grep -E '^ +(DisplayName|DisplayVersion) ' | sed 's/^ *//; s/ \+REG_SZ \+/=/'
}
version=$(msiinfo export "$msi" Property | tr -d '\r' | awk '$1 == "ProductVersion" { print $2 }')
name=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductName" { print $2 }')

step "a fresh prefix"
# wine_run waits too for what wineboot leaves setting up the prefix.
wine_run wineboot -i >/dev/null 2>&1
folder="$prefix/drive_c/Program Files/Quorvast"
[ -d "$prefix/drive_c/Program Files" ] || fail "no Program Files folder in the prefix"
rm -rf "$prefix/drive_c/temp"

step "install with DBQ over the administrator's file DSN"
# The administrator's file DSN for the driver of this office (the SQLite
# driver here), made before the install and naming another database.
db=$work/anlagen.db
mkdir -p "$folder"
"$build/tools/make_demo_db" dsn "$folder/Quorvast.dsn" "$work/elsewhere.db"
if [ -n "${WINEARCH:-}" ]; then
    sed -i 's|/x86_64-linux-gnu/|/i386-linux-gnu/|' "$folder/Quorvast.dsn"
fi
cp "$folder/Quorvast.dsn" "$work/dsn.before"
# A path that the file DSN cannot hold ends the install: nothing is left
# installed, and the file DSN is as it was.
msiexec_run refused.log /i "$(wine_path "$msi")" 'DBQ=C:\Daten\a;PWD=x.accdb'
status=$?
[ "$status" != 0 ] && [ "$status" != 3010 ] || fail "a DBQ with a semicolon was installed"
[ -z "$(uninstall_entries)" ] || fail "an entry after a failed install: $(uninstall_entries)"
[ ! -e "$folder/quorvast.exe" ] || fail "the program stayed after a failed install"
cmp -s "$folder/Quorvast.dsn" "$work/dsn.before" || fail "a failed install changed the file DSN"
# A folder, its backslash last: it reaches the program whole (not as a quote,
# the closing one escaped) by the action that doubles it, and is refused.
msiexec_run folder.log /i "$(wine_path "$msi")" 'DBQ=C:\Daten\'
status=$?
[ "$status" != 0 ] && [ "$status" != 3010 ] || fail "a DBQ naming a folder was installed"
started() { tr -d '\000' <"$work/folder.log" | grep -q "^Action start [0-9:]*: $1\.\$"; }
{ started NameDatabaseEndingInBackslash && ! started NameDatabase; } ||
    fail "a DBQ ending in a backslash was not handed on by the action that keeps it whole"
# The program's refusal (Wine hands its output on to msiexec's).
grep -q 'ends with a separator: it names a folder' "$work/folder.log.out" ||
    fail "the folder was not refused as one: $(cat "$work/folder.log.out")"
[ -z "$(uninstall_entries)" ] || fail "an entry after a failed install: $(uninstall_entries)"
cmp -s "$folder/Quorvast.dsn" "$work/dsn.before" || fail "a failed install changed the file DSN"

sed "s|^Database=.*|Database=$db|" "$folder/Quorvast.dsn" | sed 's/$/\r/' >"$work/dsn.expected"
msiexec_run install.log /i "$(wine_path "$msi")" "DBQ=$db"
expect_status install $?
cmp -s "$folder/Quorvast.dsn" "$work/dsn.expected" ||
    fail "the file DSN does not name DBQ: $(cat -A "$folder/Quorvast.dsn")"
unzip -q "$zip" -d "$work/zipped"
(cd "$work/zipped" && find . -type f ! -name Quorvast.dsn) | while read -r f; do
    cmp -s "$work/zipped/$f" "$folder/$f" || fail "not installed as packed: $f"
done || exit 1
[ -d "$prefix/drive_c/temp" ] || fail "c:\\temp\\ was not created"
[ -n "$(find "$prefix/drive_c" -name Quorvast.lnk -path '*Start Menu*')" ] || fail "no Start-menu shortcut"
[ "$(uninstall_entries)" = "$(printf 'DisplayName=%s\nDisplayVersion=%s' "$name" "$version")" ] ||
    fail "the entry in Apps & features: $(uninstall_entries)"

step "the roads from the installed folder"
for road in full unattended; do
    ROAD_WINE_LOADER=$loader ROAD_DATABASE=$db \
        "$here/operator_road_test.sh" "$build" "$road" "$folder" "$prefix" >"$work/road-$road.log" 2>&1 ||
        fail "road $road: $(tail -5 "$work/road-$road.log")"
done

step "upgrade to a newer package"
# The administrator edits the file DSN afterwards; the newer package brings
# a changed INSTALL.txt.
printf 'ReadOnly=1\r\n' >>"$folder/Quorvast.dsn"
cp "$folder/Quorvast.dsn" "$work/dsn.edited"
mkdir "$work/newer"
(cd "$work/zipped" && cp -r . "$work/newer/") && echo "newer" >>"$work/newer/INSTALL.txt"
newer_zip=$work/$(basename "$zip")
(cd "$work/newer" && zip -qr "$newer_zip" .)
newer_version=$(awk -F. -v OFS=. '{ $NF = $NF + 1; print }' <<<"$version")
"$root/scripts/build-msi.sh" "$newer_zip" "$work/newer.msi" "$newer_version" >/dev/null ||
    fail "no newer package"
msiexec_run upgrade.log /i "$(wine_path "$work/newer.msi")"
expect_status upgrade $?
[ "$(uninstall_entries)" = "$(printf 'DisplayName=%s\nDisplayVersion=%s' "$name" "$newer_version")" ] ||
    fail "after the upgrade: $(uninstall_entries)"
cmp -s "$folder/Quorvast.dsn" "$work/dsn.edited" || fail "the upgrade changed the edited file DSN"
cmp -s "$folder/INSTALL.txt" "$work/newer/INSTALL.txt" || fail "the upgrade left the old INSTALL.txt"

step "repair"
# Wine's msiexec has no /f yet: REINSTALL=ALL is what /fa asks for.
rm "$folder/Qt6Gui.dll"
msiexec_run repair.log /i "$(wine_path "$work/newer.msi")" REINSTALL=ALL REINSTALLMODE=amus
expect_status repair $?
cmp -s "$folder/Qt6Gui.dll" "$work/zipped/Qt6Gui.dll" || fail "the repair did not bring back Qt6Gui.dll"
cmp -s "$folder/Quorvast.dsn" "$work/dsn.edited" || fail "the repair changed the edited file DSN"

step "uninstall"
msiexec_run uninstall.log /x "$(wine_path "$work/newer.msi")"
expect_status uninstall $?
[ -z "$(uninstall_entries)" ] || fail "an entry is left: $(uninstall_entries)"
[ "$(ls -A "$folder")" = Quorvast.dsn ] || fail "left in the folder: $(ls -A "$folder")"
cmp -s "$folder/Quorvast.dsn" "$work/dsn.edited" || fail "the uninstall changed the file DSN"
[ -z "$(find "$prefix/drive_c" -name Quorvast.lnk)" ] || fail "the shortcut is left"
[ -d "$prefix/drive_c/temp" ] || fail "the uninstall removed c:\\temp\\"

step "install without DBQ where no file DSN is there, then name the database"
rm "$folder/Quorvast.dsn"
msiexec_run sample.log /i "$(wine_path "$msi")"
expect_status "install without DBQ" $?
sed 's/$/\r/' "$root/packaging/windows/Quorvast.dsn" >"$work/sample.expected"
cmp -s "$folder/Quorvast.dsn" "$work/sample.expected" ||
    fail "the sample file DSN: $(cat -A "$folder/Quorvast.dsn")"
# "ü" and "ß" in the ANSI code page (1252 here), as the driver manager reads them.
msiexec_run rename.log /i "$(wine_path "$msi")" REINSTALL=ALL REINSTALLMODE=amus \
    'DBQ=\\server\share\Grüße\Anlagen.accdb'
expect_status "reinstall with DBQ" $?
printf '[ODBC]\r\nDRIVER={Microsoft Access Driver (*.mdb, *.accdb)}\r\nDBQ=\\\\server\\share\\Gr\xfc\xdfe\\Anlagen.accdb\r\nReadOnly=0\r\n' \
    >"$work/ansi.expected"
cmp -s "$folder/Quorvast.dsn" "$work/ansi.expected" ||
    fail "DBQ in ANSI: $(cat -A "$folder/Quorvast.dsn")"
msiexec_run uninstall2.log /x "$(wine_path "$msi")"
expect_status "second uninstall" $?

"$wineserver_bin" -k 2>/dev/null
rm -rf "$work"
echo "installer: every step passed"
