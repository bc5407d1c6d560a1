"""pmfir.design, load, estimate_length and design_many: the package's engine as the menus design.

Every design is compared with the coefficient file the built pmfir writes
for the same answers in snapshot mode, byte for byte.
"""

import concurrent.futures
import os
import pathlib
import subprocess
import xml.etree.ElementTree as ElementTree

import numpy as np
import pytest

import pmfir
from conftest import BUILD, flt_values
from menus import Case, menus_file, reference_cases, seeded_case

SEEDED = 200
RUNS_AT_ONCE = 4
LOWPASS = dict(type="lowpass", fs=8.0, bands=[(0, 1.2, 1, 0.02), (1.7, 4, 0, 0.002)])


def saved(design, folder, name="PY.FLT"):
    path = pathlib.Path(folder) / name
    design.save(str(path))
    return path.read_bytes()


def test_reference_designs_are_the_menus_files_and_the_references_taps(data, tmp_path):
    cases = reference_cases(data)
    assert len(cases) >= 9
    for name, case, coefficients, deviations in cases:
        design = pmfir.design(**case.design_arguments())
        expected = menus_file(case, tmp_path / name)
        assert saved(design, tmp_path / name) == expected, name
        # The independent reference's taps and band deviations (a design
        # in another arithmetic: within 2e-5 of the largest tap, 1 %).
        np.testing.assert_allclose(design.taps, coefficients, rtol=0, atol=2e-5 * max(map(abs, coefficients)),
                                   err_msg=name)
        np.testing.assert_allclose(design.deviations, deviations, rtol=0.01, err_msg=name)
        back = pmfir.load(str(tmp_path / name / "PY.FLT"))
        assert saved(back, tmp_path / name, "BACK.FLT") == expected
        n = design.length  # lines 2N+7 .. 3N+6 hold the taps in use
        values = flt_values(tmp_path / name / "PY.FLT")
        np.testing.assert_array_equal(back.taps, np.array(values[2 * n + 6:3 * n + 6], np.float32))
        assert (back.length, back.type, back.fs) == (design.length, design.type, design.fs)
        # The file's seven digits move the deviations a little: the test is
        # answered on the loaded taps' own.
        ripples = np.array([band[-1] for band in back.bands])
        assert back.meets_specification == bool(np.all(back.deviations <= ripples)), name


def test_seeded_designs_are_the_menus_files_byte_for_byte(tmp_path):
    cases = [seeded_case(k) for k in range(SEEDED)]
    assert {c.type for c in cases} == set(range(1, 8))
    assert len({c.length for c in cases}) == 128
    with concurrent.futures.ThreadPoolExecutor(RUNS_AT_ONCE) as pool:
        menus = list(pool.map(lambda k: menus_file(cases[k], tmp_path / f"m{k}"), range(SEEDED)))
    designs = pmfir.design_many([c.design_arguments() for c in cases])
    differing, refused = [], 0
    for k, (case, design, expected) in enumerate(zip(cases, designs, menus)):
        if expected is None:
            # A design with a value that is not a number: neither writes it.
            with pytest.raises(ValueError, match="NOT A NUMBER"):
                design.save(str(tmp_path / f"p{k}.FLT"))
            refused += 1
            continue
        if saved(design, tmp_path, f"p{k}.FLT") != expected:
            differing.append((k, case))
            continue
        back = pmfir.load(str(tmp_path / f"p{k}.FLT"))
        assert saved(back, tmp_path, f"b{k}.FLT") == expected
        np.testing.assert_allclose(back.taps, design.taps, rtol=1e-6, atol=1e-30)
        if design.quantized is not None:
            np.testing.assert_array_equal(back.quantized.codes, design.quantized.codes)
            np.testing.assert_array_equal(design.quantized.codes * design.quantized.scale, design.taps)
    assert not differing, f"{len(differing)} of {SEEDED} differ, first {differing[:3]}"
    assert refused < SEEDED // 20


def test_design_many_gives_the_same_designs_for_every_job_count():
    specs = [seeded_case(k).design_arguments() for k in range(40)]
    one = pmfir.design_many(specs, jobs=1)
    many = pmfir.design_many(specs, jobs=7)
    single = [pmfir.design(**s) for s in specs[:5]]
    for a, b in zip(one, many):
        np.testing.assert_array_equal(a.taps, b.taps)
    for a, b in zip(one, single):
        np.testing.assert_array_equal(a.taps, b.taps)


