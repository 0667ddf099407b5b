#!/usr/bin/env bash
# Counts the instructions of one conversion with callgrind (repeatable, unlike timings) and shows
# the functions and source lines that take the most. Usage: bench/profile.sh IN OUT [MB]
# e.g. bench/profile.sh B E 5. Builds its own optimised binary with debug lines in build/profile.
set -euo pipefail
cd "$(dirname "$0")/.."
in=${1:?input code letter}
out=${2:?output code letter}
mb=${3:-5}

source tools/require_packages.sh
require_packages cmake g++ make valgrind

dir=build/profile
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON \
  -DWENMAP_TESTS=OFF -DWENMAP_BENCH=ON >/dev/null
cmake --build "$dir" -j 4 --target wenmap make_corpus >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$dir/bench/make_corpus" "$work/text.big5" "$((mb * 1000000))" 60 100 1
input=$work/text.big5
if [ "$in" != B ]; then
  "$dir/wenmap" B "$input" "$in" "$work/text.in" >/dev/null
  input=$work/text.in
fi
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$dir/wenmap" "$in" "$input" "$out" \
  "$work/text.out" >/dev/null 2>"$work/valgrind.log"
callgrind_annotate --auto=yes "$work/callgrind.out" 2>/dev/null |
  awk '$1 ~ /^[0-9,]+$/ { n = $1; gsub(",", "", n); if (n + 0 > total / 200) print } /PROGRAM TOTALS/ { t = $1; gsub(",", "", t); total = t + 0 }'
