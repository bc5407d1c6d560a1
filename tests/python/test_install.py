"""Installing the module as Python users do."""

import os
import pathlib
import subprocess
import sys
import venv

import pytest

SOURCE = pathlib.Path(os.environ.get("PMFIR_SOURCE_DIR", pathlib.Path(__file__).parents[2]))


@pytest.mark.skipif(os.environ.get("PMFIR_PIP_TEST") != "1", reason="the pip install test runs in the normal build only")
def test_pip_install_from_the_source_tree_needs_no_download(tmp_path):
    # Debian's pip installs into a virtual environment; the one here sees
    # Debian's NumPy, setuptools and pybind11, and --no-index forbids any
    # download.
    env_dir = tmp_path / "venv"
    venv.create(env_dir, system_site_packages=True, with_pip=True)
    python = env_dir / "bin" / "python"
    clean = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index", str(SOURCE)],
                   check=True, cwd=tmp_path, env=clean)
    out = subprocess.run([python, "-c", "import pmfir; print(pmfir.__version__); print(pmfir.__file__)"],
                         check=True, cwd=tmp_path, env=clean, capture_output=True, text=True).stdout.split("\n")
    assert out[1].startswith(str(env_dir))
