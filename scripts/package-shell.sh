#!/usr/bin/env bash
# The package shell: runs a program of the workspace and then follows HI.BAT,
# the batch file the package's programs leave behind.
#
#   scripts/package-shell.sh WORKSPACE [PROGRAM]     (PROGRAM defaults to PMFIR.EXE)
#
# Installed, and in the build folder, it is the command pmfir-shell.
#
# After each program the first line of WORKSPACE/HI.BAT names the next one.
# A missing HI.BAT or a first line of blanks ends the chain. HI.BAT is data,
# never a script: the name must be one plain file name (optionally after a
# drive letter A-E and a colon, which names the workspace's drive folder) of
# an executable file in the workspace; it is run directly, with the workspace
# as its working directory, and no shell ever interprets it. A program that
# ends with a non-zero status (end of input, a fatal error) also ends the
# chain, and the shell ends with that status.
set -uo pipefail

if [ "${1-}" = --help ]; then
    echo "usage: ${0##*/} WORKSPACE [PROGRAM]: runs PROGRAM (default PMFIR.EXE) of the workspace, then what HI.BAT names"
    exit 0
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: ${0##*/} WORKSPACE [PROGRAM]" >&2
    exit 64
fi
workspace=$1
program=${2:-PMFIR.EXE}
cd "$workspace" || exit 66

# The file a program name stands for, or nothing when the name is not a plain
# name of an executable file of the workspace.
program_path() {
    local name=$1 folder=. file
    if [[ $name =~ ^[A-E]: ]]; then
        folder=${name:0:1}
        name=${name:2}
    fi
    case $name in
        '' | . | .. | */* | *:* | *\\*) return 1 ;;
    esac
    file=$folder/$name
    [ -f "$file" ] && [ -x "$file" ] || return 1
    printf '%s\n' "$file"
}

while :; do
    if ! path=$(program_path "$program"); then
        echo "package shell: '$program' is not a program of the workspace" >&2
        exit 127
    fi
    "$path"
    status=$?
    if [ "$status" -ne 0 ]; then
        exit "$status"
    fi

    [ -f HI.BAT ] || exit 0
    line=
    IFS= read -r line < HI.BAT || [ -n "$line" ] || exit 0
    line=${line%$'\r'}
    line=${line%$'\x1a'}
    # Blanks around the name are no part of it; a line of blanks ends the chain.
    line=${line#"${line%%[! ]*}"}
    line=${line%"${line##*[! ]}"}
    [ -n "$line" ] || exit 0
    if [[ $line == *" "* ]]; then
        echo "package shell: HI.BAT names '$line': one program name is expected" >&2
        exit 65
    fi
    program=$line
done
