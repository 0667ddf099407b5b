#!/usr/bin/env bash
# Builds the Debian packages in a Release tree and checks them: the files each holds, lintian,
# the manual page, and a staged `cmake --install`. Installs with apt-get what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
require_packages cmake g++ make dpkg-dev lintian groff-base man-db file python3 python3-dev pybind11-dev

build=build/package
stage=$build/stage
rm -rf "$build"
# The compiler and linker flags of Debian's own packages, for the hardening lintian looks for.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF -DWENMAP_PYTHON=ON \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$(parallel_jobs)"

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
lib=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# The files (and links) of each package's part of a plain install, relative to the prefix.
program_files() {
  printf '%s\n' bin/wenmap share/man/man1/wenmap.1.gz share/doc/wenmap/README.md
  [ -z "$examples" ] || sed 's|^|share/doc/wenmap/|' <<<"$examples"
}
runtime_library_files() {
  printf '%s\n' "$lib/libwenmap.so.1.02" "$lib/libwenmap.so.1"
}
development_files() {
  printf '%s\n' include/wenmap/version.h include/wenmap/wenmap.h include/wenmap/wenmap.hpp include/wenmap/framing.hpp \
    include/wenmap/detect.hpp include/wenmap/policy.hpp \
    "$lib/libwenmap.so" "$lib/libwenmap.a" "$lib/pkgconfig/wenmap.pc" \
    "$lib/cmake/wenmap/wenmapConfig.cmake" "$lib/cmake/wenmap/wenmapConfigVersion.cmake" \
    "$lib/cmake/wenmap/wenmapTargets.cmake" "$lib/cmake/wenmap/wenmapTargets-release.cmake"
}
python=/usr/bin/python3  # another python3 may come first on the PATH
python_files() {
  local dir=lib/python3/dist-packages/wenmap
  printf '%s\n' "$dir/__init__.py" "$dir/_codecs.py" \
    "$dir/_wenmap$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')"
}
installed_files() {
  program_files
  runtime_library_files
  development_files
  python_files
}

# A staged install gives exactly the program, the manual page, the documentation and the library.
cmake --install "$build" --prefix "$PWD/$stage" >/dev/null
same_files "the staged install" "$(installed_files)" "$(cd "$stage" && find . ! -type d -printf '%P\n')"
grep -qx "prefix=$PWD/$stage" "$stage/$lib/pkgconfig/wenmap.pc" || fail "the pkg-config file does not name the prefix"
# objdump's output taken whole: grep -q would stop reading it, and pipefail would count the broken pipe.
grep -q 'SONAME *libwenmap.so.1$' <<<"$(objdump -p "$stage/$lib/libwenmap.so.1.02")" ||
  fail "the library's soname is not libwenmap.so.1"
manpage=$build/wenmap.1  # doc/wenmap.1.in as the build configures it
zcat "$stage/share/man/man1/wenmap.1.gz" | cmp -s - "$manpage" || fail "the installed manual page is not $manpage"
# FILES names the documentation under the prefix given at install time, so no absolute path.
grep -q '^\.IR PREFIX /share/doc/wenmap/$' "$manpage" || fail "the manual page's FILES do not name PREFIX/share/doc/wenmap/"
! grep -q '@' "$manpage" || fail "the manual page holds an unconfigured @VARIABLE@"
printf '\xa4\x40 A\n' >"$build/sample.txt"
if "$stage/bin/wenmap" B "$build/sample.txt" B "$build/sample.out" >/dev/null; then
  cmp -s "$build/sample.txt" "$build/sample.out" || fail "the installed program converts B to B wrongly"
else
  fail "the installed program fails on a B to B conversion"
fi
PYTHONPATH=$stage/lib/python3/dist-packages "$python" -c '
import wenmap
assert wenmap.convert(b"\xa4\x40 A\n", "B", "U") == "一 A\n".encode()' ||
  fail "the installed Python module does not convert B to U"

# The packages: each its part of the files under /usr, with its copyright notice and changelog.
(cd "$build" && cpack -G DEB >/dev/null)
package_contents() {  # the files and links of a package, links by their own path
  dpkg-deb --contents "$1" | awk '$NF !~ /\/$/ {p = $1 ~ /^l/ ? $(NF - 2) : $NF; sub(/^\.\//, "", p); print p}'
}
# Checks the package NAME: it holds the files FILES lists (under usr/) and its own documents,
# and lintian finds no error in it.
check_deb() {
  local name=$1 files=$2 extra=${3:-}
  local debs=("$build/${name}_"*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made no single $name package"; return; }
  local deb=${debs[0]}
  echo "package: $deb"
  dpkg-deb --field "$deb"
  local expected
  expected=$($files | sed 's|^|usr/|'
    printf '%s\n' "usr/share/doc/$name/copyright" "usr/share/doc/$name/changelog.gz" $extra)
  same_files "the package $name" "$expected" "$(package_contents "$deb")"
  [ "$(dpkg-deb --field "$deb" Version)" = 1.02 ] || fail "the $name package version is not 1.02"
  # lintian: errors fail the check; warnings are shown.
  lintian --fail-on error --display-info "$deb" || fail "lintian reports errors in $name"
}
check_deb wenmap program_files usr/share/lintian/overrides/wenmap
check_deb libwenmap1 runtime_library_files
check_deb libwenmap-dev development_files
check_deb python3-wenmap python_files
dpkg-deb --field "$build"/wenmap_*.deb Depends | grep -q libc6 || fail "wenmap depends on no libc6 (shlibdeps not run?)"
dpkg-deb --field "$build"/libwenmap1_*.deb Depends | grep -q libstdc++6 || fail "libwenmap1 depends on no libstdc++6"
dpkg-deb --info "$build"/libwenmap1_*.deb shlibs | grep -q '^libwenmap 1 libwenmap1' ||
  fail "libwenmap1 has no shlibs entry for libwenmap.so.1"
dpkg-deb --info "$build"/libwenmap1_*.deb triggers | grep -q ldconfig || fail "libwenmap1 does not trigger ldconfig"
dpkg-deb --field "$build"/libwenmap-dev_*.deb Depends | grep -qx 'libwenmap1 (= 1.02)' ||
  fail "libwenmap-dev does not depend on libwenmap1 (= 1.02)"
python_version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
dpkg-deb --field "$build"/python3-wenmap_*.deb Depends | grep -q "python3 (>= $python_version~)" ||
  fail "python3-wenmap does not depend on python3 $python_version"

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
