#!/usr/bin/env bash
# Builds pmfir and starts the filter design package in workspace/.
#
# The workspace is set up on first use: the package's parameter file VORL.PAR
# (colour display, printer type 1, the package title, the program names) and
# the package's two programs, SELECT.EXE (the program selection) and
# PMFIR.EXE (the FIR design program), as links to the built programs. The
# package shell then starts PMFIR.EXE there and follows HI.BAT when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target pmfir pmfir_select >/dev/null

mkdir -p workspace
if [ ! -f workspace/VORL.PAR ]; then
    printf '%s\r\n' 0 "QUENBROOK FILTER DESIGN PACKAGE" 1 2 SELECT.EXE PMFIR.EXE "" "" "" \
        > workspace/VORL.PAR
fi
ln -sfn ../build/pmfir workspace/PMFIR.EXE
ln -sfn ../build/pmfir_select workspace/SELECT.EXE

exec scripts/package-shell.sh workspace PMFIR.EXE
