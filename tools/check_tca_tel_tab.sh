#!/usr/bin/env bash
# Regenerates the telegraph tables from Unihan and fails when they differ from the committed
# mappings/tca_tel_tab.cpp. Installs python3 and unicode-data with apt-get when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
command -v python3 >/dev/null 2>&1 || require_packages python3
require_packages unicode-data

generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
python3 tools/gen_tca_tel_tab.py /usr/share/unicode >"$generated"
if ! diff -u mappings/tca_tel_tab.cpp "$generated"; then
  echo "mappings/tca_tel_tab.cpp is not what tools/gen_tca_tel_tab.py generates" >&2
  exit 1
fi
echo "mappings/tca_tel_tab.cpp is up to date"
