# Sourced by the scripts that compare the working tree with a revision
# (dump-diff.sh, bench-ratio.sh): the revision in a temporary worktree,
# removed on exit, and a build of one target.

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8

# checkout_revision SCRIPT REV: REV checked out in "$base/src", $base a new
# temporary folder; both go when the script exits.
checkout_revision() {
    git rev-parse --verify --quiet "$2^{commit}" > /dev/null || { echo "$1: no revision $2" >&2; exit 2; }
    base=$(mktemp -d "${TMPDIR:-/tmp}/pmfir-$1.XXXXXX")
    trap 'git worktree remove --force "$base/src" > /dev/null 2>&1 || true; rm -rf "$base"' EXIT
    git worktree add --detach "$base/src" "$2" > /dev/null 2>&1
}

# build_target SCRIPT SOURCE BUILD TARGET [CMAKE_OPTION...]: configures
# SOURCE into BUILD (RelWithDebInfo) and builds TARGET, its log in
# BUILD/SCRIPT.log, shown when the build fails.
build_target() {
    local script=$1 source=$2 build=$3 target=$4
    shift 4
    mkdir -p "$build"
    cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$build/$script.log" 2>&1 &&
        cmake --build "$build" -j "$jobs" --target "$target" >> "$build/$script.log" 2>&1 || {
        cat "$build/$script.log"
        echo "$script: building $target from $source failed" >&2
        exit 1
    }
}
