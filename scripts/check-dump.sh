#!/usr/bin/env bash
# The engine's results must not depend on the compiler or its optimisation:
# designs the seeded specifications of pmfir_dump with the test build
# (gcc, RelWithDebInfo, the engine at -O3), with the engine at gcc's -O2,
# with CMake's Release and with clang, and fails when any result bit differs. Only the sign of a NaN may differ
# (IEEE 754 leaves it open); NaNs are compared without it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8

# dump DIR: builds pmfir_dump in DIR (configured by the caller) and dumps.
dump() {
    cmake --build "$1" -j "$jobs" --target pmfir_dump > "$1/dump-build.log" 2>&1 || {
        cat "$1/dump-build.log"
        echo "check-dump: building pmfir_dump in $1 failed" >&2
        exit 1
    }
    "$1/pmfir_dump" "$1/designs.dump" 2>/dev/null
    # A NaN without its sign: single 7fc00000 / ffc00000, double 7ff8... / fff8...
    sed -i -e 's/ffc00000/7fc00000/g' -e 's/fff8000000000000/7ff8000000000000/g' "$1/designs.dump"
}

configure() {
    local dir=$1
    shift
    "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
}

mkdir -p build-dump-o2 build-dump-o3 build-dump-clang
configure build-dump-o2 cmake -S . -B build-dump-o2 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPMFIR_BENCHMARKS=OFF \
    -DPMFIR_ENGINE_O3=OFF
configure build-dump-o3 cmake -S . -B build-dump-o3 -G Ninja -DCMAKE_BUILD_TYPE=Release -DPMFIR_BENCHMARKS=OFF
configure build-dump-clang env CC=clang CXX=clang++ cmake -S . -B build-dump-clang -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPMFIR_BENCHMARKS=OFF
dump build
dump build-dump-o2
dump build-dump-o3
dump build-dump-clang

status=0
for other in build-dump-o2 build-dump-o3 build-dump-clang; do
    if ! cmp -s build/designs.dump "$other/designs.dump"; then
        echo "check-dump: the designs of $other differ from those of build:" >&2
        cmp build/designs.dump "$other/designs.dump" >&2 || true
        status=1
    fi
done
[ $status -ne 0 ] || echo "engine: $(grep -c '^#' build/designs.dump) seeded designs bit-identical with gcc -O2, gcc -O3 (RelWithDebInfo and Release) and clang"
exit $status
