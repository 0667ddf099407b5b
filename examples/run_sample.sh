#!/usr/bin/env bash
# Builds wenmap and converts the bundled Big5 sample to EUC and back through pipes, showing the
# EUC text as UTF-8. It writes no file: only the build in build/release stays. JOBS sets the
# number of parallel build jobs (the number of processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
require_packages cmake g++ make libc-bin
jobs=$(parallel_jobs)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs" >/dev/null  # all that `cmake --install` installs
wenmap=build/release/wenmap
"$wenmap" --version
echo
echo "EUC output, shown as UTF-8:"
"$wenmap" -q B examples/sample.big5 E - | iconv -f EUC-TW -t UTF-8
"$wenmap" -q B examples/sample.big5 E - | "$wenmap" -q E - B - | cmp - examples/sample.big5
echo "Converted back to Big5: identical to the input."
echo "The program: $wenmap"
