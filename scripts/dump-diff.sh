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
. scripts/revision-lib.sh

checkout_revision dump-diff "$rev"
build_target dump-diff "$base/src" "$base/build" pmfir_dump -DPMFIR_BENCHMARKS=OFF
build_target dump-diff . build-dump-diff pmfir_dump -DPMFIR_BENCHMARKS=OFF
"$base/build/pmfir_dump" "$base/before.dump" 2> /dev/null
build-dump-diff/pmfir_dump "$base/after.dump" 2> /dev/null

if cmp -s "$base/before.dump" "$base/after.dump"; then
    echo "dump-diff: $(grep -c '^#' "$base/after.dump") seeded designs bit-identical with $rev"
    exit 0
fi
# One line per design, "#N spec=..." first: the numbers of those that differ.
differing=$(diff "$base/before.dump" "$base/after.dump" | sed -n 's/^> \(#[0-9]*\) .*/\1/p' || true)
echo "dump-diff: $(echo "$differing" | grep -c . || true) designs differ from $rev:" \
    "$(echo "$differing" | head -n 10 | tr '\n' ' ')" >&2
exit 1
