#!/usr/bin/env bash
# Regenerates the symbols' peer tables and fails when they differ from the committed
# mappings/symbol_peers_tab.cpp; with --update it writes them there instead. Reads glibc's charmaps,
# asks iconv for IBM937 and the JDK for x-IBM948; installs what is missing with apt-get. A change in
# the sources' versions alone is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
source tools/check_generated.sh
require_packages locales libc-bin
command -v java >/dev/null 2>&1 || require_packages openjdk-17-jdk-headless

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/gen_symbol_peers.py /usr/share/i18n/charmaps >"$work/tab.cpp"

check_generated mappings/symbol_peers_tab.cpp "$work/tab.cpp" tools/gen_symbol_peers.py "${1:-}"
