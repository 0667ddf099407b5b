# Sourced by the build and check scripts.
#
# require_packages PACKAGE...: makes sure that what the given Debian packages provide is there.
# A package whose tool is found (cmake, make, git, iconv, java, /usr/bin/python3, GNU time, a C++20
# compiler, the GoogleTest headers) counts as present however it was installed; any other is looked up with
# dpkg. Only the missing ones are installed, with apt-get; without apt-get the function names
# them on standard error and fails.
#
# parallel_jobs: the number of parallel jobs for builds and tests, JOBS when it is set, else the
# number of processors.

# The compiler CMake would take: CXX when set, else the first of c++, g++ and clang++.
cxx_compiler() {
  if [ -n "${CXX:-}" ]; then
    echo "$CXX"
  else
    command -v c++ || command -v g++ || command -v clang++
  fi
}

# Whether the compiler CMake would take compiles C++20 (and, with an argument, that header).
compiles_cxx20() {
  local cxx
  cxx=$(cxx_compiler) || return 1
  printf '%s\n' ${1:+"#include <$1>"} '#if __cplusplus < 202002L' '#error not C++20' '#endif' \
    'int main() {}' | $cxx -std=c++20 -x c++ -fsyntax-only - >/dev/null 2>&1
}

# Whether what the package provides is there; with what it is called in messages.
package_present() {
  case $1 in
    cmake | make | file | lintian | valgrind | pkg-config) command -v "$1" >/dev/null ;;
    time) [ -x /usr/bin/time ] ;;
    git) command -v git >/dev/null ;;
    g++) compiles_cxx20 ;;
    clang) command -v clang++ >/dev/null ;;
    libc-bin) command -v iconv >/dev/null ;;
    libgtest-dev) compiles_cxx20 gtest/gtest.h ;;
    python3) [ -x /usr/bin/python3 ] ;;
    openjdk-17-jdk-headless) command -v java >/dev/null ;;
    *) dpkg -s "$1" >/dev/null 2>&1 ;;
  esac
}

package_purpose() {
  case $1 in
    g++) echo "a C++20 compiler" ;;
    libc-bin) echo "iconv" ;;
    libgtest-dev) echo "the GoogleTest headers" ;;
    python3) echo "/usr/bin/python3" ;;
    openjdk-17-jdk-headless) echo "java" ;;
    *) echo "$1" ;;
  esac
}

require_packages() {
  local missing=() p
  for p in "$@"; do package_present "$p" || missing+=("$p"); done
  ((${#missing[@]})) || return 0
  if ! command -v apt-get >/dev/null; then
    echo "${0##*/}: missing, and no apt-get to install them:" >&2
    for p in "${missing[@]}"; do echo "  $(package_purpose "$p") (Debian package $p)" >&2; done
    return 1
  fi
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

parallel_jobs() {
  local jobs=${JOBS:-$(nproc)}
  if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "${0##*/}: JOBS: not a positive number: '$jobs'" >&2
    return 1
  fi
  echo "$jobs"
}
