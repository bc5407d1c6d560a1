"""pmfir: linear-phase FIR filter design.

``pmfir.design`` designs with the package's own engine (3 to 130 taps,
single precision), exactly as the interactive program and ``pmfir-design``
do, and gives the coefficient file, the exports and the plots;
``pmfir.remez`` designs long filters (3 to 131,071 taps) with the
double-precision minimax engine, in the call shape of the usual ``remez``;
``pmfir.load`` reads the package's coefficient files.

Sign convention of every design: symmetric taps ``h[k] = h[N-1-k]`` for
gains, ``H(f) = A(f) exp(-j pi f (N-1) / fs)``; antisymmetric taps
``h[k] = -h[N-1-k]`` for the differentiator and the Hilbert transformer,
``H(f) = -j A(f) exp(-j pi f (N-1) / fs)`` with ``A`` the designed amplitude
(positive in the band): the taps after the centre are positive where ``A`` is.
"""

from ._pmfir import (  # noqa: F401
    Design,
    Quantized,
    RemezResult,
    __version__,
    _remez,
    _remez_arguments,
    design,
    design_many,
    estimate_length,
    load,
)

__all__ = [
    "Design",
    "DesignError",
    "Quantized",
    "RemezResult",
    "design",
    "design_many",
    "estimate_length",
    "load",
    "remez",
]


class DesignError(RuntimeError):
    """A design of :func:`remez` that did not converge.

    ``result`` is the :class:`RemezResult` (its ``status``, ``reason``,
    ``gap``, ``iterations`` and ``band_errors``) and ``taps`` the float64
    taps the engine reached, which are not the optimum.
    """

    def __init__(self, message, result, taps):
        super().__init__(message)
        self.result = result
        self.taps = taps


def remez(numtaps, bands, desired, weight=None, type="bandpass", fs=None, grid_density=16, maxiter=None,
          full_output=False):
    """Designs a minimax (equiripple) linear-phase FIR filter with the long engine.

    numtaps: the filter length N, 3 to 131071.
    bands: the band edges, a flat sequence ``[lo1, hi1, lo2, hi2, ...]`` or a
        sequence (or array of shape (K, 2)) of ``(lower, upper)`` pairs, in the
        units of ``fs``; as fractions of the sampling rate (0 to 0.5) when
        ``fs`` is None. Each band lies above the one before; bands must not
        touch (a transition band between them).
    desired: one value per band: the gain for ``bandpass`` and ``hilbert``;
        for ``differentiator`` the slope, the desired amplitude being
        ``D(f) = desired * f`` with ``f`` the frequency as a fraction of the
        sampling rate (whatever the units of ``fs``).
    weight: one positive weight per band (None: all 1). For a differentiator
        band of slope at least 0.0001 the weight is divided by ``f``: the
        error is relative to the desired amplitude.
    type: ``bandpass`` (symmetric taps, any gains), ``differentiator`` or
        ``hilbert`` (antisymmetric taps). An even length cannot have gain at
        ``fs/2`` (symmetric) nor an antisymmetric filter gain at 0, and an odd
        antisymmetric one none at ``fs/2``: such a band raises ValueError.
    fs: the sampling rate the edges are given in, or None.
    grid_density: search points per cosine term (at least 8 are used).
    maxiter: the largest number of exchanges (None: the engine's 100).
    full_output: also return the :class:`RemezResult`.

    Returns the taps ``h[0..N-1]`` as a float64 array, or ``(taps, result)``.
    The sign convention is the package's: the taps after the centre of an
    antisymmetric filter are positive where the amplitude is (a Hilbert
    transformer's ``H(f) = -j A(f) exp(-j pi f (N-1) / fs)``, ``A`` near 1).

    Convergence is decided by the optimality gap ``(max|E| - delta) / delta``
    below 1e-6, not by an iteration count. A design that does not converge
    (or whose optimum lies below double precision's floor) raises
    :class:`DesignError` carrying the result and the taps reached (below the
    floor, those of a shorter design that reaches it, centred); arguments
    that are no specification, or a layout whose response between the bands
    outgrows double precision, raise ValueError. The design runs without the
    GIL.
    """
    taps, result = _remez(numtaps, bands, desired, weight, type, fs, grid_density, maxiter)
    if not result.converged:
        raise DesignError(f"the design did not converge ({result.status}): {result.reason}", result, taps)
    return (taps, result) if full_output else taps
