#!/usr/bin/env bash
# Runs the set-up scripts as a user would, on a copy of the tracked sources: the package helper
# with tools taken away from PATH, with and without apt-get (a stub that records what it is asked
# to install); JOBS; the sample script and `cmake --install` straight after it; the check for
# merge-conflict markers, alone and as the first step of the test command; JOBS in the test command.
#   usage: tests/setup_test.sh   (JOBS sets the number of parallel build jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/require_packages.sh"
require_packages git  # the copy of the tracked sources
jobs=$(parallel_jobs)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "setup_test: $*" >&2
  failures=$((failures + 1))
}

# A directory that stands for PATH without the given commands: a link to every other command
# found on PATH, the first of each name.
path_without() {
  local dir=$tmp/path-$RANDOM$RANDOM skipped=" $* " entry name
  mkdir "$dir"
  local IFS=:
  for entry in $PATH; do
    for name in "$entry"/*; do
      [ -f "$name" ] && [ -x "$name" ] || continue
      name=${name##*/}
      [ -e "$dir/$name" ] && continue
      [[ $skipped == *" $name "* ]] || ln -s "$entry/$name" "$dir/$name"
    done
  done
  echo "$dir"
}

# A directory holding an apt-get that records its arguments in $tmp/apt.log, and a sudo that runs
# its command, for a machine where one is not root.
stubs=$tmp/stubs
mkdir "$stubs"
printf '#!/bin/sh\necho "$*" >>"%s/apt.log"\n' "$tmp" >"$stubs/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$stubs/sudo"
# A compiler that knows no C++20: the real one held to C++17.
printf '#!/bin/sh\nexec %s "$@" -std=c++17\n' "$(command -v g++)" >"$stubs/cxx17"
chmod +x "$stubs"/*

no_apt=$(path_without apt-get sudo)
no_apt_cmake=$(path_without apt-get sudo cmake)
no_apt_iconv=$(path_without apt-get sudo iconv)
no_apt_cmake_iconv=$(path_without apt-get sudo cmake iconv)

# require_packages: name | PATH | CXX | packages | status | what standard error holds (a
# fixed string; "" for nothing) | what apt-get was asked ("" for nothing; "-" for no apt-get).
packages_cases=(
  "all there, no apt-get|$no_apt||cmake g++ make libc-bin|0||-"
  "all there, apt-get at hand|$stubs:$no_apt||cmake g++ make libc-bin libgtest-dev python3 openjdk-17-jdk-headless|0||"
  "a package dpkg knows|$no_apt||base-files|0||-"
  "no cmake, no apt-get|$no_apt_cmake||cmake g++ make libc-bin|1|  cmake (Debian package cmake)|-"
  "no iconv, no apt-get|$no_apt_iconv||cmake g++ make libc-bin|1|  iconv (Debian package libc-bin)|-"
  "no C++20 compiler, no apt-get|$no_apt|$stubs/cxx17|cmake g++ make libc-bin|1|  a C++20 compiler (Debian package g++)|-"
  "an unknown package, no apt-get|$no_apt||make wenmap-no-such-package|1|  wenmap-no-such-package (Debian package wenmap-no-such-package)|-"
  "no cmake and no iconv, apt-get at hand|$stubs:$no_apt_cmake_iconv||cmake g++ make libc-bin|0||update -qq
install -y -qq --no-install-recommends cmake libc-bin"
)
for row in "${packages_cases[@]}"; do
  IFS='|' read -r -d '' name path cxx packages status message asked <<<"$row" || true
  asked=${asked%$'\n'}
  rm -f "$tmp/apt.log"
  got=0
  # shellcheck disable=SC2086  # the packages are words
  PATH=$path CXX=$cxx bash -c 'source "$1"; shift; require_packages "$@"' setup_test \
    "$root/tools/require_packages.sh" $packages 2>"$tmp/err" || got=$?
  [ "$got" = "$status" ] || fail "require_packages, $name: status $got, not $status"
  if [ -z "$message" ]; then
    [ ! -s "$tmp/err" ] || fail "require_packages, $name: wrote $(cat "$tmp/err")"
  else
    grep -qxF "$message" "$tmp/err" || fail "require_packages, $name: no line '$message' in: $(cat "$tmp/err")"
    # Only what is missing is named.
    [ "$(grep -c '^  ' "$tmp/err")" -eq 1 ] || fail "require_packages, $name: names more than is missing: $(cat "$tmp/err")"
  fi
  if [ "$asked" = - ]; then
    [ ! -e "$tmp/apt.log" ] || fail "require_packages, $name: ran apt-get"
  else
    [ "$(cat "$tmp/apt.log" 2>/dev/null)" = "$asked" ] ||
      fail "require_packages, $name: apt-get was asked '$(cat "$tmp/apt.log" 2>/dev/null)', not '$asked'"
  fi
done

# parallel_jobs: JOBS | status | jobs
jobs_cases=("|0|$(nproc)" "3|0|3" "12|0|12" "0|1|" "-2|1|" "four|1|" "2x|1|")
for row in "${jobs_cases[@]}"; do
  IFS='|' read -r value status expected <<<"$row"
  got=0
  out=$(JOBS=$value bash -c 'source "$1"; parallel_jobs' setup_test "$root/tools/require_packages.sh" 2>"$tmp/err") || got=$?
  [ "$got" = "$status" ] && [ "$out" = "$expected" ] ||
    fail "parallel_jobs with JOBS='$value': status $got, '$out'; not $status, '$expected'"
  ((status == 0)) || grep -qF "JOBS: not a positive number: '$value'" "$tmp/err" ||
    fail "parallel_jobs with JOBS='$value': no reason given: $(cat "$tmp/err")"
done

# A copy of the tracked sources, as a fresh clone has them, in a repository of its own.
src=$tmp/src
mkdir "$src"
(cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$src")
git -C "$src" init -q && git -C "$src" add -A

# The sample script on a machine without apt-get and without cmake: it names cmake and builds nothing.
got=0
PATH=$no_apt_cmake bash "$src/examples/run_sample.sh" >/dev/null 2>"$tmp/err" || got=$?
((got != 0)) || fail "run_sample.sh without cmake: status 0"
grep -qxF "  cmake (Debian package cmake)" "$tmp/err" || fail "run_sample.sh without cmake: $(cat "$tmp/err")"
[ ! -e "$src/build" ] || fail "run_sample.sh without cmake: made $src/build"

# The sample script without apt-get, its cmake runs recorded, then the install straight after it.
mkdir "$tmp/cmake-only"
printf '#!/bin/sh\necho "$*" >>"%s/cmake.log"\nexec %s "$@"\n' "$tmp" "$(command -v cmake)" >"$tmp/cmake-only/cmake"
chmod +x "$tmp/cmake-only/cmake"
got=0
PATH=$tmp/cmake-only:$no_apt JOBS=$jobs bash "$src/examples/run_sample.sh" >"$tmp/out" 2>"$tmp/err" || got=$?
((got == 0)) || fail "run_sample.sh without apt-get: status $got: $(cat "$tmp/err")"
grep -qxF "Converted back to Big5: identical to the input." "$tmp/out" || fail "run_sample.sh: no round trip in: $(cat "$tmp/out")"
grep -qxF "The program: build/release/wenmap" "$tmp/out" || fail "run_sample.sh does not say where the program is"
grep -qxF -- "--build build/release -j $jobs" "$tmp/cmake.log" ||
  fail "run_sample.sh does not build with JOBS=$jobs jobs: $(cat "$tmp/cmake.log")"

# `cmake --install` after the sample command, into two prefixes: each gets the program, the
# manual page, the README and the sample data (tests/check_package.sh checks the whole list), a
# manual page that names no prefix, and a program that converts.
program_files=$(printf '%s\n' bin/wenmap share/man/man1/wenmap.1.gz share/doc/wenmap/README.md
  (cd "$src" && git ls-files examples | grep -v '\.sh$' | sed 's|^|share/doc/wenmap/|'))
for prefix in "$tmp/prefix one" "$tmp/prefix-two/usr"; do
  if ! cmake --install "$src/build/release" --prefix "$prefix" >/dev/null 2>"$tmp/err"; then
    fail "cmake --install after the sample into $prefix: $(cat "$tmp/err")"
    continue
  fi
  while read -r file; do
    [ -f "$prefix/$file" ] || fail "the install into $prefix lacks $file"
  done <<<"$program_files"
  zcat "$prefix/share/man/man1/wenmap.1.gz" >"$tmp/wenmap.1"
  grep -qxF '.IR PREFIX /share/doc/wenmap/' "$tmp/wenmap.1" || fail "the manual's FILES do not name PREFIX/share/doc/wenmap/"
  ! grep -qE '@|/share/doc/wenmap' <(grep -vxF '.IR PREFIX /share/doc/wenmap/' "$tmp/wenmap.1") ||
    fail "the manual names the documentation at an absolute path or holds an unconfigured @VARIABLE@"
  "$prefix/bin/wenmap" -q B "$prefix/share/doc/wenmap/examples/sample.big5" B "$tmp/sample.out" >/dev/null &&
    cmp -s "$src/examples/sample.big5" "$tmp/sample.out" || fail "the program installed into $prefix does not convert B to B"
done

# The check for merge-conflict markers: a file's name ~ its text ~ status. The repository holds
# nothing else but an untracked file with a marker, which the check leaves alone.
marker_cases=(
  "README.md~# Title\n<<<<<<< HEAD\ntext\n~1"
  "a/b.txt~ours\n=======\ntheirs\n>>>>>>> topic\n~1"
  "c.cpp~int a;\n||||||| base\n~1"
  "d.md~Title\n=======\n\ntext\n~0"
  "e.txt~not at the start: <<<<<<< HEAD\n  >>>>>>> topic\n~0"
  "f.txt~<<<<<<<<< nine\n~0"
  "g.bin~\000<<<<<<< HEAD\n~0"
  "h.txt~clean\n~0"
)
for row in "${marker_cases[@]}"; do
  IFS='~' read -r file text status <<<"$row"
  repo=$tmp/markers-$RANDOM$RANDOM
  mkdir -p "$repo/$(dirname "$file")"
  git -C "$repo" init -q
  printf '%b' "$text" >"$repo/$file"
  printf '<<<<<<< HEAD\n' >"$repo/untracked.txt"
  git -C "$repo" add "$file"
  got=0
  bash "$root/tests/check_conflict_markers.sh" "$repo" 2>"$tmp/err" || got=$?
  [ "$got" = "$status" ] || fail "conflict markers in $file: status $got, not $status: $(cat "$tmp/err")"
  ((status == 0)) || grep -q "^$file:[0-9]*:" "$tmp/err" || fail "conflict markers in $file: the line is not named: $(cat "$tmp/err")"
  ! grep -q untracked "$tmp/err" || fail "conflict markers: an untracked file is named"
done

# The test command takes its jobs from JOBS, for its own builds and for the scripts it runs that
# size theirs by nproc: a cmake that records its runs and stops at the first build shows them.
mkdir "$tmp/cmake-stop"
printf '#!/bin/sh\necho "$* nproc=$(nproc)" >>"%s/run_all.log"\n[ "$1" = --build ] && exit 1\nexec %s "$@"\n' \
  "$tmp" "$(command -v cmake)" >"$tmp/cmake-stop/cmake"
chmod +x "$tmp/cmake-stop/cmake"
got=0
PATH=$tmp/cmake-stop:$stubs:$no_apt JOBS=3 bash "$src/tests/run_all.sh" >/dev/null 2>"$tmp/err" || got=$?
((got != 0)) || fail "run_all.sh with a cmake that stops: status 0"
grep -qxF -- "--build build/test-normal -j 3 nproc=3" "$tmp/run_all.log" ||
  fail "run_all.sh does not build with JOBS=3 jobs: $(cat "$tmp/run_all.log" "$tmp/err")"
rm -rf "$src/build/test-normal"
got=0
PATH=$stubs:$no_apt JOBS=four bash "$src/tests/run_all.sh" >/dev/null 2>"$tmp/err" || got=$?
((got == 1)) || fail "run_all.sh with JOBS=four: status $got, not 1"
grep -qxF "run_all.sh: JOBS: not a positive number: 'four'" "$tmp/err" || fail "run_all.sh with JOBS=four: $(cat "$tmp/err")"
[ ! -e "$src/build/test-normal" ] || fail "run_all.sh with JOBS=four went on"

# The test command stops at the first step when a tracked file holds a marker.
printf 'x\n>>>>>>> topic\n' >"$src/leftover.txt"
git -C "$src" add leftover.txt
rm -rf "$src/build" "$tmp/apt.log"
got=0
PATH=$stubs:$no_apt bash "$src/tests/run_all.sh" >/dev/null 2>"$tmp/err" || got=$?
((got == 1)) || fail "run_all.sh with a conflict marker: status $got, not 1"
grep -qxF 'leftover.txt:2:>>>>>>> topic' "$tmp/err" || fail "run_all.sh does not name the marker: $(cat "$tmp/err")"
[ ! -e "$src/build" ] && [ ! -e "$tmp/apt.log" ] || fail "run_all.sh went on after the marker"

if ((failures)); then
  echo "setup_test: $failures check(s) failed" >&2
  exit 1
fi
echo "setup_test: all checks passed"
