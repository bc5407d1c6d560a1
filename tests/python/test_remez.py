"""pmfir.remez: the long engine in the call shape users know.

The designs are checked by the alternation theorem on an independent fine
grid (fine_grid.py), not against another tool.
"""

import json
import math
import subprocess

import numpy as np
import pytest

import fine_grid
import pmfir
from conftest import BUILD

def lowpass(n, passband, width, stop_weight=10.0):
    return dict(numtaps=n, bands=[(0, passband), (passband + width, 0.5)], desired=[1, 0], weight=[1, stop_weight])


# Cases of the long engine's table that it designs to the optimum.
CONVERGING = {
    "lp100_t0.05": lowpass(100, 0.2, 0.05),
    "lp101_t0.05": lowpass(101, 0.2, 0.05),
    "lp301_t0.02": lowpass(301, 0.2, 0.02),
    "lp500_t0.01": lowpass(500, 0.25, 0.01, 1.0),
    "lp701_t0.01": lowpass(701, 0.2, 0.01),
    "lp801_t0.01": lowpass(801, 0.2, 0.01),
    "lp901_t0.01": lowpass(901, 0.2, 0.01),
    "lp1001_t0.01": lowpass(1001, 0.2, 0.01),
    "lp3000_t0.001": lowpass(3000, 0.15, 0.001, 3.0),
    "lp4001_80dB": lowpass(4001, 0.2, (-20 * math.log10(math.sqrt(1e-3 * 1e-4)) - 13) / (14.6 * 4000)),
    "lp4001_t0.0005": lowpass(4001, 0.2, 0.0005),
    "bp501": dict(numtaps=501, bands=[0, 0.1, 0.12, 0.2, 0.22, 0.5], desired=[0, 1, 0]),
    "mb4_1001": dict(numtaps=1001, bands=[(0, 0.1), (0.11, 0.2), (0.21, 0.3), (0.31, 0.5)], desired=[1, 0, 0.5, 0],
                     weight=[1, 10, 1, 10]),
    "hilbert1000": dict(numtaps=1000, bands=[0.005, 0.5], desired=[1], type="hilbert"),
    "lp1000_t0.004": lowpass(1000, 0.1, 0.004),
    "lp1001_t0.005": lowpass(1001, 0.2, 0.005),
    "lp2000_t0.002": lowpass(2000, 0.3, 0.002),
    "lp2001_t0.002": lowpass(2001, 0.2, 0.002),
    "lp2501_t0.002": lowpass(2501, 0.2, 0.002),
    "hp301": dict(numtaps=301, bands=[0, 0.2, 0.22, 0.5], desired=[0, 1], weight=[10, 1]),
    "bp2001": dict(numtaps=2001, bands=[0, 0.1, 0.103, 0.2, 0.203, 0.5], desired=[0, 1, 0], weight=[10, 1, 10]),
    "diff100": dict(numtaps=100, bands=[0, 0.5], desired=[1], type="differentiator"),
    "bs401": dict(numtaps=401, bands=[0, 0.15, 0.18, 0.25, 0.28, 0.5], desired=[1, 0, 1], weight=[1, 10, 1]),
    "hilbert201": dict(numtaps=201, bands=[0.02, 0.48], desired=[1], type="hilbert"),
    "hilbert1001": dict(numtaps=1001, bands=[0.002, 0.498], desired=[1], type="hilbert"),
    "diff1001": dict(numtaps=1001, bands=[0, 0.495], desired=[1], type="differentiator"),
    "diff101": dict(numtaps=101, bands=[0, 0.47], desired=[2], type="differentiator"),
}


@pytest.mark.parametrize("name", sorted(CONVERGING))
def test_designs_meet_the_alternation_theorem_on_a_fine_grid(name):
    args = CONVERGING[name]
    taps, result = pmfir.remez(**args, full_output=True)
    assert result.converged and result.status == "converged" and result.reason == ""
    assert taps.dtype == np.float64 and taps.shape == (args["numtaps"],)
    bands = np.reshape(args["bands"], (-1, 2))
    weight = args.get("weight", [1] * len(bands))
    kind = args.get("type", "bandpass")
    figures = fine_grid.check(taps, bands, args["desired"], weight, kind)
    assert figures.peak_ratio <= 1.001
    assert figures.alternations >= figures.terms + 1
    assert result.terms == figures.terms
    assert 0 <= result.gap < 1e-6 and result.iterations >= 1
    np.testing.assert_allclose(result.band_errors, figures.band_errors, rtol=1e-3)
    # The symmetry of the type.
    sign = -1 if kind != "bandpass" else 1
    np.testing.assert_array_equal(taps, sign * taps[::-1])


