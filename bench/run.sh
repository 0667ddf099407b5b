#!/usr/bin/env bash
# Builds a Release wenmap and the benchmark tools, makes the two corpora (generated Big5 text and
# Debian's Chinese manual pages in Big5) and prints tables of wenmap against glibc iconv, ICU's
# uconv and cat, the start-up cost of every pair, small files and one long line, each target
# marked met or missed. Options go to bench/bench.py: --mb N (size of each corpus, default 100),
# --runs N (default 5), --corpus generated|manpages|both, --large-mb N (the large file of the
# memory check, default 1000), --line-mb N (the one line of H and P input, default 1000),
# --startup-runs N (default 50), --small-files N (default 10000), --dir DIR, --keep; 0 leaves a
# part out. --against WENMAP also times another executable against this one, pair by pair.
# --micro also runs the per-line benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
require_packages apt cmake dpkg g++ make libbenchmark-dev libc-bin python3 time icu-devtools linux-perf
# bench.py fetches the manual pages with apt-get download, which needs the package lists.
if ! apt-cache show manpages-zh >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
fi

micro=0
args=()
for a in "$@"; do
  if [ "$a" = --micro ]; then micro=1; else args+=("$a"); fi
done

dir=build/bench-release
jobs=${JOBS:-$(nproc)}
((jobs > 4)) && jobs=4
# Link-time optimisation lets each per-pair instance of the engine inline the code sets' routines.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DWENMAP_TESTS=OFF \
  -DWENMAP_BENCH=ON >/dev/null
cmake --build "$dir" -j "$jobs" >/dev/null

/usr/bin/python3 bench/bench.py --wenmap "$dir/wenmap" --make-corpus "$dir/bench/make_corpus" "${args[@]}"
if ((micro)); then
  echo
  "$dir/bench/line_bench"
fi
