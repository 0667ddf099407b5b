#!/usr/bin/env bash
# Regenerates the BIG5-HKSCS tables and fails when they differ from the committed
# codesets/big5hkscs_tab.cpp; with --update it writes them there instead. Reads glibc's charmaps
# BIG5-HKSCS and BIG5 and asks glibc's iconv; installs what is missing with apt-get. A change in the
# sources' versions alone is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
source tools/check_generated.sh
require_packages locales libc-bin
require_packages python3  # Debian's /usr/bin/python3, whatever python3 comes first on PATH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/gen_big5hkscs_tab.py /usr/share/i18n/charmaps >"$work/tab.cpp"

check_generated codesets/big5hkscs_tab.cpp "$work/tab.cpp" tools/gen_big5hkscs_tab.py "${1:-}"
