#!/usr/bin/env bash
# Regenerates the Han frequency table from Unihan and fails when it differs from the committed
# mappings/frequency_tab.cpp; with --update it writes it there instead. Installs unicode-data
# with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
source tools/check_generated.sh
require_packages unicode-data python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/gen_frequency_tab.py /usr/share/unicode >"$work/tab.cpp"
check_generated mappings/frequency_tab.cpp "$work/tab.cpp" tools/gen_frequency_tab.py "${1:-}"
