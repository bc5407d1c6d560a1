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
export LC_ALL=C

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

# The 11-character short-name key of a name, as the PC's directory search
# takes it apart: up to eight characters before a blank, a point or a colon
# (a colon makes the character before it the drive and starts afresh), then
# after a point the three characters that follow it. Prints the drive letter
# (or nothing), a tab and the key.
short_key() {
    local name=$1 i=0 copied=0 c key='' drive='' ext
    while :; do
        c=${name:i:1}
        [ -n "$c" ] || c=' '
        if [ $copied -lt 8 ] && [ "$c" != ' ' ] && [ "$c" != . ] && [ "$c" != : ]; then
            key+=$c
            copied=$((copied + 1))
            i=$((i + 1))
        elif [ $copied -lt 8 ] && [ "$c" = : ]; then
            drive=${name:i-1:1}
            [ $i -gt 0 ] || drive='?'
            key=''
            copied=0
            i=$((i + 1))
        else
            break
        fi
    done
    ext=''
    [ "${name:i:1}" = . ] && ext=${name:i+1:3}
    printf '%s\t%-8s%-3s\n' "$drive" "$key" "$ext"
}

# The file a program name stands for, or nothing when the name is not a plain
# name of an executable file of the workspace. A name that is no file itself
# stands for a file with the same short name (SEL.EXEX, SELECTXYZ and
# "SELECT extra" stand for SEL.EXE, SELECTXY and SELECT), as on the PC.
program_path() {
    local name=$1 folder=. file wanted drive entry
    if [[ $name =~ ^[A-E]: ]]; then
        folder=${name:0:1}
        name=${name:2}
    fi
    case $name in
        '' | . | .. | */* | *:* | *\\*) ;;
        *)
            file=$folder/$name
            if [[ $name != *" "* ]] && [ -f "$file" ] && [ -x "$file" ]; then
                printf '%s\n' "$file"
                return 0
            fi
            ;;
    esac
    wanted=$(short_key "$1")
    drive=${wanted%%$'\t'*}
    [[ ${wanted#*$'\t'} == "        "* ]] && return 1  # no name part
    case $drive in
        '') folder=. ;;
        [A-E]) folder=$drive ;;
        *) return 1 ;;
    esac
    [ -d "$folder" ] || return 1
    for entry in "$folder"/*; do
        entry=${entry##*/}
        case $entry in *:*) continue ;; esac
        [ "$(short_key "$entry")" = $'\t'"${wanted#*$'\t'}" ] || continue
        file=$folder/$entry
        if [ -f "$file" ] && [ -x "$file" ]; then
            printf '%s\n' "$file"
            return 0
        fi
    done
    return 1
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
    program=$line
done
