"""pmfir.load: the package's coefficient files through the program's reader."""

import numpy as np
import pytest

import pmfir
from conftest import flt_values


def test_load_gives_the_taps_the_file_holds(data):
    path = data / "export" / "hilbert_31.flt"
    values = flt_values(path)
    n = int(values[1])
    design = pmfir.load(str(path))
    assert design.length == n
    # Lines 2N+7 .. 3N+6 hold the taps in use.
    expected = np.array(values[2 * n + 6 : 3 * n + 6], dtype=np.float32)
    assert design.taps.dtype == np.float32
    np.testing.assert_array_equal(design.taps, expected)


@pytest.mark.parametrize("contents, words", [
    (b"", "END"),
    (b"  3\r\n  2\r\n", "LENGTH"),
])
def test_load_refuses_what_the_reader_refuses(tmp_path, contents, words):
    path = tmp_path / "BAD.FLT"
    path.write_bytes(contents)
    with pytest.raises(ValueError):
        pmfir.load(str(path))
