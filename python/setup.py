"""Builds the extension wenmap._wenmap with the project's CMake build (option WENMAP_PYTHON) for
the Python that runs this, then lets setuptools package it with the Python files."""

import glob
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def project_version():
    """The version in the project() call of the top CMakeLists.txt."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(wenmap VERSION ([0-9.]+)", f.read()).group(1)


# Everything the build writes goes under the project's build/ folder, outside the sources.
BUILD = os.path.join(ROOT, "build", "python-pip")


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.join(BUILD, "cmake")
        jobs = os.environ.get("JOBS") or str(min(os.cpu_count() or 1, 4))
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DWENMAP_TESTS=OFF",
                        "-DWENMAP_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", build, "--target", "wenmap_python", "-j", jobs], check=True)
        (built,) = glob.glob(os.path.join(build, "python", "wenmap", "_wenmap*.so"))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built, target)


os.makedirs(BUILD, exist_ok=True)
setup(version=project_version(), ext_modules=[Extension("wenmap._wenmap", sources=[])],
      cmdclass={"build_ext": CMakeBuild},
      options={"build": {"build_base": os.path.join(BUILD, "setuptools")}, "egg_info": {"egg_base": BUILD}})
