#!/usr/bin/env bash
# Regenerates the BIG5-UAO tables from Ruby's Big5-UAO and fails when they differ from the
# committed codesets/big5uao_tab.cpp; with --update it writes them there instead. Installs Ruby
# with apt-get when it is missing. A change in Ruby's version alone is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
source tools/check_generated.sh
require_packages ruby

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/gen_big5uao_tab.py >"$work/tab.cpp"

check_generated codesets/big5uao_tab.cpp "$work/tab.cpp" tools/gen_big5uao_tab.py "${1:-}"
