#!/usr/bin/env bash
# Converts a file of random bytes with every pair of code sets (one run each, JOBS at a time) using
# the wenmap of BUILD_DIR (meant for the sanitizer build) and checks each run: exit status 0,
# nothing on standard error but the one line that reports the substitutions, exactly the zero
# bytes of the input, and the known last lines
# converted and written at the very end (every byte reached the file, the shift state closed).
# Then one line of 200 MB without a newline goes from BIG5 to NSC with protocol and back, and
# must come back whole.
#   usage: fuzz/stress.sh BUILD_DIR [MEGABYTES=100] [JOBS=3]
# A failing run keeps its input and output in BUILD_DIR/stress-findings/.
set -euo pipefail

# The tail puts every input framing back into SI with a one-byte G0, so that the last line reads
# as plain bytes in every code set.
tail_bytes='\n\x0F\x1B(B\x0F\nEND\n'

if [ "${1:-}" = --pair ]; then
  shift
  exe=$1 work=$2 findings=$3 in=$4 out=$5
  output=$work/out-$in$out
  status=0
  "$exe" "$in" "$work/random" "$out" "$output" >/dev/null 2>"$output.err" || status=$?
  zeros_in=$(cat "$work/zeros")
  zeros_out=$(tr -cd '\0' <"$output" | wc -c)
  problems=()
  [ "$status" -eq 0 ] || problems+=("status $status")
  report='^wenmap: [0-9]+ (invalid codes? |characters? without a counterpart in ).*\(first at line [0-9]+, byte [0-9]+: [0-9A-F ]+\)$'
  if [ -s "$output.err" ] && ! { [ "$(wc -l <"$output.err")" -eq 1 ] && grep -Eq "$report" "$output.err"; }; then
    problems+=("standard error: $(head -c 300 "$output.err")")
  fi
  [ "$zeros_out" -eq "$zeros_in" ] || problems+=("$zeros_out zero bytes for $zeros_in")
  [ "$(tail -c 5 "$output" | od -An -tx1 | tr -d ' \n')" = 0a454e440a ] || problems+=("does not end with the last line")
  if ((${#problems[@]})); then
    mkdir -p "$findings"
    cp "$work/random" "$findings/random" 2>/dev/null || true
    mv "$output" "$output.err" "$findings/"
    echo "$in -> $out: FAILED: ${problems[*]}"
    exit 1
  fi
  rm -f "$output" "$output.err"
  echo "$in -> $out: ok ($(stat -c %s "$work/random") bytes in, $zeros_in zero bytes)"
  exit 0
fi

# The code sets' letters, from their rows in the registry.
registry=$(dirname "$(realpath "$0")")/../engine/registry.h
mapfile -t letters < <(grep -o "\.letter = '.'" "$registry" | cut -c 12)
count=$(sed -n 's/.*kCodeSetCount = \([0-9]*\);.*/\1/p' "$registry")
if [ "${#letters[@]}" -eq 0 ] || [ "${#letters[@]}" != "$count" ]; then
  echo "fuzz/stress.sh: ${#letters[@]} letters in $registry for kCodeSetCount ${count:-unknown}" >&2
  exit 2
fi

build=$(realpath "${1:?usage: fuzz/stress.sh BUILD_DIR [MEGABYTES] [JOBS]}")
megabytes=${2:-100}
jobs=${3:-3}
exe=$build/wenmap
[ -x "$exe" ] || { echo "no wenmap in $build" >&2; exit 2; }
findings=$build/stress-findings
rm -rf "$findings"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c "${megabytes}M" /dev/urandom >"$work/random"
printf "$tail_bytes" >>"$work/random"
tr -cd '\0' <"$work/random" | wc -c >"$work/zeros"

start=$SECONDS
failed=0
for in in "${letters[@]}"; do
  for out in "${letters[@]}"; do echo "$in $out"; done
done | xargs -P "$jobs" -n 2 "$(realpath "$0")" --pair "$exe" "$work" "$findings" || failed=1
echo "$((count * count)) pairs over $megabytes MB in $((SECONDS - start)) s: $([ $failed = 0 ] && echo clean || echo FAILED)"

start=$SECONDS
head -c 200M < <(yes $'plain text \xA4\x40\xA5\x41 and more' | tr -d '\n') >"$work/line"
"$exe" B "$work/line" P "$work/line.p" >/dev/null
"$exe" P "$work/line.p" B "$work/line.b" >/dev/null
if cmp -s "$work/line" "$work/line.b"; then
  echo "a 200 MB line through P and back in $((SECONDS - start)) s: clean"
else
  echo "a 200 MB line through P and back: FAILED"
  failed=1
fi
exit $failed
