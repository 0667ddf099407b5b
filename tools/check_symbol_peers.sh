#!/usr/bin/env bash
# Regenerates the symbols' peer tables and fails when they differ from the committed
# mappings/symbol_peers_tab.cpp; with --update it writes them there instead. Reads glibc's charmaps,
# asks iconv for IBM937 and the JDK for x-IBM948; installs what is missing with apt-get. A change in
# the sources' versions alone is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
require_packages locales libc-bin
command -v java >/dev/null 2>&1 || require_packages openjdk-17-jdk-headless

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/gen_symbol_peers.py /usr/share/i18n/charmaps >"$work/tab.cpp"

committed=mappings/symbol_peers_tab.cpp
if [ "${1:-}" = --update ]; then
  cp "$work/tab.cpp" "$committed"
  echo "$committed written"
  exit 0
fi
if ! diff -u <(grep -v '^// Sources:' "$committed") <(grep -v '^// Sources:' "$work/tab.cpp"); then
  echo "$committed is not what tools/gen_symbol_peers.py generates" >&2
  exit 1
fi
if ! diff <(grep '^// Sources:' "$committed") <(grep '^// Sources:' "$work/tab.cpp") >/dev/null; then
  echo "note: $committed was generated from other versions of its sources (same tables):" >&2
  diff <(grep '^// Sources:' "$committed") <(grep '^// Sources:' "$work/tab.cpp") >&2 || true
fi
echo "$committed is up to date"
