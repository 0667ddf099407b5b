#!/usr/bin/env bash
# Checks the shape of the sources: every include points at the file's own layer or one below
# (core < framings < codesets < mappings < engine < cli), and no layer holds mutable state at
# namespace scope or in a function-local static. Prints each offence; fails when there is one.
#   usage: tools/check_layers.sh [DIR]   (DIR: the top of a checkout, by default this one)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layers=(core framings codesets mappings engine cli)
# Every layer is held to the rule of no mutable state.
stateless=("${layers[@]}")

status=0
offence() {
  echo "$1"
  status=1
}

for ((i = 0; i < ${#layers[@]}; ++i)); do
  above=$(IFS='|'; echo "${layers[*]:i+1}")
  [ -n "$above" ] || continue
  for f in "${layers[i]}"/*; do
    [ -f "$f" ] || continue
    while IFS= read -r hit; do
      offence "$f:$hit: includes a header of a layer above ${layers[i]}/"
    done < <(grep -n -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($above)/" "$f" || true)
  done
done

# A variable at namespace scope starts in the first column and is neither const nor constexpr; a
# function-local static is indented. Declarations of functions, types and aliases are passed over.
type='(static |inline |extern |thread_local )*(std::[A-Za-z_:<>, 0-9]+|[A-Z][A-Za-z0-9_:<>, ]*|(unsigned )?(int|long|short|char|bool|double|float|size_t)|u?int[0-9]+_t)[*& ]+'
for layer in "${stateless[@]}"; do
  for f in "$layer"/*.h "$layer"/*.cpp; do
    [ -f "$f" ] || continue
    while IFS= read -r hit; do
      offence "$f:$hit: mutable variable at namespace scope"
    done < <(grep -n -E "^${type}[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?[[:space:]]*(=|;|\{)" "$f" |
               grep -v -E '\b(const|constexpr)\b|^[0-9]+:(using|namespace|struct|class|enum|template|return|typedef)\b' || true)
    while IFS= read -r hit; do
      offence "$f:$hit: mutable function-local static"
    done < <(grep -n -E '^[[:space:]]+static[[:space:]]' "$f" | grep -v -E '\bstatic[[:space:]]+(const|constexpr)\b|\(' || true)
  done
done

[ "$status" -eq 0 ] && echo "layers: every include points down, no mutable state in ${stateless[*]}"
exit "$status"
