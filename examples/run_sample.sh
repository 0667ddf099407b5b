#!/usr/bin/env bash
# Builds wenmap and converts the bundled Big5 sample to EUC and back, showing both as UTF-8.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
require_packages cmake g++ make
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target wenmap >/dev/null
out=$(mktemp -d)
build/release/wenmap B examples/sample.big5 E "$out/sample.euc"
build/release/wenmap E "$out/sample.euc" B "$out/sample.big5" >/dev/null
echo
echo "EUC output, shown as UTF-8 ($out/sample.euc):"
iconv -f EUC-TW -t UTF-8 "$out/sample.euc"
cmp examples/sample.big5 "$out/sample.big5" && echo "Converted back to Big5: identical to the input."
