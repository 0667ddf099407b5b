#!/usr/bin/env bash
# Regenerates the Unicode tables and fails when they differ from the committed
# mappings/unicode_tab.cpp; with --update it writes them there instead. Builds list_symbol_keys,
# asks the JDK for the IBM charsets and reads Unihan, UnicodeData and glibc's charmaps; installs
# what is missing with apt-get. A change in the sources' versions alone is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
source tools/check_generated.sh
require_packages cmake g++ make unicode-data locales
require_packages python3  # Debian's /usr/bin/python3, whatever python3 comes first on PATH
command -v java >/dev/null 2>&1 || require_packages openjdk-17-jdk-headless

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# WENMAP_TOOLS_BUILD: a configured build tree that has the target, such as the test command's.
build=${WENMAP_TOOLS_BUILD:-build/unicode-tab}
[ -n "${WENMAP_TOOLS_BUILD:-}" ] || cmake -S . -B "$build" -DWENMAP_TESTS=OFF >/dev/null
cmake --build "$build" --target list_symbol_keys -j "$(parallel_jobs)" >/dev/null
"$build/list_symbol_keys" >"$work/keys"
/usr/bin/python3 tools/gen_unicode_tab.py "$work/keys" /usr/share/unicode /usr/share/i18n/charmaps >"$work/tab.cpp"

check_generated mappings/unicode_tab.cpp "$work/tab.cpp" tools/gen_unicode_tab.py "${1:-}"
