#!/usr/bin/env bash
# Builds pmfir and runs every test: once as built normally, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Quiet when all is well: each run prints its skipped tests with the reason
# and ctest's closing summary line. A failing build prints its log; a failing
# test prints its whole output. The full logs stay in each build folder
# (build.log, test.log). The fuzz run (scripts/fuzz.sh) comes between.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-floors.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8

# build DIR CMAKE-OPTIONS...: configures and builds, printing the log only on failure.
build() {
    local dir=$1
    shift
    if ! { cmake -S . -B "$dir" -G Ninja "$@" && cmake --build "$dir" -j "$jobs"; } > "$dir.log" 2>&1; then
        cat "$dir.log"
        echo "test.sh: the build in $dir failed" >&2
        exit 1
    fi
    mv "$dir.log" "$dir/build.log"
}

# run_tests DIR [VAR=VALUE...]: runs the tests, prints what did not pass.
run_tests() {
    local dir=$1 log=$1/test.log status=0
    shift
    env "$@" ctest --test-dir "$dir" --output-on-failure -j "$jobs" > "$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        # Everything but the progress lines of the tests that passed: the
        # failing tests' output and ctest's closing lines.
        grep -vE -e '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' -e '^ +Start +[0-9]+: ' "$log"
        return "$status"
    fi
    local name reason pattern
    while IFS= read -r name; do
        # The name as a regular expression: parametrised tests carry
        # "# GetParam() = ..." in theirs.
        pattern=$(printf '%s' "$name" | sed 's/[][\\.*^$()+?{}|]/\\&/g')
        reason=$(env "$@" ctest --test-dir "$dir" -R "^${pattern}\$" -V 2>&1 |
                 grep -A1 -E '^[0-9]+: .*: Skipped$' | sed -n '2s/^[0-9]*: //p')
        echo "skipped: $name: ${reason:-no reason given}"
    done < <(sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/p' "$log")
    grep -E '^[0-9]+% tests passed' "$log"
}

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests (build)"
run_tests build

# Before the last run, so that ctest's summary line stays the closing line.
echo "== the engine's bits with other compilers, optimisation and C libraries (build-dump-*)"
scripts/check-dump.sh
echo "== fuzzing (build-fuzz)"
scripts/fuzz.sh

build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPMFIR_SANITIZE=ON -DPMFIR_BENCHMARKS=OFF
echo "== tests under the sanitizers (build-sanitize)"
run_tests build-sanitize ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
