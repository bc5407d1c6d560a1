#!/usr/bin/env bash
# Builds pmfir and starts the filter design package in workspace/.
#
# pmfir-workspace (from the build folder) sets up the workspace: the
# package's parameter file VORL.PAR on first use (colour display, printer
# type 1, the package title, the program names) and the package's two
# programs, SELECT.EXE (the program selection) and PMFIR.EXE (the FIR design
# program), as links to the built programs. The package shell then starts
# PMFIR.EXE there and follows HI.BAT when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target pmfir pmfir_select pmfir_workspace >/dev/null

build/pmfir-workspace workspace
exec build/pmfir-shell workspace PMFIR.EXE
