"""Builds the extension pmfir._pmfir with the project's CMake build.

setuptools only drives it: CMake configures a build folder of its own inside
setuptools' build_temp, builds the one target, and the shared object is put
into the package beside the Python files.
"""

import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(pmfir VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DPMFIR_BENCHMARKS=OFF", f"-DPython3_EXECUTABLE={sys.executable}"]
        # A compiler cache where there is one: a build again from the same
        # tree (a reinstall, the install test) takes seconds.
        if shutil.which("ccache"):
            configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "pmfir_python", "-j", "4"], check=True)
        built = next((build / "python" / "pmfir").glob("_pmfir*.so"))
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(built.read_bytes())


setup(version=project_version(),
      options={"build": {"build_base": "build-python"}},
      ext_modules=[Extension("pmfir._pmfir", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
