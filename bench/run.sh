#!/usr/bin/env bash
# Builds a Release wenmap and the benchmark tools, generates the test files and prints a table of
# wenmap against glibc iconv and cat. Options go to bench/bench.py: --mb N (size of the Big5 text,
# default 100), --runs N (default 5), --dir DIR, --keep; --micro also runs the per-line benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
require_packages cmake g++ make libbenchmark-dev libc-bin python3 time

micro=0
args=()
for a in "$@"; do
  if [ "$a" = --micro ]; then micro=1; else args+=("$a"); fi
done

dir=build/bench-release
jobs=$(nproc)
((jobs > 8)) && jobs=8
# Link-time optimisation lets each per-pair instance of the engine inline the code sets' routines.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DWENMAP_TESTS=OFF \
  -DWENMAP_BENCH=ON >/dev/null
cmake --build "$dir" -j "$jobs" >/dev/null

python3 bench/bench.py --wenmap "$dir/wenmap" --make-corpus "$dir/bench/make_corpus" "${args[@]}"
if ((micro)); then
  echo
  "$dir/bench/line_bench"
fi