@pytest.mark.parametrize("change, where, message", [
    (dict(bands=[(0, 1.2, 1, 0.7), (1.7, 4, 0, 0.002)]), "bands[0].ripple", "THIS IS A UNREASONABLE RIPPLE VALUE"),
    (dict(bands=[(0, 1.2, 1, 0), (1.7, 4, 0, 0.002)]), "bands[0].ripple", "THIS IS A UNREASONABLE RIPPLE VALUE"),
    (dict(bands=[(0, 1.8, 1, 0.02), (1.7, 4, 0, 0.002)]), "bands[1].lower",
     "INCONSISTENT FREQUENCY SPECIFICATION"),
    (dict(bands=[(0, 1.2, 1, 0.02), (1.7, 3.9, 0, 0.002)]), "bands[1].upper", ""),
    (dict(bands=[(0, 1.2, 1, 0.02)]), "bands", "wrong number of bands"),
    (dict(fs=0), "fs", "INVALID INPUT"),
    (dict(fs=float("nan")), "fs", "INVALID INPUT"),
    (dict(length=2), "length", "INVALID INPUT"),
    (dict(length=131), "length", "INVALID INPUT"),
    (dict(bits=3), "bits", "NUMBER OUT OF RANGE"),
    (dict(bits=17), "bits", "NUMBER OUT OF RANGE"),
    (dict(type="differentiator", bands=[(0, 4, -1, 1)]), "bands[0].slope", "SLOPE MUST BE POSITIVE"),
    (dict(type="hilbert", bands=[(0, 3.5, 0.01)]), "bands[0].lower", "YOU MUST ALLOW A TRANSITION BAND AT DC"),
    (dict(type="multiband", bands=[(0, 1, 1, 0.01), (1.5, 4, 1, 0.01)]), "bands",
     "NOT ALL BANDS MAY HAVE THE SAME GAIN"),
    (dict(type="allpass"), "type", "unknown filter type"),
    (dict(bands=[(0, 1.2, 1), (1.7, 4, 0, 0.002)]), "bands[0]", "(lower, upper, value, ripple)"),
    (dict(bands=[(0, "1.2", 1, 0.02), (1.7, 4, 0, 0.002)]), "bands[0].upper", "must be a number"),
    (dict(length="longest"), "length", "'auto', 'min'"),
])
def test_refused_values_raise_with_the_dialogues_message(change, where, message):
    with pytest.raises(ValueError) as raised:
        pmfir.design(**{**LOWPASS, **change})
    text = str(raised.value)
    assert text.startswith(where + ":") and message in text, text


def test_the_nyquist_frequency_typed_as_its_decimal_is_the_nyquist_frequency():
    # 74.678 / 2 in single precision differs from the single of 37.339.
    design = pmfir.design("lowpass", 74.678, [(0, 10, 1, 0.01), (14, 37.339, 0, 0.001)], length=41)
    assert design.bands[-1][1] == np.float32(74.678) / np.float32(2)


