#!/usr/bin/env bash
# Converts files of hostile shapes with every pair of code sets (the sets as `wenmap --list` gives
# them, JOBS runs at a time) and checks each run: exit status 0, nothing on standard error but the
# line that reports the substitutions and the one that counts user-defined characters, exactly the
# zero bytes of the input, and the known last lines converted and written at the very end (every
# byte reached the file, the shift state closed).
#  - MEGABYTES of random bytes, with the wenmap of BUILD_DIR (meant for the sanitizer build);
#  - one line of 16 MB in each shift-dense shape of IBM host and NSC with protocol input (short
#    double-byte runs between short ASCII fields, one SO and a long run of pairs, shifts or escapes
#    every few bytes), and the random bytes again, with the wenmap of PLAIN_BUILD_DIR, a build
#    without the sanitizers, whose peak memory (GNU time) must stay within 4 MB in every run of a
#    shape and within 5 MB over the random bytes, which touch every table of a pair at once; the
#    first shape also with -c and with --stop (which may end with status 3 and what came before).
# Then one line of 200 MB without a newline goes from BIG5 to NSC with protocol and back, and
# must come back whole.
#   usage: fuzz/stress.sh [--memory PLAIN_BUILD_DIR] BUILD_DIR [MEGABYTES=100] [JOBS=3]
# PLAIN_BUILD_DIR defaults to BUILD_DIR, which must then be built without the sanitizers (their
# shadow memory alone passes the bound). A failing run keeps its input and output in
# BUILD_DIR/stress-findings/.
set -euo pipefail

peak_bound_kb=4096
random_bound_kb=5120
shape_megabytes=16

# The tail puts every input framing back into SI with a one-byte G0, so that the last line reads
# as plain bytes in every code set.
tail_bytes='\n\x0F\x1B(B\x0F\nEND\n'

