"""The menus of the built pmfir in snapshot mode, for comparing designs.

A specification is written as the decimals a user types, and each design is
typed into a fresh run of pmfir in a folder of its own (a later design of a
session keeps an earlier quantization's codes in its file, which a design
made afresh cannot know). The answers are the dialogue's own, from the main
menu through the coefficient file back to the exit.
"""

import dataclasses
import pathlib
import random
import subprocess

from conftest import BUILD

PARAMETER_FILE = b"0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n"
TYPE_NAMES = ["", "lowpass", "highpass", "bandpass", "bandstop", "multiband", "differentiator", "hilbert"]
LOWPASS, HIGHPASS, BANDPASS, BANDSTOP, MULTIBAND, DIFFERENTIATOR, HILBERT = range(1, 8)


@dataclasses.dataclass
class Case:
    type: int
    fs: str
    bands: list  # (lower, upper, value, ripple) as typed; a differentiator's ripple in percent
    length: int
    bits: int = 0

    def design_arguments(self):
        """pmfir.design's arguments for the same values."""
        bands = []
        for lower, upper, value, ripple in self.bands:
            if self.type == HILBERT:
                bands.append((float(lower), float(upper), float(ripple)))
            else:
                bands.append((float(lower), float(upper), float(value), float(ripple)))
        return dict(type=TYPE_NAMES[self.type], fs=float(self.fs), bands=bands, length=self.length,
                    bits=self.bits or None)


def menu_answers(case, name):
    """The answers of the whole design at the menus, writing NAME.FLT."""
    b = case.bands
    lines = [str(case.type), case.fs]
    if case.type in (LOWPASS, HIGHPASS):
        lines += [b[0][1], b[1][0], b[0][3], b[1][3]]
    elif case.type in (BANDPASS, BANDSTOP):
        lines += [b[0][1], b[1][0], b[1][1], b[2][0], b[1][3], b[0][3], b[2][3]]
    elif case.type == MULTIBAND:
        lines.append(str(len(b)))
        for band in b:
            lines += list(band)
    else:
        lines += [b[0][0], b[0][1]] + ([b[0][2]] if case.type == DIFFERENTIATOR else []) + [b[0][3]]
    lines += [str(case.length), "n", "y" if case.bits else "n"] + ([str(case.bits)] if case.bits else [])
    # A convergence warning adds a pause before the printer offer: the empty
    # answer is that pause or declines the offer, and the N then declines it
    # or is asked again by the post-design menu.
    lines += ["", "n", "4", name, "", "6"]
    return "".join(line + "\n" for line in lines)


def menus_file(case, folder):
    """The coefficient file the menus write for the case (None when they write none)."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "VORL.PAR").write_bytes(PARAMETER_FILE)
    (folder / "SELECT.EXE").write_bytes(b"")
    answers = "\n" + menu_answers(case, "MENUS") + "10\n"
    run = subprocess.run([str(BUILD / "pmfir")], input=answers.encode(), cwd=folder, capture_output=True,
                         timeout=120)
    assert run.returncode == 0, f"pmfir ended with {run.returncode}"
    path = folder / "MENUS.FLT"
    return path.read_bytes() if path.exists() else None


def _ten_thousandths(units):
    return f"{units // 10000}.{units % 10000:04d}"


def _spread(rng, count, lo, hi, gap):
    weights = [0.2 + rng.random() for _ in range(count + 1)]
    room = hi - lo - gap * (count - 1)
    at, position = [], float(lo)
    for k in range(count):
        position += weights[k] / sum(weights) * room
        at.append(int(position) + gap * k)
    return at


def seeded_case(k):
    """The k-th seeded specification: the seven types in turn, lengths 3..130 in turn, every third quantized."""
    rng = random.Random(0x5EED2500 + k)
    kind = k % 7 + 1
    length = 3 + (k * 37) % 128
    bits = 4 + k % 13 if k % 3 == 0 else 0
    fs_milli = 500 + rng.randrange(99500)
    fs = f"{fs_milli // 1000}.{fs_milli % 1000:03d}"
    nyq = fs_milli * 5  # ten-thousandths of a kHz
    gap = nyq // 25 + 2

    def ripple():
        return _ten_thousandths(10 + rng.randrange(1990))

    if kind <= BANDSTOP:
        count = 2 if kind <= HIGHPASS else 3
        gains = {LOWPASS: "10", HIGHPASS: "01", BANDPASS: "010", BANDSTOP: "101"}[kind]
        inner = _spread(rng, 2 * count - 2, 0, nyq, gap)
        bands = []
        for b in range(count):
            lower = "0" if b == 0 else _ten_thousandths(inner[2 * b - 1])
            upper = _ten_thousandths(nyq) if b == count - 1 else _ten_thousandths(inner[2 * b])
            bands.append((lower, upper, gains[b], ripple()))
        return Case(kind, fs, bands, length, bits)
    count = 2 + rng.randrange(4) if kind == MULTIBAND else 1
    from_zero = kind != HILBERT and rng.randrange(2) == 0
    to_nyquist = rng.randrange(2) == 0
    edges = _spread(rng, 2 * count, 0 if from_zero else 1, nyq, gap)
    if from_zero:
        edges[0] = 0
    if to_nyquist:
        edges[-1] = nyq
    bands = []
    for b in range(count):
        value = {MULTIBAND: rng.choice(["0", "0.5", "1", "1.5", "2"]),
                 DIFFERENTIATOR: _ten_thousandths(1000 + rng.randrange(29000)), HILBERT: "1"}[kind]
        rip = _ten_thousandths(5000 + rng.randrange(395000)) if kind == DIFFERENTIATOR else ripple()
        bands.append((_ten_thousandths(edges[2 * b]), _ten_thousandths(edges[2 * b + 1]), value, rip))
    if kind == MULTIBAND and bands[0][2] == bands[1][2]:
        bands[1] = (bands[1][0], bands[1][1], "1" if bands[0][2] == "0" else "0", bands[1][3])
    return Case(kind, fs, bands, length, bits)


def reference_cases(data):
    """The independent reference designs of tests/data as cases, with their coefficients and deviations."""
    cases = []
    for path in sorted(pathlib.Path(data).glob("*.txt")):
        fields, coefficients, in_taps = {}, [], False
        for line in path.read_text().splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if in_taps:
                coefficients.append(float(line))
            elif line.strip() == "coefficients":
                in_taps = True
            else:
                key, *values = line.split()
                fields[key] = values
        kind = int(fields["type"][0])
        edges, values, ripples = fields["edges"], fields["values"], fields["ripples"]
        bands = []
        for b in range(int(fields["band_count"][0])):
            r = ripples[b] if kind != DIFFERENTIATOR else f"{float(ripples[b]) * 100:.9g}"
            bands.append((edges[2 * b], edges[2 * b + 1], values[b], r))
        cases.append((path.stem, Case(kind, fields["sampling_khz"][0], bands, int(fields["length"][0])),
                      coefficients, [float(v) for v in fields["band_deviation"]]))
    return cases
