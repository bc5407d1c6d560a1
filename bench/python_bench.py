"""Benchmark of the Python module (not a test): run it by hand.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py

pmfir.remez at 31 to 2001 taps, pmfir.design at the reference designs, the
binding's own cost per call, and the GIL released (designs on Python threads
overlap). Figures are medians; quote them with the machine's core count.
"""

import os
import pathlib
import statistics
import sys
import threading
import time

import pmfir

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "python"))
from menus import reference_cases  # noqa: E402


def median_seconds(call, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def per_call(call, count):
    """The mean time of one call over `count` calls, the best of five rounds."""
    best = float("inf")
    for _ in range(5):
        start = time.perf_counter()
        for _ in range(count):
            call()
        best = min(best, (time.perf_counter() - start) / count)
    return best


# Transition widths: the usual length estimate's for ripples 0.01 and 0.001
# at 31 and 129 taps, the long engine's benchmark rows from 501 taps.
WIDTHS = {31: 0.085, 129: 0.02, 501: 0.01, 1001: 0.005, 2001: 0.002}


def remez_lowpass(n):
    # Passband edge 0.2, weights 1 and 10.
    width = WIDTHS[n]
    return dict(numtaps=n, bands=[0, 0.2, 0.2 + width, 0.5], desired=[1, 0], weight=[1, 10])


def bench_remez():
    print("pmfir.remez, lowpass (passband 0.2, weights 1 and 10):")
    for n in (31, 129, 501, 1001, 2001):
        args = remez_lowpass(n)
        try:
            _, result = pmfir.remez(**args, full_output=True)
            status = f"converged, gap {result.gap:.1e}, {result.iterations} iterations"
        except pmfir.DesignError as e:
            status = e.result.status
        seconds = median_seconds(lambda: pmfir._remez(args["numtaps"], args["bands"], args["desired"],
                                                      args["weight"], "bandpass", None, 16, None),
                                 max(5, min(200, int(0.5 / max(1e-5, median_seconds(lambda: pmfir._remez(
                                     args["numtaps"], args["bands"], args["desired"], args["weight"], "bandpass",
                                     None, 16, None), 3))))))
        print(f"  {n:5d} taps, transition {args['bands'][2] - 0.2:.4f}: {seconds * 1e3:9.3f} ms  ({status})")


def bench_design(data):
    print("pmfir.design, the reference designs:")
    for name, case, _, _ in reference_cases(data):
        args = case.design_arguments()
        seconds = median_seconds(lambda: pmfir.design(**args), 50)
        print(f"  {name:18s} {seconds * 1e6:9.1f} us")


def bench_overhead():
    design = pmfir.design("lowpass", 8, [(0, 1.2, 1, 0.02), (1.7, 4, 0, 0.002)])
    args = (31, [0, 0.2, 0.3, 0.5], [1, 0], [1, 10], "bandpass", None, 16, None)
    print("The binding's own cost per call:")
    print(f"  a property (Design.length)           {per_call(lambda: design.length, 200000) * 1e6:6.2f} us")
    print(f"  remez's argument checks, lists        {per_call(lambda: pmfir._remez_arguments(*args), 50000) * 1e6:6.2f} us")


def bench_gil():
    args = remez_lowpass(1001)
    threads = min(4, os.cpu_count() or 1)
    designs = 2 * threads

    def one():
        pmfir._remez(args["numtaps"], args["bands"], args["desired"], args["weight"], "bandpass", None, 16, None)

    start = time.perf_counter()
    for _ in range(designs):
        one()
    serial = time.perf_counter() - start

    def worker():
        for _ in range(designs // threads):
            one()

    pool = [threading.Thread(target=worker) for _ in range(threads)]
    start = time.perf_counter()
    for t in pool:
        t.start()
    for t in pool:
        t.join()
    overlapped = time.perf_counter() - start
    print(f"GIL released: {designs} remez designs of 1001 taps, one thread {serial:.3f} s, "
          f"{threads} Python threads {overlapped:.3f} s ({serial / overlapped:.2f}x)")

    specs = [dict(type="lowpass", fs=8, bands=[(0, 1.2, 1, 0.02), (1.7, 4, 0, 0.002)], length=31 + k % 90)
             for k in range(2000)]
    one_job = median_seconds(lambda: pmfir.design_many(specs, jobs=1), 3)
    all_jobs = median_seconds(lambda: pmfir.design_many(specs), 3)
    print(f"design_many, {len(specs)} designs of 31-120 taps: 1 job {one_job:.3f} s, {os.cpu_count()} jobs "
          f"{all_jobs:.3f} s ({one_job / all_jobs:.2f}x)")


def main():
    print(f"nproc {os.cpu_count()}, pmfir {pmfir.__version__}")
    bench_overhead()
    bench_remez()
    bench_design(ROOT / "tests" / "data")
    bench_gil()


if __name__ == "__main__":
    main()
