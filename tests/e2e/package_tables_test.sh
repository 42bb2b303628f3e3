#!/usr/bin/env bash
# The Windows Installer package's tables, read back with msitools' msiinfo
# (not wixl, its writer), from packages built of a stand-in zip of the
# program folder: quick, with no Wine and no Qt for Windows. The long
# installer test under Wine tries what these tables do; this one says at
# once when an edit of quorvast.wxs or build-msi.sh changes them: the custom
# actions that name the database (their command lines, deferred and without
# impersonation, failing the install when the program refuses), when they
# run, c:\temp\ kept after an uninstall, the program folder of each
# bitness, the upgrade of one's own bitness.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/quorvast-package-tables.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "package tables: $*" >&2
    failures=$((failures + 1))
}
# The row of TABLE whose first field is KEY, its fields parted by tabs.
row() { # MSI TABLE KEY
    msiinfo export "$1" "$2" | tr -d '\r' | awk -F'\t' -v key="$3" 'NR > 3 && $1 == key'
}
field() { # MSI TABLE KEY N
    row "$1" "$2" "$3" | cut -f"$4"
}
expect() { # WHAT ACTUAL EXPECTED
    [ "$2" = "$3" ] || fail "$1: '$2', not '$3'"
}

version=$(sed -n 's/^project(Quorvast VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
for arch in x64 x86; do
    case $arch in
    x64) gcc_dll=libgcc_s_seh-1.dll program_files=ProgramFiles64Folder component_bits=256 ;;
    x86) gcc_dll=libgcc_s_dw2-1.dll program_files=ProgramFilesFolder component_bits=0 ;;
    esac
    # Every file the package source names, each holding its own name.
    folder=$work/$arch/program
    sed -n 's|.*Source="$(var.SourceDir)/\([^"]*\)".*|\1|p' "$root/packaging/windows/quorvast.wxs" |
        sed "s|\$(var.GccRuntime)|$gcc_dll|" | while read -r file; do
        mkdir -p "$folder/$(dirname "$file")"
        echo "$file" >"$folder/$file"
    done
    zip=$work/$arch/quorvast-windows-$arch.zip
    (cd "$folder" && zip -qr "$zip" .)
    msi=$work/$arch/quorvast.msi
    "$root/scripts/build-msi.sh" "$zip" "$msi" >/dev/null || {
        fail "$arch: the package was not built"
        continue
    }

    expect "$arch: NameDatabase's command line" "$(field "$msi" CustomAction NameDatabase 4)" \
        '--set-database "[DBQ]"'
    # A backslash before the closing quote escapes it: a DBQ ending in one has it doubled.
    expect "$arch: NameDatabaseEndingInBackslash's command line" \
        "$(field "$msi" CustomAction NameDatabaseEndingInBackslash 4)" '--set-database "[DBQ]\"'
    expect "$arch: WriteSampleDsn's command line" "$(field "$msi" CustomAction WriteSampleDsn 4)" \
        '--set-database "C:\Daten\Anlagen.accdb" --keep-existing'
    for action in NameDatabase NameDatabaseEndingInBackslash WriteSampleDsn; do
        type=$(field "$msi" CustomAction "$action" 2)
        expect "$arch: $action runs the installed program" "$(field "$msi" CustomAction "$action" 3)" \
            QuorvastExe
        # 18: an executable among the installed files; 1024 deferred, 2048
        # as the system (the program folder is the administrator's); 64
        # would let the install go on when the program refuses the path.
        expect "$arch: $action's type" "$((type & (63 | 64 | 1024 | 2048)))" $((18 | 1024 | 2048))
    done
    installed=$(field "$msi" InstallExecuteSequence InstallFiles 3)
    finalized=$(field "$msi" InstallExecuteSequence InstallFinalize 3)
    for action in NameDatabase NameDatabaseEndingInBackslash WriteSampleDsn; do
        at=$(field "$msi" InstallExecuteSequence "$action" 3)
        { [ -n "$at" ] && [ "$at" -gt "$installed" ] && [ "$at" -lt "$finalized" ]; } ||
            fail "$arch: $action runs at $at, not between InstallFiles ($installed) and InstallFinalize ($finalized)"
    done
    expect "$arch: when NameDatabase runs" "$(field "$msi" InstallExecuteSequence NameDatabase 2)" \
        'DBQ AND NOT (DBQ >> "\") AND NOT REMOVE~="ALL"'
    expect "$arch: when NameDatabaseEndingInBackslash runs" \
        "$(field "$msi" InstallExecuteSequence NameDatabaseEndingInBackslash 2)" 'DBQ >> "\" AND NOT REMOVE~="ALL"'
    expect "$arch: when WriteSampleDsn runs" "$(field "$msi" InstallExecuteSequence WriteSampleDsn 2)" \
        'NOT DBQ AND NOT REMOVE~="ALL"'

    expect "$arch: c:\\temp\\ stays after an uninstall (Permanent)" \
        "$(field "$msi" Component OutputFolder 4)" $((component_bits + 16))
    expect "$arch: the output folder" "$(field "$msi" CustomAction SetOutputFolder 4)" 'C:\temp\'
    expect "$arch: the program folder" "$(field "$msi" Directory INSTALLFOLDER 2)" "$program_files"
    expect "$arch: the program's component bitness" \
        "$(( $(field "$msi" Component "$(field "$msi" File QuorvastExe 2)" 4) & 256 ))" "$component_bits"
    expect "$arch: the version" "$(field "$msi" Property ProductVersion 2)" "$version"
    expect "$arch: no Change button" "$(field "$msi" Property ARPNOMODIFY 2)" 1
    upgrade_code=$(field "$msi" Property UpgradeCode 2)
    [ -n "$(row "$msi" Upgrade "$upgrade_code")" ] || fail "$arch: no upgrade of its own code"
    eval "code_$arch=\$upgrade_code"
done
# Each bitness is a program of its own: neither upgrades the other away.
[ "${code_x64:-}" != "${code_x86:-}" ] || fail "both bitnesses share the upgrade code ${code_x64:-}"

if [ "$failures" -gt 0 ]; then
    echo "package tables: $failures failed"
    exit 1
fi
echo "package tables: every table as it should be"
