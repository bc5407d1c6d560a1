"""The package as users see it: its names, their stubs and docstrings, and the install."""

import ast
import os
import pathlib
import subprocess
import sys

import pytest

import pmfir
from conftest import BUILD

STUB = pathlib.Path(pmfir.__file__).with_name("__init__.pyi")


def stub_names():
    """Top-level names of the stub, and for each class the names it declares."""
    tree = ast.parse(STUB.read_text())
    names, members = set(), {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        if isinstance(node, ast.ClassDef):
            members[node.name] = {n.name if isinstance(n, ast.FunctionDef) else n.target.id
                                  for n in node.body if isinstance(n, (ast.FunctionDef, ast.AnnAssign))}
    return names, members


def public_members(cls):
    return {n for n in vars(cls) if not n.startswith("_")}


def test_every_public_name_has_a_stub_entry_and_a_docstring():
    names, members = stub_names()
    assert set(pmfir.__all__) <= names
    assert names - {"__version__", "_remez", "_remez_arguments"} == set(pmfir.__all__)
    for name in pmfir.__all__:
        thing = getattr(pmfir, name)
        assert thing.__doc__ and len(thing.__doc__) > 20, name
        if isinstance(thing, type):
            assert public_members(thing) <= members[name] | {"args", "with_traceback"}, name
            assert members[name] - {"__init__"} <= public_members(thing) | {"result", "taps"}, name
            for member in public_members(thing):
                assert getattr(thing, member).__doc__, f"{name}.{member}"


def test_the_stub_is_valid_python_and_mypy_accepts_it_where_present():
    compile(STUB.read_text(), str(STUB), "exec")
    probe = subprocess.run([sys.executable, "-c", "import mypy"], capture_output=True)
    if probe.returncode != 0:
        pytest.skip("mypy is not installed (Debian's python3-mypy)")
    run = subprocess.run([sys.executable, "-m", "mypy", "--strict", str(STUB)], capture_output=True, text=True)
    assert run.returncode == 0, run.stdout


def test_cmake_install_puts_the_package_on_the_prefixs_python_path(tmp_path):
    if os.environ.get("PMFIR_PIP_TEST") != "1":
        pytest.skip("the install test runs in the normal build only")
    prefix = tmp_path / "prefix"
    run = subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    site = next(prefix.glob("lib/python3*/site-packages"))
    env = {**os.environ, "PYTHONPATH": str(site)}
    out = subprocess.run([sys.executable, "-c", "import pmfir; print(pmfir.__file__); print(pmfir.remez(31, [0, .2, .3, .5], [1, 0]).shape)"],
                         capture_output=True, text=True, env=env, cwd=tmp_path)
    assert out.returncode == 0, out.stderr
    file, shape = out.stdout.split("\n")[:2]
    assert file.startswith(str(site)) and shape == "(31,)"
    assert (site / "pmfir" / "__init__.pyi").exists() and (site / "pmfir" / "py.typed").exists()
