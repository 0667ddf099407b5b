#!/usr/bin/env bash
# The layer check fails on each kind of offence and passes a tree without one.
set -euo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/tools/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{core,framings,codesets,mappings,engine,cli}
printf '#include "core/a.h"\nconstexpr int kFine = 1;\nconst int kAlsoFine = 2;\n' >"$tree/framings/plain.h"
bash "$check" "$tree" >/dev/null

expect_offence() {  # FILE LINE WORDS
  local out
  if out=$(bash "$check" "$tree"); then
    echo "not caught: $3 in $1"; exit 1
  fi
  grep -q "^$1:[0-9]*:.*$3" <<<"$out" || { echo "wrong report for $1: $out"; exit 1; }
  rm "$tree/$1"
}
printf '#include "engine/registry.h"\n' >"$tree/codesets/big5.h"
expect_offence codesets/big5.h 1 "includes a header of a layer above codesets/"
printf '#include "cli/options.h"\n' >"$tree/engine/pair.h"
expect_offence engine/pair.h 1 "includes a header of a layer above engine/"
printf 'std::string lastName;\n' >"$tree/mappings/symbol.cpp"
expect_offence mappings/symbol.cpp 1 "mutable variable at namespace scope"
printf 'int Count() {\n  static int calls = 0;\n  return ++calls;\n}\n' >"$tree/core/count.cpp"
expect_offence core/count.cpp 2 "mutable function-local static"
echo "check_layers_test: 4 offences caught"
