#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz, apart from the gcc
# builds) and runs each for a bounded time: FUZZ_SECONDS each, 20 under CI
# and 5 otherwise. Prints the executions per second and the coverage each
# reached. A crash fails the run; its reproducer is kept in
# build-fuzz/artifacts/TARGET/ and belongs, once fixed, in
# tests/fuzz/regressions/TARGET/, which the test suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${FUZZ_SECONDS:-}" ]; then
    if [ "${CI:-}" = "true" ]; then FUZZ_SECONDS=20; else FUZZ_SECONDS=5; fi
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPMFIR_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" >/dev/null

status=0
for target in number line_editor coefficient_file parameter_file printer_file terminal_replies design_spec; do
    corpus=build-fuzz/corpus/$target
    artifacts=build-fuzz/artifacts/$target/
    mkdir -p "$corpus" "$artifacts"
    log=build-fuzz/$target.log
    dict=()
    [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "build-fuzz/tests/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$FUZZ_SECONDS" -timeout=10 \
        -rss_limit_mb=1024 -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
        done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
        runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
        cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
        ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$done_line")
        rate=$(sed -nE 's/.* exec\/s: ([0-9]+).*/\1/p' <<<"$done_line")
        printf 'fuzz %-17s %8s runs  %6s exec/s  cov %5s  ft %5s\n' "$target" "$runs" "$rate" "$cov" "$ft"
    else
        echo "fuzz $target: FAILED, reproducer in $artifacts (log $log):" >&2
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
        status=1
    fi
done
exit $status
