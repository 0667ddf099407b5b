#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each for SECONDS, all at the same time, one
# process each, from a copy of its seed corpus under tests/fuzz/ (the committed corpus does not
# grow). Fails when any target finds something; the findings are kept in BUILD_DIR/findings/.
#   usage: fuzz/run.sh SECONDS [BUILD_DIR]     (BUILD_DIR defaults to build/fuzz)
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${2:-$root/build/fuzz}")
targets=(line_fuzz path_fuzz init_fuzz roundtrip_fuzz c_api_fuzz)

source "$root/tools/require_packages.sh"
require_packages cmake make clang libclang-rt-14-dev

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/findings
rm -rf "$findings"
mkdir -p "$findings"

declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp "$root/tests/fuzz/$target/"* "$work/$target/corpus/"
  "$build/$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" >"$work/$target/log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log")
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/$target/artifacts")" ]; then
    failed=1
    cp "$work/$target/artifacts/"* "$findings/" 2>/dev/null || true
    cp "$work/$target/log" "$findings/$target.log"
    echo "$target: FAILED (status $status) after ${runs:-?} runs; log and inputs in $findings/" >&2
    grep -E -m 20 'broken:|ERROR|SUMMARY|code set|bytes \(' "$work/$target/log" >&2 || true
  else
    echo "$target: clean, ${runs:-?} runs in ${seconds} s"
  fi
done
exit "$failed"
