#!/usr/bin/env bash
# Builds a Release wenmap with the Python module and times the module on the real-text corpus
# (bench/python_bench.py): wenmap.convert and the wenmap-big5 codec against the executable and
# Python's big5 codec. Options go to python_bench.py: --runs N (default 7), --repeat N (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
require_packages apt cmake dpkg g++ make libc-bin python3 python3-dev pybind11-dev
# bench.py fetches the manual pages with apt-get download, which needs the package lists.
if ! apt-cache show manpages-zh >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
fi

dir=build/bench-python
jobs=$(parallel_jobs)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF -DWENMAP_PYTHON=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target wenmap wenmap_python >/dev/null
PYTHONPATH="$dir/python" /usr/bin/python3 bench/python_bench.py --wenmap "$dir/wenmap" "$@"
