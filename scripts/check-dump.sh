#!/usr/bin/env bash
# The engine's results must not depend on the compiler, its optimisation or
# the C library: designs the seeded specifications of pmfir_dump with the
# test build (gcc, RelWithDebInfo, the engine at -O3), with the engine at
# gcc's -O2, with CMake's Release and with clang, and with the test build
# linked to a C library whose cos, sin, atan and log10 round every result
# correctly (MPFR's, pmfir_dump_rounded_libm), and fails when any result bit
# differs. Only the sign of a NaN may differ (IEEE 754 leaves it open); NaNs
# are compared without it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8

# build DIR TARGET: builds TARGET in DIR (configured by the caller).
build() {
    cmake --build "$1" -j "$jobs" --target "$2" > "$1/dump-build.log" 2>&1 || {
        cat "$1/dump-build.log"
        echo "check-dump: building $2 in $1 failed" >&2
        exit 1
    }
}

# A NaN without its sign: single 7fc00000 / ffc00000, double 7ff8... / fff8...
unsign_nans() {
    sed -i -e 's/ffc00000/7fc00000/g' -e 's/fff8000000000000/7ff8000000000000/g' "$1"
}

# dump DIR: builds pmfir_dump in DIR and dumps into DIR/designs.dump.
dump() {
    build "$1" pmfir_dump
    "$1/pmfir_dump" "$1/designs.dump" 2>/dev/null
    unsign_nans "$1/designs.dump"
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

# The test build against the correctly rounding C library; its report of the
# calls it took shows that the wrapping took.
build build pmfir_dump_rounded_libm
mkdir -p build/dump-rounded-libm
build/tests/pmfir_dump_rounded_libm build/dump-rounded-libm/designs.dump 2> build/dump-rounded-libm/stderr.log
unsign_nans build/dump-rounded-libm/designs.dump
calls=$(sed -n 's/^rounded_libm: cos \([0-9]*\) sin \([0-9]*\) atan \([0-9]*\) log10 \([0-9]*\)$/\1 + \2 + \3 + \4/p' \
        build/dump-rounded-libm/stderr.log)
if [ -z "$calls" ] || [ $((calls)) -eq 0 ]; then
    echo "check-dump: pmfir_dump_rounded_libm took no call of the C library's functions: the wrapping did not take" >&2
    exit 1
fi

status=0
for other in build-dump-o2 build-dump-o3 build-dump-clang build/dump-rounded-libm; do
    if ! cmp -s build/designs.dump "$other/designs.dump"; then
        echo "check-dump: the designs of $other differ from those of build:" >&2
        cmp build/designs.dump "$other/designs.dump" >&2 || true
        status=1
    fi
done
[ $status -ne 0 ] || echo "engine: $(grep -c '^#' build/designs.dump) seeded designs bit-identical with gcc -O2, gcc -O3" \
    "(RelWithDebInfo and Release), clang, and a correctly rounding C library ($((calls)) calls of its functions)"
exit $status
