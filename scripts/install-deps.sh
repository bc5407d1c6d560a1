#!/usr/bin/env bash
# Installs what building and testing pmfir needs, from Debian's packages,
# when it is missing.
set -euo pipefail
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v cc >/dev/null || need+=(gcc)
command -v tmux >/dev/null || need+=(tmux)
command -v clang++ >/dev/null || need+=(clang)
# libFuzzer, for scripts/fuzz.sh
compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' >/dev/null || need+=(libclang-rt-dev)
# The manual page's check renders it.
command -v man >/dev/null || need+=(man-db)
command -v groff >/dev/null || need+=(groff-base)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# pmfir-print draws the printer file's pages through cairo in a monospaced
# font found through fontconfig; its tests read them back with poppler.
command -v pkg-config >/dev/null || need+=(pkg-config)
[ -f /usr/include/cairo/cairo-pdf.h ] || need+=(libcairo2-dev)
[ -f /usr/include/fontconfig/fontconfig.h ] || need+=(libfontconfig-dev)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || need+=(fonts-dejavu-core)
command -v pdfinfo >/dev/null || need+=(poppler-utils)
[ -f /usr/include/mpfr.h ] || need+=(libmpfr-dev libgmp-dev)
# pmfir-export writes and its tests read JSON with nlohmann-json.
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
# The export tests read the exports with NumPy under pytest (Debian's
# python3); the Python module is pybind11 over NumPy, and pip installs it
# from the source tree into a virtual environment.
[ -f /usr/include/pybind11/pybind11.h ] || need+=(pybind11-dev)
/usr/bin/python3 -c 'import sysconfig, os, sys; sys.exit(not os.path.exists(sysconfig.get_paths()["include"] + "/Python.h"))' 2>/dev/null || need+=(python3-dev)
/usr/bin/python3 -c 'import numpy' 2>/dev/null || need+=(python3-numpy)
/usr/bin/python3 -c 'import pytest' 2>/dev/null || need+=(python3-pytest)
/usr/bin/python3 -c 'import ensurepip, venv' 2>/dev/null || need+=(python3-venv)
/usr/bin/python3 -c 'import setuptools, wheel' 2>/dev/null || need+=(python3-setuptools python3-wheel)
# The companions' command lines (pmfir-design's too).
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
# The package test asks fontconfig which font pmfir-print draws with.
command -v fc-match >/dev/null || need+=(fontconfig)
if [ ${#need[@]} -gt 0 ]; then
    # One line says what is installed; apt's own output goes to a log, shown
    # only when it fails.
    log=${TMPDIR:-/tmp}/pmfir-install-deps.log
    echo "install-deps.sh: installing ${need[*]} (apt's output in $log)"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! { $sudo apt-get update -qq &&
           DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"; } > "$log" 2>&1; then
        cat "$log" >&2
        echo "install-deps.sh: the installation failed (log: $log)" >&2
        exit 1
    fi
fi
