"""An independent check of a minimax design, written with NumPy.

The amplitude of the taps is taken from an FFT of at least 64 N points and
evaluated exactly at the band edges; the weighted error's local extrema on
those points (each peak between grid points refined on the error evaluated
directly) give the two figures of the alternation theorem:
the alternations at 1/1.001 of the largest error, and the peak ratio, the
largest error over the largest level that r+1 alternating extrema all
reach. r+1 alternations at ratio 1 make the design the optimum.
"""

import dataclasses

import numpy as np

ALTERNATION_LEVEL = 1.001
SLOPE_THRESHOLD = 0.0001
ZERO_CLEARANCE = 1e-9


@dataclasses.dataclass
class Figures:
    terms: int
    alternations: int
    peak_ratio: float
    band_errors: list


def terms(numtaps, antisymmetric):
    return (numtaps - 1) // 2 + 1 if not antisymmetric and numtaps % 2 == 1 else numtaps // 2


def amplitude_at(h, f, antisymmetric):
    """A(f), f a fraction of the sampling rate: H(f) = A(f) e^(-j pi f (N-1)), times -j when antisymmetric."""
    n = np.arange(len(h))
    centre = (len(h) - 1) / 2
    if antisymmetric:
        return 2 * np.sin(2 * np.pi * np.outer(f, n[n > centre] - centre)) @ h[n > centre]
    a = 2 * np.cos(2 * np.pi * np.outer(f, n[n > centre] - centre)) @ h[n > centre]
    return a + (h[int(centre)] if len(h) % 2 == 1 else 0.0)


def amplitude_on_grid(h, points, antisymmetric):
    f = np.arange(points // 2 + 1) / points
    spectrum = np.fft.rfft(h, points) * np.exp(1j * np.pi * f * (len(h) - 1))
    return f, (spectrum * 1j).real if antisymmetric else spectrum.real


def local_extrema(e):
    """Indices of the local extrema of |e| along a band (its ends included)."""
    m = np.abs(e)
    if len(m) < 3:
        return np.arange(len(m))
    inner = np.nonzero((m[1:-1] >= m[:-2]) & (m[1:-1] >= m[2:]) & (m[1:-1] > 0))[0] + 1
    ends = [i for i, j in ((0, 1), (len(m) - 1, len(m) - 2)) if m[i] >= m[j]]
    return np.unique(np.concatenate([inner, ends]).astype(int))


def refined_peaks(error, f, e, idx):
    """|E| at each local extremum idx of the grid values e(f), refined between grid points.

    Near a transition band the error oscillates fast, so the parabola through
    three grid points can overshoot the peak; each extremum is instead
    walked to its peak by parabolas through points of the error evaluated
    directly, a quarter of the spacing apart and closing in. A band's ends
    stay where they are.
    """
    peaks = np.abs(e[idx]).astype(np.float64)
    inner = (idx > 0) & (idx < len(e) - 1)
    if not np.any(inner):
        return peaks
    i = idx[inner]
    lower, upper = f[i - 1], f[i + 1]
    x = f[i].astype(np.float64)
    step = (upper - lower) / 8
    for _ in range(6):
        em, e0, ep = error(x - step), error(x), error(x + step)
        curvature = em - 2 * e0 + ep
        with np.errstate(divide="ignore", invalid="ignore"):
            shift = np.where(curvature != 0, 0.5 * (em - ep) / curvature, 0.0) * step
        x = np.clip(x + np.clip(shift, -2 * step, 2 * step), lower, upper)
        step = step / 4
    peaks[inner] = np.maximum(np.abs(error(x)), peaks[inner])
    return peaks


def alternations(signs, magnitudes, level):
    count, last = 0, 0
    for s, m in zip(signs, magnitudes):
        if m >= level and s != last:
            count, last = count + 1, s
    return count


def check(h, bands, desired, weight, kind="bandpass"):
    """The figures of taps h for bands [(lo, hi), ...] in fractions of the sampling rate."""
    h = np.asarray(h, dtype=np.float64)
    antisymmetric = kind != "bandpass"
    points = 1 << int(np.ceil(np.log2(64 * len(h))))
    f_grid, a_grid = amplitude_on_grid(h, points, antisymmetric)
    r = terms(len(h), antisymmetric)
    signs, peaks, band_errors = [], [], []
    # Where the amplitude is zero whatever the taps (f = 0 for an
    # antisymmetric filter, f = 1/2 for an even symmetric or an odd
    # antisymmetric one) the error is fixed; the bands end this far off.
    zero_at_half = (len(h) % 2 == 0) != antisymmetric
    for (lo, hi), d, w in zip(bands, desired, weight):
        lo = max(lo, ZERO_CLEARANCE) if antisymmetric else lo
        hi = min(hi, 0.5 - ZERO_CLEARANCE) if zero_at_half else hi
        inside = (f_grid > lo) & (f_grid < hi)
        f = np.concatenate([[lo], f_grid[inside], [hi]])
        a = np.concatenate([amplitude_at(h, [lo], antisymmetric), a_grid[inside], amplitude_at(h, [hi], antisymmetric)])
        def error(x, d=d, w=w):
            x = np.asarray(x, dtype=np.float64)
            if kind == "differentiator":
                target = d * x
                wt = w / np.maximum(x, 1e-300) if d >= SLOPE_THRESHOLD else w
            else:
                target, wt = d, w
            return wt * (target - amplitude_at(h, x, antisymmetric))

        if kind == "differentiator":
            target = d * f
            wt = w / np.maximum(f, 1e-300) if d >= SLOPE_THRESHOLD else np.full_like(f, w)
        else:
            target, wt = np.full_like(f, d), np.full_like(f, w)
        e = wt * (target - a)
        band_errors.append(float(np.max(np.abs(target - a))))
        idx = local_extrema(e)
        signs.extend(np.where(e[idx] > 0, 1, -1))
        peaks.extend(refined_peaks(error, f, e, idx))
    peaks = np.array(peaks)
    largest = float(np.max(peaks))
    count = alternations(signs, peaks, largest / ALTERNATION_LEVEL)
    # The largest level that r+1 alternating extrema all reach: the count
    # falls as the level rises, so a bisection over the peaks finds it.
    levels = np.sort(np.unique(peaks))
    low, high = 0, len(levels) - 1
    while low < high:
        mid = (low + high + 1) // 2
        if alternations(signs, peaks, levels[mid]) >= r + 1:
            low = mid
        else:
            high = mid - 1
    reached = float(levels[low]) if alternations(signs, peaks, levels[low]) >= r + 1 else 0.0
    ratio = largest / reached if reached > 0 else float("inf")
    return Figures(r, count, ratio, band_errors)