def test_a_design_that_does_not_converge_raises_with_its_result_and_taps():
    # Two exchanges are too few for these: the engine says so rather than
    # return the taps as a design.
    for args in (lowpass(1001, 0.2, 0.005), lowpass(2001, 0.2, 0.002)):
        with pytest.raises(pmfir.DesignError) as raised:
            pmfir.remez(**args, maxiter=2)
        error = raised.value
        assert isinstance(error, RuntimeError)
        assert not error.result.converged and error.result.status == "not converged"
        assert error.result.reason and error.result.reason in str(error)
        assert error.result.gap >= 1e-6 and error.result.iterations <= 2
        n = args["numtaps"]
        assert error.taps.shape == (n,) and np.all(np.isfinite(error.taps))
        # The independent check agrees that these taps are not the optimum.
        figures = fine_grid.check(error.taps, np.reshape(args["bands"], (-1, 2)), args["desired"], args["weight"])
        assert figures.peak_ratio > 1 + 1e-6


def test_the_sign_conventions_are_the_packages():
    # Hilbert transformer: H(f) = -j A(f) exp(-j pi f (N-1)) with A near 1,
    # so the taps after the centre are positive (h = 2 / (pi k) for odd k).
    n = 31
    try:
        h = pmfir.remez(n, [0.05, 0.45], [1], type="hilbert")
    except pmfir.DesignError as e:
        h = e.taps
    centre = n // 2
    assert h[centre + 1] > 0 and h[centre - 1] < 0
    assert h[centre + 1] == pytest.approx(2 / math.pi, rel=0.05)
    a = fine_grid.amplitude_at(h, [0.25], True)[0]
    assert a == pytest.approx(1, abs=0.02)
    # Differentiator: D(f) = desired * f with f a fraction of fs, whatever fs.
    d = pmfir.remez(100, [0, 0.5], [2 * math.pi], type="differentiator")
    np.testing.assert_allclose(d, pmfir.remez(100, [0, 24], [2 * math.pi], type="differentiator", fs=48))
    assert fine_grid.amplitude_at(d, [0.1], True)[0] == pytest.approx(2 * math.pi * 0.1, rel=5e-3)


def test_every_argument_form_designs_the_same_filter():
    n, edges, desired, weight = 101, [0.0, 0.2, 0.25, 0.5], [1.0, 0.0], [1.0, 10.0]
    reference = pmfir.remez(n, edges, desired, weight)
    fs = 64.0  # edges * fs / fs are the same doubles
    forms = [
        dict(numtaps=n, bands=[(0.0, 0.2), (0.25, 0.5)], desired=desired, weight=weight),
        dict(numtaps=np.int64(n), bands=np.array(edges), desired=np.array(desired), weight=tuple(weight)),
        dict(numtaps=n, bands=np.array(edges).reshape(2, 2), desired=desired, weight=np.array(weight, np.float32)),
        dict(numtaps=n, bands=[e * fs for e in edges], desired=desired, weight=weight, fs=fs),
        dict(numtaps=n, bands=edges, desired=desired, weight=weight, type="bandpass", grid_density=16, maxiter=None),
    ]
    for form in forms:
        np.testing.assert_array_equal(pmfir.remez(**form), reference, err_msg=str(form))
    # Weights omitted are all 1.
    np.testing.assert_array_equal(pmfir.remez(n, edges, desired), pmfir.remez(n, edges, desired, [1, 1]))
    # fs given: the edges in its units, the same fractions of it.
    np.testing.assert_array_equal(pmfir.remez(n, [0, 2, 2.5, 5], desired, weight, fs=10),
                                  pmfir.remez(n, [0, 0.2, 0.25, 0.5], desired, weight))
    # The three types.
    for kind, bands, want in [("bandpass", edges, desired), ("hilbert", [0.05, 0.45], [1]),
                              ("differentiator", [0, 0.5], [1])]:
        try:
            taps = pmfir.remez(100, bands, want, type=kind)
        except pmfir.DesignError as e:
            taps = e.taps
        assert taps.shape == (100,)


