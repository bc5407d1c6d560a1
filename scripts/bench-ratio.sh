#!/usr/bin/env bash
# The working tree's speed as a ratio to revision REV's, measured in one run:
# builds pmfir_bench from both (RelWithDebInfo), runs the two alternately on
# one core (which goes first changing every round), ROUNDS times 3
# repetitions each, and prints for every benchmark both have the fastest and
# the median time of each and their ratios (ours over REV's; below 1 is
# faster). The fastest is the steadier figure on a shared machine:
# interference only ever adds time.
#
#   scripts/bench-ratio.sh REV [FILTER] [ROUNDS]
#
# FILTER is a benchmark regular expression (default '^design'), ROUNDS
# defaults to 6. BENCH_CPU chooses the core (default 1, where there is one:
# interrupts tend to go to the first).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: scripts/bench-ratio.sh REV [FILTER] [ROUNDS]" >&2; exit 2; }
rev=$1
filter=${2:-^design}
rounds=${3:-6}
cpu=${BENCH_CPU:-$([ "$(nproc 2>/dev/null || echo 1)" -gt 1 ] && echo 1 || echo 0)}
. scripts/revision-lib.sh

checkout_revision bench-ratio "$rev"
build_target bench-ratio "$base/src" "$base/build" pmfir_bench
build_target bench-ratio . build-bench-ratio pmfir_bench

pin=()
command -v taskset > /dev/null && pin=(taskset -c "$cpu")
# run LABEL BINARY: one round, "LABEL name time" per repetition.
run() {
    "${pin[@]}" "$2" --benchmark_filter="$filter" --benchmark_min_time=0.05 --benchmark_repetitions=3 \
        --benchmark_format=csv 2> /dev/null |
        awk -F, -v label="$1" '/^"/ && $1 !~ /_(mean|median|stddev|cv)"$/ { gsub(/"/, "", $1); print label, $1, $3 }'
}
# The order changes every round: whichever runs first in a round tends to
# be the slower.
for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then
        run before "$base/build/pmfir_bench"
        run after build-bench-ratio/pmfir_bench
    else
        run after build-bench-ratio/pmfir_bench
        run before "$base/build/pmfir_bench"
    fi
done > "$base/times"

echo "pmfir_bench, $rounds rounds × 3 repetitions alternately on CPU $cpu; times in the benchmarks' units"
awk -v rev="$rev" '
    { t[$2, $1] = t[$2, $1] " " $3; if (!($2 in seen)) { seen[$2] = 1; order[++count] = $2 } }
    function sorted(s, a,   n, i, j, x) {
        n = split(s, a, " ")
        for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > x + 0; --j) a[j + 1] = a[j]; a[j + 1] = x }
        return n
    }
    function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    END {
        printf "%-44s %10s %10s %10s %10s %7s %7s\n", "benchmark", rev " min", "ours min", rev " med", "ours med", "min", "med"
        for (i = 1; i <= count; ++i) {
            name = order[i]
            if (!((name, "before") in t) || !((name, "after") in t)) continue
            nb = sorted(t[name, "before"], b); na = sorted(t[name, "after"], a)
            printf "%-44s %10.2f %10.2f %10.2f %10.2f %7.3f %7.3f\n", name, b[1], a[1], median(b, nb), median(a, na),
                a[1] / b[1], median(a, na) / median(b, nb)
        }
    }' "$base/times"
