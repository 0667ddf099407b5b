#!/usr/bin/env bash
# Evaluates code-set detection: builds a Release wenmap, makes a labelled corpus from the
# Traditional Chinese manual pages of manpages-zh and the zh_TW message catalogues on the machine,
# converted by wenmap into every code set and cut into files of 64 B, 256 B, 1 KB and 10 KB (and
# ASCII, random bytes and files of two codes), and prints a confusion table per size for
# wenmap --detect and for uchardet, and the time to detect a 100 MB file. Options go to
# bench/detect_eval.py: --pieces N (files per code set and size, default 200), --seed N, --dir DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
require_packages cmake g++ make python3 manpages-zh uchardet

dir=build/bench-release
jobs=${JOBS:-3}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF >/dev/null
cmake --build "$dir" --target wenmap -j "$jobs" >/dev/null

/usr/bin/python3 bench/detect_eval.py --wenmap "$dir/wenmap" "$@"