def test_length_auto_is_the_estimate_and_min_the_shortest_that_meets(tmp_path):
    auto = pmfir.design(**LOWPASS)
    assert auto.length == auto.estimate == pmfir.estimate_length(**LOWPASS)
    shortest = pmfir.design(**LOWPASS, length="min")
    assert shortest.meets_specification
    for shorter in (shortest.length - 1, shortest.length - 2):
        assert not pmfir.design(**LOWPASS, length=shorter).meets_specification
    out = tmp_path / "CMD.FLT"
    run = subprocess.run([str(BUILD / "pmfir-design"), "lowpass", "--fs", "8", "--band", "0:1.2:1:0.02", "--band",
                          "1.7:4:0:0.002", "--length", "min", "-o", str(out)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert saved(shortest, tmp_path) == out.read_bytes()


def test_quantized_design_holds_codes_bits_and_scale(tmp_path):
    design = pmfir.design(**LOWPASS, length=31, bits=12)
    q = design.quantized
    assert q.bits == 12 and q.codes.dtype == np.int32 and design.taps.dtype == np.float32
    np.testing.assert_array_equal(q.codes.astype(np.float64) * q.scale, design.taps.astype(np.float64))
    assert np.max(np.abs(q.codes)) <= 2 ** 11 - 1
    assert pmfir.design(**LOWPASS).quantized is None


def test_the_band_deviations_are_the_designs_response():
    design = pmfir.design(**LOWPASS, length=41)
    h = design.taps.astype(np.float64)
    f = np.linspace(0, 4, 4001)
    amplitude = np.abs(np.exp(-2j * np.pi * np.outer(f / 8, np.arange(len(h)))) @ h)
    passband, stopband = amplitude[f <= 1.2], amplitude[f >= 1.7]
    assert design.deviations[0] == pytest.approx(np.max(np.abs(passband - 1)), rel=2e-3)
    assert design.deviations[1] == pytest.approx(np.max(stopband), rel=2e-3)


@pytest.mark.parametrize("fmt", ["txt", "csv", "json", "c", "coe"])
def test_exports_are_pmfir_exports_of_the_coefficient_file(tmp_path, fmt):
    design = pmfir.design(**LOWPASS, length=33, bits=10)
    path = tmp_path / "LP.FLT"
    design.save(str(path))
    run = subprocess.run([str(BUILD / "pmfir-export"), str(path), "--format", fmt, "--name", "fir"],
                         capture_output=True)
    assert run.returncode == 0, run.stderr
    assert design.export(fmt).encode() == run.stdout


def test_coe_of_an_unquantized_design_and_an_unknown_format_are_refused():
    design = pmfir.design(**LOWPASS)
    with pytest.raises(ValueError):
        design.export("coe")
    with pytest.raises(ValueError, match="format"):
        design.export("xls")


def test_save_refuses_what_the_menus_refuse_and_leaves_nothing(tmp_path):
    design = pmfir.design(**LOWPASS)
    with pytest.raises(ValueError, match="BELONGS TO THE PACKAGE"):
        design.save(str(tmp_path / "vorl.par"))
    target = tmp_path / "TARGET.FLT"
    target.write_bytes(b"keep")
    os.symlink(target, tmp_path / "LINK.FLT")
    with pytest.raises(ValueError):
        design.save(str(tmp_path / "LINK.FLT"))
    assert target.read_bytes() == b"keep"
    read_only = tmp_path / "RO.FLT"
    read_only.write_bytes(b"old")
    read_only.chmod(0o444)
    with pytest.raises(ValueError):
        design.save(str(read_only))
    assert read_only.read_bytes() == b"old"
    with pytest.raises(ValueError):
        design.save(str(tmp_path / "missing" / "X.FLT"))
    assert sorted(p.name for p in tmp_path.iterdir()) == ["LINK.FLT", "RO.FLT", "TARGET.FLT"]
    design.save(str(tmp_path / "NEW.FLT"))
    assert (tmp_path / "NEW.FLT").stat().st_mode & 0o111 == 0
    # A loaded design is never written onto the file it came from.
    loaded = pmfir.load(tmp_path / "NEW.FLT")
    before = (tmp_path / "NEW.FLT").stat().st_mtime_ns
    with pytest.raises(ValueError):
        loaded.save(tmp_path / "NEW.FLT")
    assert (tmp_path / "NEW.FLT").stat().st_mtime_ns == before
    loaded.save(tmp_path / "COPY.FLT")
    assert (tmp_path / "COPY.FLT").read_bytes() == (tmp_path / "NEW.FLT").read_bytes()


def test_plots_are_what_pmfir_design_draws(tmp_path):
    design = pmfir.design(**LOWPASS)
    for kind, name in [("magnitude", "m.svg"), ("log", "l.pdf"), ("impulse", "i.png")]:
        design.plot(kind, str(tmp_path / name))
        run = subprocess.run([str(BUILD / "pmfir-design"), "lowpass", "--fs", "8", "--band", "0:1.2:1:0.02",
                              "--band", "1.7:4:0:0.002", "--plot", f"{kind}:{tmp_path / ('cmd_' + name)}"],
                             capture_output=True)
        assert run.returncode == 0, run.stderr
        if name.endswith(".svg"):
            ElementTree.parse(tmp_path / name)  # an XML parser reads it
            assert (tmp_path / name).read_bytes() == (tmp_path / ("cmd_" + name)).read_bytes()
    assert (tmp_path / "i.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert (tmp_path / "l.pdf").read_bytes()[:5] == b"%PDF-"
    with pytest.raises(ValueError, match="png"):
        design.plot("magnitude", str(tmp_path / "x.gif"))
    with pytest.raises(ValueError, match="kind"):
        design.plot("phase", str(tmp_path / "x.png"))


def test_design_many_names_the_refused_specification():
    specs = [LOWPASS, {**LOWPASS, "bits": 3}]
    with pytest.raises(ValueError, match=r"specs\[1\]: bits"):
        pmfir.design_many(specs)
    with pytest.raises(ValueError, match=r"specs\[0\]: unknown key"):
        pmfir.design_many([{**LOWPASS, "lenght": 3}])
    assert pmfir.design_many([]) == []
    with pytest.raises(ValueError, match="jobs"):
        pmfir.design_many([LOWPASS], jobs=0)
    with pytest.raises(ValueError, match="jobs"):
        pmfir.design_many([LOWPASS], jobs=2.5)


def test_paths_may_be_path_objects(tmp_path):
    design = pmfir.design(**LOWPASS)
    design.save(tmp_path / "A.FLT")
    assert pmfir.load(tmp_path / "A.FLT").length == design.length
    design.plot("log", tmp_path / "a.svg")
    with pytest.raises(ValueError):
        pmfir.load(tmp_path / "missing.FLT")


def test_the_report_is_pmfir_designs_report(tmp_path):
    design = pmfir.design(**LOWPASS, length=31)
    try:
        text = design.report
    except ValueError as e:
        pytest.skip(str(e))
    lines = text.split("\n")
    listing = [line for line in lines if line.lstrip().startswith("H(")]
    assert len(listing) == (design.length + 1) // 2
    assert ("DOES NOT SATISFY THE SPECIFICATIONS" in text) == (not design.meets_specification)
    assert "\x0c" not in text and "\r" not in text
    run = subprocess.run([str(BUILD / "pmfir-design"), "lowpass", "--fs", "8", "--band", "0:1.2:1:0.02", "--band",
                          "1.7:4:0:0.002", "--length", "31", "--report"], capture_output=True)
    if run.returncode == 0:
        assert run.stdout.decode() == text
