#!/usr/bin/env bash
# Builds the Python module for Debian's python3 and tests it: pytest over python/tests against a
# CMake build (WENMAP_PYTHON=ON); then the installs, with pip into a virtual environment made with
# --system-site-packages, and with cmake --install, each imported from a folder outside the tree.
# Installs with apt-get what the machine lacks. pytest's status 5 (no tests ran) fails the script.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/require_packages.sh
require_packages cmake g++ make python3 python3-dev python3-venv python3-pip python3-setuptools python3-wheel \
  python3-pytest python3-pytest-xdist python3-hypothesis python3-distributed pybind11-dev

python=/usr/bin/python3  # another python3 may come first on the PATH
# WENMAP_PYTHON_BUILD: a build tree to use, such as the package check's.
build=${WENMAP_PYTHON_BUILD:-$PWD/build/python-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF -DWENMAP_PYTHON=ON >/dev/null
jobs=$(parallel_jobs)
cmake --build "$build" -j "$jobs"
# At most 4 workers: with more, the tests that run the executable over and over cost far more CPU
# than they save time (15 workers took 27 CPU-minutes where 3 took 6).
WENMAP_EXE=$build/wenmap PYTHONPATH=$build/python "$python" -m pytest -q -p no:cacheprovider -n "$((jobs < 4 ? jobs : 4))" \
  python/tests

# Imports wenmap with the given Python from a folder outside the tree and checks that it is the
# one installed under $2 and that it converts and decodes.
check_install() {
  local python=$1 prefix=$2
  (cd /tmp && "$python" - "$prefix" <<'PY'
import sys, wenmap
assert wenmap.__file__.startswith(sys.argv[1]), wenmap.__file__
assert wenmap.convert(b"\xa4\xa4\xa4\xe5\n", "BIG5", "UTF-8") == "中文\n".encode()
assert b"\xa1\xb7\xdb\xbb\n".decode("wenmap-telegraph") == "中華\n"
PY
  )
}

venv=$build/venv
rm -rf "$venv"
"$python" -m venv --system-site-packages "$venv"
"$venv/bin/python" -m pip install --quiet --no-build-isolation --no-index ./python
check_install "$venv/bin/python" "$venv"

stage=$build/stage
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" --component python3-wenmap >/dev/null
PYTHONPATH=$(echo "$stage"/lib/python3*/dist-packages) check_install "$python" "$stage"
echo "python tests: all passed"
