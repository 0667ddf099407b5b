#!/usr/bin/env bash
# Installs the build BUILD_DIR into a fresh prefix, builds the programs of this directory against
# it (the C++ one by the CMake package, the C one by pkg-config) and checks that each converts the
# Big5 paragraph of examples/sample.big5 into the executable's UTF-8, and that each links the
# installed library.
#   usage: tests/consumer/run.sh BUILD_DIR [COMPILER_FLAGS]
set -euo pipefail
build=$(realpath "${1:?usage: run.sh BUILD_DIR [COMPILER_FLAGS]}")
flags=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
sample=$here/../../examples/sample.big5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

cmake -S "$here" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/cmake" >/dev/null

pc_dir=$(dirname "$(find "$prefix" -name wenmap.pc)")
read -r -a pc_flags <<<"$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs wenmap)"
read -r -a extra <<<"$flags"
gcc -std=c99 -Wall -Wextra -Werror "${extra[@]}" "$here/convert.c" -o "$work/convert_c" "${pc_flags[@]}"

"$build/wenmap" -q B "$sample" U "$work/expected" </dev/null >/dev/null
lib_dir=$(dirname "$(find "$prefix" -name 'libwenmap.so.1')")
failures=0
for program in "$work/cmake/convert_shared" "$work/cmake/convert_static" "$work/convert_c"; do
  name=$(basename "$program")
  if ! LD_LIBRARY_PATH=$lib_dir "$program" B U <"$sample" >"$work/$name.out" 2>"$work/$name.err"; then
    echo "consumer: $name failed: $(cat "$work/$name.err")" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$work/expected" "$work/$name.out"; then
    echo "consumer: $name converts the paragraph otherwise than the executable" >&2
    failures=$((failures + 1))
  fi
done
# The shared programs load the installed library; the static one has none to load. (ldd's list is
# taken whole first: grep -q would stop reading it, and pipefail would count ldd's broken pipe.)
for name in convert_shared convert_c; do
  program=$work/cmake/$name
  [ -e "$program" ] || program=$work/$name
  grep -qF "$lib_dir/libwenmap.so.1" <<<"$(LD_LIBRARY_PATH=$lib_dir ldd "$program")" ||
    { echo "consumer: $name does not load $lib_dir/libwenmap.so.1" >&2; failures=$((failures + 1)); }
done
! grep -q libwenmap <<<"$(ldd "$work/cmake/convert_static")" ||
  { echo "consumer: convert_static loads a shared libwenmap" >&2; failures=$((failures + 1)); }
((failures == 0)) && echo "consumer: the CMake package and pkg-config file give working programs"
exit $((failures != 0))