# One run: --pair EXE INPUT IN OUT FINDINGS PEAK_KB POLICY (PEAK_KB 0: peak not measured;
# POLICY -c, --stop or - for none).
if [ "${1:-}" = --pair ]; then
  shift
  exe=$1 input=$2 in=$3 out=$4 findings=$5 bound=$6 policy=${7#-}
  options=()
  [ -z "$policy" ] || options=("-$policy")
  output=$input.out-$in$out${policy:+-$policy}
  timer=()
  if ((bound)); then
    output+=-peak  # the same input goes through the other build too
    timer=(/usr/bin/time -f %M -o "$output.peak")
  fi
  status=0
  "${timer[@]}" "$exe" "${options[@]}" "$in" "$input" "$out" "$output" >/dev/null 2>"$output.err" || status=$?
  # --stop ends at the first code it cannot convert: what reached the file is all there is to check.
  [ "$policy" != -stop ] || [ "$status" -ne 3 ] || status=0
  zeros_in=$(cat "$input.zeros")
  zeros_out=$(tr -cd '\0' <"$output" | wc -c)
  problems=()
  [ "$status" -eq 0 ] || problems+=("status $status")
  report='^wenmap: [0-9]+ (invalid codes? |characters? without a counterpart in ).*\(first at line [0-9]+, byte [0-9]+: [0-9A-F ]+\)$'
  kept='^wenmap: [0-9]+ user-defined characters? kept as (a )?private-use characters?$'
  if [ -s "$output.err" ] && ! { [ "$(wc -l <"$output.err")" -le 2 ] && ! grep -Evq "$report|$kept" "$output.err"; }; then
    problems+=("standard error: $(head -c 300 "$output.err")")
  fi
  if [ "$policy" != -stop ]; then
    [ "$zeros_out" -eq "$zeros_in" ] || problems+=("$zeros_out zero bytes for $zeros_in")
    [ "$(tail -c 5 "$output" | od -An -tx1 | tr -d ' \n')" = 0a454e440a ] || problems+=("does not end with the last line")
  fi
  # A run over the bound alone keeps no output, which would be as large as the input.
  ((${#problems[@]})) || rm -f "$output"
  peak=""
  if ((bound)); then
    peak=$(tail -n 1 "$output.peak")
    ((peak <= bound)) || problems+=("peak memory $peak KB, over $bound KB")
    peak=", peak $peak KB"
  fi
  what="${input##*/} $in -> $out${policy:+ -$policy}"
  if ((${#problems[@]})); then
    mkdir -p "$findings"
    cp -n "$input" "$findings/" 2>/dev/null || true
    mv "$output.err" "$findings/"
    [ ! -e "$output" ] || mv "$output" "$findings/"
    echo "$what: FAILED: ${problems[*]}"
    exit 1
  fi
  rm -f "$output" "$output.err" "$output.peak"
  echo "$what: ok ($(stat -c %s "$input") bytes in, $zeros_in zero bytes$peak)"
  exit 0
fi

usage='usage: fuzz/stress.sh [--memory PLAIN_BUILD_DIR] BUILD_DIR [MEGABYTES] [JOBS]'
plain=""
if [ "${1:-}" = --memory ]; then
  plain=$(realpath "${2:?$usage}")
  shift 2
fi
build=$(realpath "${1:?$usage}")
megabytes=${2:-100}
jobs=${3:-3}
plain=${plain:-$build}
exe=$build/wenmap
plain_exe=$plain/wenmap
for x in "$exe" "$plain_exe"; do
  [ -x "$x" ] || { echo "fuzz/stress.sh: no wenmap in ${x%/wenmap}" >&2; exit 2; }
done
if grep -q '^WENMAP_SANITIZE:BOOL=ON' "$plain/CMakeCache.txt" 2>/dev/null; then
  echo "fuzz/stress.sh: $plain is a sanitizer build: give a plain one with --memory for the peak memory" >&2
  exit 2
fi
source "$(dirname "$(realpath "$0")")/../tools/require_packages.sh"
require_packages time  # GNU time for the peak memory

# A set's line starts with its letter; the lines of its further names and notes are indented.
mapfile -t letters < <("$exe" --list | awk '/^[^ ]/ {print $1}')
if [ "${#letters[@]}" -eq 0 ] || printf '%s\n' "${letters[@]}" | grep -qv '^[A-Z]$'; then
  echo "fuzz/stress.sh: no list of code sets from $exe --list: ${letters[*]}" >&2
  exit 2
fi
count=${#letters[@]}
findings=$build/stress-findings
rm -rf "$findings"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# finish FILE: appends the tail and counts the zero bytes.
finish() {
  printf "$tail_bytes" >>"$1"
  tr -cd '\0' <"$1" | wc -c >"$1.zeros"
}
# shape NAME LEAD UNIT: a line of shape_megabytes MB, the bytes LEAD once and then UNIT over
# and over (both in printf's escapes; neither holds a line end).
shape() {
  { printf "$2"; head -c "$((shape_megabytes << 20))" < <(yes "$(printf "$3")" | tr -d '\n'); } >"$work/$1"
  finish "$work/$1"
}

start=$SECONDS
head -c "${megabytes}M" /dev/urandom >"$work/random"
finish "$work/random"
# IBM host: short runs between ASCII fields; one SO and pairs; a shift every other code.
shape host-short-runs '' '\x0e\x4c\x41\x4c\x42\x0f ab '
shape host-one-so '\x0e' '\x4c\x41'
shape host-shifts '' '\x0e\x4c\x41\x0fa\x0e\x4c\x42\x0f'
# NSC with protocol: short runs between ASCII fields; one SO and pairs; designations, single
# shifts and SO/SI every few bytes.
shape nscp-short-runs '' '\x0e\x44\x63\x45\x46\x0f ab '
shape nscp-one-so '\x0e' '\x44\x63'
shape nscp-escapes '' '\x1b$)G\x0e\x44\x63\x1b$*H\x1bN!!\x0fa'
echo "inputs made in $((SECONDS - start)) s"

failed=0
# The runs: the random bytes under BUILD_DIR; every input again under PLAIN_BUILD_DIR with its
# peak, and one shape with each policy that leaves codes out or stops.
runs() {
  local input in out policy
  for in in "${letters[@]}"; do
    for out in "${letters[@]}"; do
      echo "$exe $work/random $in $out $findings 0 -"
      echo "$plain_exe $work/random $in $out $findings $random_bound_kb -"
      for input in host-short-runs host-one-so host-shifts nscp-short-runs nscp-one-so nscp-escapes; do
        echo "$plain_exe $work/$input $in $out $findings $peak_bound_kb -"
      done
      for policy in -c --stop; do echo "$plain_exe $work/host-short-runs $in $out $findings $peak_bound_kb $policy"; done
    done
  done
}
start=$SECONDS
runs | xargs -P "$jobs" -n 7 "$(realpath "$0")" --pair >"$work/log" || failed=1
grep -v ': ok (' "$work/log" || true
echo "$((count * count)) pairs over $megabytes MB of random bytes, and over the random bytes within" \
  "$random_bound_kb KB, 6 shapes of $shape_megabytes MB and one with -c and --stop within $peak_bound_kb KB," \
  "in $((SECONDS - start)) s:" \
  "$([ $failed = 0 ] && echo clean || echo "FAILED ($(grep -c FAILED "$work/log") runs)")"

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
