#!/usr/bin/env bash
# Before/after proof of an engine change that must keep every bit: dumps the
# seeded designs of pmfir_dump with revision REV (default HEAD) and with the
# working tree, and fails when any design differs, naming the first ones.
#
#   scripts/dump-diff.sh [REV]
#
# REV is built in a temporary worktree under ${TMPDIR:-/tmp}; the working
# tree's pmfir_dump is built in build-dump-diff/. Both builds are gcc
# RelWithDebInfo, as the test command's own build.
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:-HEAD}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8

git rev-parse --verify --quiet "$rev^{commit}" > /dev/null || { echo "dump-diff: no revision $rev" >&2; exit 2; }
base=$(mktemp -d "${TMPDIR:-/tmp}/pmfir-dump-diff.XXXXXX")
cleanup() {
    git worktree remove --force "$base/src" > /dev/null 2>&1 || true
    rm -rf "$base"
}
trap cleanup EXIT
git worktree add --detach "$base/src" "$rev" > /dev/null 2>&1

# build_dump SOURCE BUILD OUT: configures and builds pmfir_dump, dumps to OUT.
build_dump() {
    mkdir -p "$2"
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPMFIR_BENCHMARKS=OFF > "$2/dump-diff.log" 2>&1 &&
        cmake --build "$2" -j "$jobs" --target pmfir_dump >> "$2/dump-diff.log" 2>&1 || {
        cat "$2/dump-diff.log"
        echo "dump-diff: building pmfir_dump from $1 failed" >&2
        exit 1
    }
    "$2/pmfir_dump" "$3" 2> /dev/null
}

build_dump "$base/src" "$base/build" "$base/before.dump"
build_dump . build-dump-diff "$base/after.dump"

if cmp -s "$base/before.dump" "$base/after.dump"; then
    echo "dump-diff: $(grep -c '^#' "$base/after.dump") seeded designs bit-identical with $rev"
    exit 0
fi
# One line per design, "#N spec=..." first: the numbers of those that differ.
differing=$(diff "$base/before.dump" "$base/after.dump" | sed -n 's/^> \(#[0-9]*\) .*/\1/p' || true)
echo "dump-diff: $(echo "$differing" | grep -c . || true) designs differ from $rev:" \
    "$(echo "$differing" | head -n 10 | tr '\n' ' ')" >&2
exit 1
