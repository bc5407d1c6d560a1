"""pmfir-export's taps as NumPy reads them.

The coefficient files are read here by their layout, independently of
pmfir's reader; the exports are read by NumPy (float64) and Python's json.
A quantized design's taps must be its codes times its scale exactly, in
every format; every format must hold the same digits; and the sign
convention the JSON states must be the one the taps' response has.
"""

import io
import json
import os
import re
import subprocess

import numpy as np
import pytest

EXPORT = os.environ["PMFIR_EXPORT_BINARY"]
DATA = os.environ["PMFIR_TEST_DATA"]

# A quantized reference design (8 bits), the same at 12 bits (scale 2^-12,
# the taps up to 12 significant digits; written by pmfir from the file
# road's answers with 12 bits), a 12-bit differentiator, an unquantized
# Hilbert transformer and a made-up 4-bit lowpass.
FILES = [
    "e2e/file_road_KESTA.FLT",
    "export/lowpass_44_12bit.flt",
    "export/differentiator_20_12bit.flt",
    "export/hilbert_31.flt",
    "files/lowpass_4_quantized.flt",
]


def coefficient_file(name):
    """The numbers of a coefficient file, by their lines."""
    with open(os.path.join(DATA, name), newline="") as f:
        lines = f.read().split("\r\n")
    n = int(lines[1])
    numbers = {
        "n": n,
        "codes": [int(x) for x in lines[2 : n + 2]],
        "exponent": int(lines[n + 2]),
        "quantized": int(lines[n + 3]) == 1,
        "bits": int(lines[n + 4]),
        # pmfir reads a real in double precision and keeps the single
        # nearest to that.
        "coefficients": [np.float32(float(x)) for x in lines[2 * n + 6 : 3 * n + 6]],
    }
    numbers["scale"] = 2.0 ** (1 - numbers["bits"] - numbers["exponent"])
    return numbers


def export(name, form):
    done = subprocess.run(
        [EXPORT, os.path.join(DATA, name), "--format", form, "--name", "fir"],
        capture_output=True,
        check=True,
    )
    return done.stdout.decode("ascii")  # the CSV's CR LF kept


def expected_taps(numbers):
    if numbers["quantized"]:
        # Exact in float64: at most 15 bits times a power of two.
        return np.array(numbers["codes"], dtype=np.float64) * numbers["scale"]
    return np.array(numbers["coefficients"], dtype=np.float64)


@pytest.mark.parametrize("name", FILES)
def test_numpy_reads_the_taps_exactly_in_every_format(name):
    numbers = coefficient_file(name)
    taps = expected_taps(numbers)
    document = json.loads(export(name, "json"))
    read = {
        "txt": np.loadtxt(io.StringIO(export(name, "txt")), dtype=np.float64),
        "csv": np.loadtxt(io.StringIO(export(name, "csv")), dtype=np.float64, delimiter=",", skiprows=1, usecols=1),
        "json": np.array(document["taps"], dtype=np.float64),
    }
    for form, values in read.items():
        assert values.dtype == np.float64
        assert np.array_equal(values, taps), form
    if not numbers["quantized"]:
        assert document["quantization"] is None
        return
    quantization = document["quantization"]
    assert quantization["scale"] == numbers["scale"]
    assert quantization["codes"] == numbers["codes"]
    csv_codes = np.loadtxt(io.StringIO(export(name, "csv")), dtype=np.int64, delimiter=",", skiprows=1, usecols=2)
    assert csv_codes.tolist() == numbers["codes"]
    for form, values in read.items():
        assert np.array_equal(values, np.array(quantization["codes"], dtype=np.float64) * quantization["scale"]), form


def c_header_taps(text):
    body = text[text.index("fir_taps(void)") :]
    body = body[body.index("{", body.index("values[")) + 1 : body.index("};")]
    return [v.strip() for v in body.split(",")]


@pytest.mark.parametrize("name", FILES)
def test_every_format_holds_the_same_digits(name):
    texts = {
        "txt": export(name, "txt").splitlines(),
        "csv": [row.split(",")[1] for row in export(name, "csv").split("\r\n")[1:-1]],
        "json": json.loads(export(name, "json"), parse_float=str)["taps"],
    }
    header = export(name, "c")
    c_taps = c_header_taps(header)
    assert all(t.endswith("f") for t in c_taps)
    texts["c"] = [t[:-1] for t in c_taps]
    for form, values in texts.items():
        assert values == texts["txt"], form
    if coefficient_file(name)["quantized"]:
        scale = json.loads(export(name, "json"), parse_float=str)["quantization"]["scale"]
        assert re.search(r"#define FIR_SCALE (\S+)f ", header).group(1) == scale


def test_the_scale_of_12_bits_reads_as_a_power_of_two():
    numbers = coefficient_file("export/lowpass_44_12bit.flt")
    assert (numbers["bits"], numbers["exponent"]) == (12, 1)
    scale = json.loads(export("export/lowpass_44_12bit.flt", "json"))["quantization"]["scale"]
    assert scale == 2.0**-12
    # Nine significant digits, as the exports once had them, do not give
    # these taps back.
    taps = expected_taps(numbers)
    assert any(float("%.9g" % t) != t for t in taps)


@pytest.mark.parametrize("name", ["export/hilbert_31.flt", "export/differentiator_20_12bit.flt", "e2e/file_road_KESTA.FLT"])
def test_the_stated_sign_convention_is_the_responses(name):
    document = json.loads(export(name, "json"))
    spec = document["specification"]
    convention = document["design"]["sign_convention"]
    taps = np.array(document["taps"], dtype=np.float64)
    n = len(taps)
    fs = spec["sampling_khz"]
    factor = -1j if "H(f) = -j A(f)" in convention else 1.0
    assert (factor == -1j) == (spec["type"] in ("differentiator", "hilbert_transformer"))
    band = spec["bands"][0]
    f = (band["lower_edge_khz"] + band["upper_edge_khz"]) / 2
    response = np.sum(taps * np.exp(-2j * np.pi * f / fs * np.arange(n)))
    amplitude = response / (factor * np.exp(-1j * np.pi * f * (n - 1) / fs))
    desired = band["slope"] * f if "slope" in band else band["gain"]
    assert abs(amplitude.imag) < 1e-6 * abs(amplitude)
    assert abs(amplitude.real - desired) < 0.05 * abs(desired)
    # The C header's first comment says the same, in lines of its own.
    comment = export(name, "c").split("*/")[0]
    assert convention in " ".join(line.lstrip("/* ") for line in comment.splitlines())
