#!/usr/bin/env bash
# Builds and runs every test. First it checks that no tracked file holds a merge-conflict
# marker; then come the unit and program tests once in a normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer; the set-up scripts and the install
# (tests/setup_test.sh); the fuzz targets for a minute each and every pair over 100 MB of random
# bytes under the sanitizers; the checks that the generated tables are what their generators make;
# and the package check. Installs with apt-get what the machine lacks; JOBS sets the number of
# parallel build and test jobs (the number of processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/check_conflict_markers.sh
source tools/require_packages.sh
# The peer tests run glibc iconv and the JDK; the library's consumer test runs pkg-config.
require_packages cmake g++ make libgtest-dev libc-bin python3 openjdk-17-jdk-headless pkg-config

jobs=$(parallel_jobs)
# GNU nproc answers OMP_NUM_THREADS: the scripts below that size their jobs by nproc follow JOBS.
export OMP_NUM_THREADS=$jobs
for variant in normal sanitize; do
  dir=build/test-$variant
  sanitize=OFF
  [ "$variant" = sanitize ] && sanitize=ON
  cmake -S . -B "$dir" -DWENMAP_WERROR=ON -DWENMAP_SANITIZE=$sanitize >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
done

bash tests/setup_test.sh
bash fuzz/run.sh 60
bash fuzz/stress.sh build/test-sanitize 100 "$((jobs < 8 ? jobs : 8))"

bash tools/check_ibmhost_tab.sh
bash tools/check_tca_tel_tab.sh
bash tools/check_unicode_tab.sh
bash tools/check_symbol_peers.sh
bash python/tests/run.sh
bash tests/check_package.sh
bash web/test/run.sh
