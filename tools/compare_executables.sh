#!/usr/bin/env bash
# Usage: tools/compare_executables.sh OLD NEW [DIR]
#
# Converts the same inputs with two wenmap executables over every pair of code sets and a few
# options, and compares standard output, standard error and exit status byte for byte. The inputs:
# random bytes, shift-rich bytes (SO, SI and escape sequences every few bytes), Debian's zh_TW manual
# pages as Big5 (through iconv -c) and as UTF-8, the same text in IBM host code and NSC with
# protocol (made by OLD), one long line of each, short SO runs without a line end, and files
# without a final line end. Prints the differing runs and their count; fails if there are any.
set -euo pipefail
cd "$(dirname "$0")/.."

old=$(realpath "$1")
new=$(realpath "$2")
dir=${3:-build/compare}
jobs=${JOBS:-3}

source tools/require_packages.sh
require_packages libc-bin manpages-zh python3 gzip
mkdir -p "$dir/in" "$dir/out"
dir=$(realpath "$dir")

# Made once per DIR; the stamp says that all of them are there.
if [ ! -e "$dir/in/.made" ]; then
  # Text: some 2 MB of the manual pages, each page's lines as they are.
  find /usr/share/man/zh_TW -name '*.gz' | sort | sed -n 1,400p | xargs zcat >"$dir/text.raw"
  iconv -c -f UTF-8 -t BIG5 "$dir/text.raw" >"$dir/big5.all" || true
  head -c 2000000 <"$dir/big5.all" >"$dir/in/big5.txt"
  iconv -c -f BIG5 -t UTF-8 "$dir/in/big5.txt" >"$dir/in/utf8.txt" || true
  "$old" -q B "$dir/in/big5.txt" H "$dir/in/host.txt" || true
  "$old" -q B "$dir/in/big5.txt" P "$dir/in/nscp.txt" || true
  /usr/bin/python3 tools/make_compare_inputs.py "$dir/in"
  touch "$dir/in/.made"
fi

pairs=()
for a in B I N E T L H P U; do
  for b in B I N E T L H P U; do pairs+=("$a $b"); done
done

run_one() {  # EXE TAG IN OUT OPTIONS FILE
  local exe=$1 tag=$2 in=$3 out=$4 opts=$5 file=$6
  local base="$dir/out/$tag.$in$out.${opts//[- ]/_}.$(basename "$file")"
  # The same program name for both, since messages start with it.
  # Digests of the output and the messages, and the exit status.
  { (exec -a wenmap "$exe" $opts "$in" - "$out" - <"$file" 2>"$base.err" | sha256sum; echo "${PIPESTATUS[0]}") >"$base.sum"
    sha256sum <"$base.err" >>"$base.sum"; rm "$base.err"; } || true
}
export -f run_one
export dir

options=("-q" "-q -c" "-q --stop" "-v")
list="$dir/runs"
: >"$list"
for file in "$dir"/in/*; do
  for p in "${pairs[@]}"; do
    for o in "${options[@]}"; do
      printf '%s\t%s\n' "$p" "$o|$file" >>"$list"
    done
  done
done

rm -f "$dir"/out/*
while IFS=$'\t' read -r p rest; do
  o=${rest%%|*}
  f=${rest#*|}
  set -- $p
  printf '%s\0%s\0%s\0%s\0%s\0%s\0' "$old" old "$1" "$2" "$o" "$f"
  printf '%s\0%s\0%s\0%s\0%s\0%s\0' "$new" new "$1" "$2" "$o" "$f"
done <"$list" | xargs -0 -n 6 -P "$jobs" bash -c 'run_one "$@"' _

runs=0
differ=0
for o in "$dir"/out/old.*.sum; do
  name=${o#"$dir/out/old."}
  runs=$((runs + 1))
  if ! cmp -s "$o" "$dir/out/new.$name"; then
    echo "differs: ${name%.sum}"
    differ=$((differ + 1))
  fi
done
echo "$runs runs, $differ differing"
[ "$differ" -eq 0 ]
