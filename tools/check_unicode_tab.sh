#!/usr/bin/env bash
# Regenerates the Unicode tables and fails when they differ from the committed
# mappings/unicode_tab.cpp; with --update it writes them there instead. Builds list_symbol_keys,
# asks the JDK for the IBM charsets and reads Unihan, UnicodeData and glibc's charmaps; installs
# what is missing with apt-get. A change in the sources' versions alone is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
require_packages cmake g++ make unicode-data locales
command -v python3 >/dev/null 2>&1 || require_packages python3
command -v java >/dev/null 2>&1 || require_packages openjdk-17-jdk-headless

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=build/unicode-tab
cmake -S . -B "$build" -DWENMAP_TESTS=OFF >/dev/null
cmake --build "$build" --target list_symbol_keys -j "$(($(nproc) < 8 ? $(nproc) : 8))" >/dev/null
"$build/list_symbol_keys" >"$work/keys"
python3 tools/gen_unicode_tab.py "$work/keys" /usr/share/unicode /usr/share/i18n/charmaps >"$work/tab.cpp"

committed=mappings/unicode_tab.cpp
if [ "${1:-}" = --update ]; then
  cp "$work/tab.cpp" "$committed"
  echo "$committed written"
  exit 0
fi
if ! diff -u <(grep -v '^// Sources:' "$committed") <(grep -v '^// Sources:' "$work/tab.cpp"); then
  echo "$committed is not what tools/gen_unicode_tab.py generates" >&2
  exit 1
fi
if ! diff <(grep '^// Sources:' "$committed") <(grep '^// Sources:' "$work/tab.cpp") >/dev/null; then
  echo "note: $committed was generated from other versions of its sources (same tables):" >&2
  diff <(grep '^// Sources:' "$committed") <(grep '^// Sources:' "$work/tab.cpp") >&2 || true
fi
echo "$committed is up to date"
