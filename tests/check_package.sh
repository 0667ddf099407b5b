#!/usr/bin/env bash
# Builds the Debian package in a Release tree and checks it: the files it holds, lintian,
# the manual page, and a staged `cmake --install`. Installs with apt-get what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
require_packages cmake g++ make dpkg-dev lintian groff-base man-db file

build=build/package
stage=$build/stage
rm -rf "$build"
# The compiler and linker flags of Debian's own packages, for the hardening lintian looks for.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
jobs=$(nproc)
((jobs <= 8)) || jobs=8
cmake --build "$build" -j "$jobs"

failures=0
fail() {
  echo "check_package: $*" >&2
  failures=$((failures + 1))
}

# Compares a file list (sorted, one path a line) with the expected one.
same_files() {
  local what=$1 expected=$2 actual=$3
  if ! diff -u <(sort <<<"$expected") <(sort <<<"$actual"); then
    fail "$what does not hold exactly the expected files"
  fi
}

examples=$(find examples -type f ! -name '*.sh' | sort)  # the data files, not the script
installed_files() {  # the files of a plain install, relative to the prefix
  printf '%s\n' bin/wenmap share/man/man1/wenmap.1.gz share/doc/wenmap/README.md
  [ -z "$examples" ] || sed 's|^|share/doc/wenmap/|' <<<"$examples"
}

# A staged install gives exactly the program, the manual page and the documentation.
cmake --install "$build" --prefix "$PWD/$stage" >/dev/null
same_files "the staged install" "$(installed_files)" "$(cd "$stage" && find . -type f -printf '%P\n')"
manpage=$build/wenmap.1  # doc/wenmap.1.in with the install prefix filled in
zcat "$stage/share/man/man1/wenmap.1.gz" | cmp -s - "$manpage" || fail "the installed manual page is not $manpage"
grep -q '^\.I /usr/share/doc/wenmap/$' "$manpage" || fail "the manual page's FILES do not name /usr/share/doc/wenmap/"
! grep -q '@' "$manpage" || fail "the manual page holds an unconfigured @VARIABLE@"
printf '\xa4\x40 A\n' >"$build/sample.txt"
if "$stage/bin/wenmap" B "$build/sample.txt" B "$build/sample.out" >/dev/null; then
  cmp -s "$build/sample.txt" "$build/sample.out" || fail "the installed program converts B to B wrongly"
else
  fail "the installed program fails on a B to B conversion"
fi

# The package: the same files under /usr, with its copyright notice, changelog and lintian overrides.
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/wenmap_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made no single wenmap package"; exit 1; }
deb=${debs[0]}
echo "package: $deb"
dpkg-deb --field "$deb"
expected_deb=$(installed_files | sed 's|^|usr/|'
  printf '%s\n' usr/share/doc/wenmap/copyright usr/share/doc/wenmap/changelog.gz usr/share/lintian/overrides/wenmap)
same_files "the package" "$expected_deb" "$(dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ {sub(/^\.\//, "", $NF); print $NF}')"
[ "$(dpkg-deb --field "$deb" Version)" = 1.02 ] || fail "the package version is not 1.02"
dpkg-deb --field "$deb" Depends | grep -q libc6 || fail "the package depends on no libc6 (shlibdeps not run?)"

# lintian: errors fail the check; warnings are shown.
if ! lintian --fail-on error --display-info "$deb"; then
  fail "lintian reports errors"
fi

# The manual page renders without a single warning.
warnings=$(groff -t -ww -man -Tutf8 "$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns about $manpage: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about $manpage: $warnings"

if ((failures)); then
  echo "check_package: $failures check(s) failed" >&2
  exit 1
fi
echo "check_package: all checks passed"