@pytest.mark.parametrize("args, words", [
    (dict(numtaps=51, bands=[0, 0.3, 0.2, 0.5], desired=[1, 0]), "increasing order"),
    (dict(numtaps=51, bands=[0, 0.2, 0.1, 0.5], desired=[1, 0]), "increasing order"),
    (dict(numtaps=51, bands=[0.2, 0.1, 0.3, 0.5], desired=[1, 0]), "upper edge must be above"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.6], desired=[1, 0]), "within 0 and fs/2"),
    (dict(numtaps=51, bands=[0, 2, 3, 6], desired=[1, 0], fs=10), "within 0 and fs/2 (5.0)"),
    (dict(numtaps=51, bands=[-0.1, 0.2, 0.3, 0.5], desired=[1, 0]), "within 0 and fs/2"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], weight=[1, -1]), "weight of band 2 must be a positive number, not -1.0"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], weight=[0, 1]), "weight of band 1 must be a positive number, not 0.0"),
    (dict(numtaps=0, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0]), "numtaps must lie within 3"),
    (dict(numtaps=2, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0]), "numtaps must lie within 3"),
    (dict(numtaps=10 ** 30, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0]), "numtaps"),
    (dict(numtaps=51.0, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0]), "numtaps must be a whole number"),
    (dict(numtaps=True, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0]), "numtaps must be a whole number"),
    (dict(numtaps=51, bands=[0, float("nan"), 0.3, 0.5], desired=[1, 0]), "finite"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, float("nan")]), "desired value of band 2"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], weight=[1, float("inf")]), "weight of band 2"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], fs=float("nan")), "fs must be a positive"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], fs=-1), "fs must be a positive"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3], desired=[1, 0]), "even number of edges"),
    (dict(numtaps=51, bands=[], desired=[]), "even number of edges"),
    (dict(numtaps=51, bands=[[0, 0.2, 0.3], [0.3, 0.4, 0.5]], desired=[1, 0]), "shape (2, 3)"),
    (dict(numtaps=51, bands=np.zeros((2, 2, 2)), desired=[1, 0]), "shape"),
    (dict(numtaps=51, bands=[[0, 0.2], [0.3]], desired=[1, 0]), "bands must be"),
    (dict(numtaps=51, bands="0 0.2", desired=[1, 0]), "bands must be"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1]), "desired must hold one value per band (2), not 1"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[[1, 0]]), "desired must be a flat sequence"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], weight=[1, 2, 3]), "weight must hold one value"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], type="lowpass"), "type must be 'bandpass'"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], grid_density=0), "grid_density"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], maxiter=0), "maxiter"),
    (dict(numtaps=51, bands=[0, 0.2, 0.2, 0.5], desired=[1, 0]), "transition band"),
    (dict(numtaps=50, bands=[0, 0.2, 0.3, 0.5], desired=[0, 1]), "at f = 0.5"),
    (dict(numtaps=51, bands=[0, 0.2, 0.3, 0.5], desired=[1, 0], type="hilbert"), "at f = 0"),
    # Nothing bounds the response above 0.4: it outgrows double precision.
    (dict(numtaps=160, bands=[0, 0.2, 0.22, 0.4], desired=[1, 0]), "between the bands"),
])
def test_bad_arguments_raise_value_error_saying_what_is_wrong(args, words):
    with pytest.raises(ValueError) as raised:
        pmfir.remez(**args)
    assert words in str(raised.value)


# pmfir-design --engine double designs a specification in kHz with the
# weights from the ripples (1 / ripple for gains, the fraction of the
# percent ripple for the differentiator, whose taps it scales by fs); the
# same filter here is the call with the edges as fractions of fs.
COMMAND_CASES = {
    "lowpass": (["lowpass", "--fs", "48", "--band", "0:9.6:1:0.01", "--band", "10.08:24:0:0.001", "--length", "301"],
                dict(type="bandpass", edges=(0, 9.6, 10.08, 24), desired=[1, 0], ripples=(0.01, 0.001), fs=48)),
    "bandpass": (["bandpass", "--fs", "8", "--band", "0:1:0:0.001", "--band", "1.3:2.5:1:0.01", "--band",
                  "2.8:4:0:0.001", "--length", "251"],
                 dict(type="bandpass", edges=(0, 1, 1.3, 2.5, 2.8, 4), desired=[0, 1, 0], ripples=(0.001, 0.01, 0.001),
                      fs=8)),
    "differentiator": (["differentiator", "--fs", "10", "--band", "0:5:1.5:1", "--length", "100"],
                       dict(type="differentiator", edges=(0, 5), desired=[1.5], percent=1, fs=10)),
}


@pytest.mark.parametrize("name", sorted(COMMAND_CASES))
def test_taps_are_pmfir_designs_long_engine_taps_bit_for_bit(name):
    arguments, call = COMMAND_CASES[name]
    if not (BUILD / "pmfir-design").exists():
        pytest.skip("this build has no pmfir-design")
    run = subprocess.run([str(BUILD / "pmfir-design"), *arguments, "--engine", "double", "--format", "json"],
                         capture_output=True, text=True)
    if run.returncode != 0 and "long-filter engine" in run.stderr and "no " in run.stderr:
        pytest.skip("this build's pmfir-design has no long-filter engine")
    assert run.returncode == 0, run.stderr
    exported = json.loads(run.stdout)
    expected = np.array(exported.get("taps") or exported["design"]["taps"], dtype=np.float64)
    f32 = np.float32
    fs = np.float64(f32(call["fs"]))
    bands = [np.float64(f32(e)) / fs for e in call["edges"]]
    desired = [np.float64(f32(v)) for v in call["desired"]]
    n = int(arguments[-1])
    if call["type"] == "differentiator":
        weight = [np.float64(f32(call["percent"]) * f32(0.01))]
        taps = pmfir.remez(n, bands, desired, weight, type="differentiator") * fs
    else:
        weight = [1 / np.float64(f32(r)) for r in call["ripples"]]
        taps = pmfir.remez(n, bands, desired, weight)
    assert exported["design"]["converged"]
    np.testing.assert_array_equal(taps, expected)
