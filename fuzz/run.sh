#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each for SECONDS, JOBS at a time (by default the
# number of processors), one process each, from a copy of its seed corpus under tests/fuzz/ (the
# committed corpus does not grow). Fails when any target finds something; the findings are kept
# in BUILD_DIR/findings/.
#   usage: fuzz/run.sh SECONDS [BUILD_DIR]     (BUILD_DIR defaults to build/fuzz)
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${2:-$root/build/fuzz}")
targets=(line_fuzz path_fuzz init_fuzz roundtrip_fuzz c_api_fuzz stream_fuzz)

source "$root/tools/require_packages.sh"
require_packages cmake make clang libclang-rt-14-dev
jobs=$(parallel_jobs)

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/findings
rm -rf "$findings"
mkdir -p "$findings"

declare -A target_of=() statuses=()
start() {
  local target=$1
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp "$root/tests/fuzz/$target/"* "$work/$target/corpus/"
  # A unit slower than the timeout is a finding; one that is only slow under a loaded machine is not.
  "$build/$target" -max_total_time="$seconds" -timeout=20 -report_slow_units=20 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" >"$work/$target/log" 2>&1 &
  target_of[$!]=$target
}
# Waits for one target to end and keeps its status.
reap() {
  local pid status=0
  wait -n -p pid || status=$?
  statuses[${target_of[$pid]}]=$status
}
# JOBS targets at a time, the next one started as soon as one ends.
for target in "${targets[@]}"; do
  ((${#target_of[@]} - ${#statuses[@]} < jobs)) || reap
  start "$target"
done
while ((${#statuses[@]} < ${#targets[@]})); do reap; done

failed=0
for target in "${targets[@]}"; do
  status=${statuses[$target]}
  # A target that failed at once may have printed no coverage line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log")
  edges=$(grep -o 'cov: [0-9]*' "$work/$target/log" | tail -n 1 | cut -c 6- || true)
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/$target/artifacts")" ]; then
    failed=1
    cp "$work/$target/artifacts/"* "$findings/" 2>/dev/null || true
    cp "$work/$target/log" "$findings/$target.log"
    echo "$target: FAILED (status $status) after ${runs:-?} runs; log and inputs in $findings/" >&2
    grep -E -m 20 'broken:|ERROR|SUMMARY|code set|bytes \(|held' "$work/$target/log" >&2 || true
  else
    echo "$target: clean, ${runs:-?} runs, ${edges:-?} edges in ${seconds} s"
  fi
done
exit "$failed"
