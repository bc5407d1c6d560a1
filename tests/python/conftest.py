"""Shared fixtures of the Python module's tests."""

import os
import pathlib

import pytest

DATA = pathlib.Path(os.environ.get("PMFIR_TEST_DATA", pathlib.Path(__file__).parents[1] / "data"))
# The build folder, for its programs.
BUILD = pathlib.Path(os.environ.get("PMFIR_BUILD_DIR", pathlib.Path(__file__).parents[2] / "build"))


@pytest.fixture
def data():
    return DATA


def flt_values(path):
    """The values of a coefficient file, one a line, read by Python's own float()."""
    return [float(v) for v in pathlib.Path(path).read_bytes().decode("ascii").split()]
