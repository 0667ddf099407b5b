#!/usr/bin/env bash
# Builds and runs every test. First it checks that no tracked file holds a merge-conflict
# marker; then come the unit and program tests once in a normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer; the set-up scripts and the install
# (tests/setup_test.sh); the checks that the generated tables are what their generators make; the
# package check and the Python module's tests, which share the package's build; and last the long
# runs: the fuzz targets for a minute each, and every pair over random bytes under the sanitizers
# and over shift-dense lines within 4 MB. Installs with apt-get what the machine lacks; JOBS sets
# the number of parallel build and test jobs (the number of processors by default). Each step
# ends with a line of its time on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/check_conflict_markers.sh
source tools/require_packages.sh
# The peer tests run glibc iconv, the JDK ICU's uconv and Ruby; the library's consumer test runs pkg-config.
require_packages cmake g++ make libgtest-dev libc-bin python3 openjdk-17-jdk-headless icu-devtools pkg-config ruby

jobs=$(parallel_jobs)
# GNU nproc answers OMP_NUM_THREADS: the scripts below that size their jobs by nproc follow JOBS.
export OMP_NUM_THREADS=$jobs JOBS=$jobs

# step NAME COMMAND...: runs the command, then tells how long it took.
step() {
  local TIMEFORMAT="run_all: $1: %0R s, CPU %0U s user + %0S s system"
  shift
  time "$@"
}

for variant in normal sanitize; do
  dir=build/test-$variant
  sanitize=OFF
  [ "$variant" = sanitize ] && sanitize=ON
  cmake -S . -B "$dir" -DWENMAP_WERROR=ON -DWENMAP_SANITIZE=$sanitize >/dev/null
  step "build $variant" cmake --build "$dir" -j "$jobs"
  step "tests $variant" ctest --test-dir "$dir" -j "$jobs" --output-on-failure
done

step setup bash tests/setup_test.sh

step "table ibmhost" bash tools/check_ibmhost_tab.sh
step "table tca_tel" bash tools/check_tca_tel_tab.sh
step "table unicode" env WENMAP_TOOLS_BUILD=build/test-normal bash tools/check_unicode_tab.sh
step "table symbol_peers" bash tools/check_symbol_peers.sh
step "table peer_codes" bash tools/check_peer_codes.sh
step "table big5uao" bash tools/check_big5uao_tab.sh
step "table frequency" bash tools/check_frequency_tab.sh
step "table cns_planes" bash tools/check_cns_planes_tab.sh
step "table big5hkscs" bash tools/check_big5hkscs_tab.sh
step package bash tests/check_package.sh
step python env WENMAP_PYTHON_BUILD="$PWD/build/package" bash python/tests/run.sh

step fuzz bash fuzz/run.sh 60
# The memory bound is measured on the executable of the package (its Release tree).
step stress bash fuzz/stress.sh --memory build/package build/test-sanitize 40 "$((jobs < 8 ? jobs : 8))"
step web bash web/test/run.sh
