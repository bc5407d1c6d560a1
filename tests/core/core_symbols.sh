#!/usr/bin/env bash
# Runs the library floor's probe program and fails when any function or
# object of the dialogue's floors (console, session, platform with its
# terminal code, the subsystems, the stage loop) is defined in it.
#
#   core_symbols.sh PROBE LIBRARY...
#
# With CORE_SYMBOLS_RUN=0 the program is only read, not run (a command or a
# Python module that needs arguments or an interpreter); CORE_SYMBOLS_RECORDS
# replaces the list of the dialogue's record types (a program that writes
# through the platform's files, whose drive functions take its FileSystem,
# leaves that one out).
set -euo pipefail
probe=$1
shift
[ "${CORE_SYMBOLS_RUN:-1}" = 0 ] || "$probe"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Strong definitions only: the weak ones are inline functions and template
# instances (the standard library's) that any two programs may share.
strong() { nm --defined-only "$@" 2> /dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u; }
strong "$@" > "$tmp/dialogue"
[ -s "$tmp/dialogue" ] || { echo "core_symbols: no symbols read from $*" >&2; exit 1; }
nm --defined-only "$probe" | awk 'NF == 3 { print $3 }' | sort -u > "$tmp/probe"
comm -12 "$tmp/dialogue" "$tmp/probe" > "$tmp/common"
# Types of the dialogue's records in any symbol (an inline function of a
# header-only floor leaves no strong definition to compare).
records=${CORE_SYMBOLS_RECORDS:-'Console|ConsoleIO|Session|ScreenModel|TextScreen|TerminalState|FileSystem|PrinterStream'}
nm --defined-only -C "$probe" | grep -E "pmfir::($records)\b" >> "$tmp/common" || true
if [ -s "$tmp/common" ]; then
    echo "core_symbols: the library floor brought in dialogue code:" >&2
    c++filt < "$tmp/common" | head -n 20 >&2
    exit 1
fi
echo "core_symbols: $(wc -l < "$tmp/probe") symbols in the probe," \
    "none of the $(wc -l < "$tmp/dialogue") of the dialogue's floors"
