#!/usr/bin/env bash
# Regenerates the telegraph tables from Unihan, the JDK's x-IBM948 and glibc's EUC-TW charmap, and
# fails when they differ from the committed mappings/tca_tel_tab.cpp. Installs what is missing with apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/require_packages.sh
require_packages python3  # Debian's /usr/bin/python3, whatever python3 comes first on PATH
command -v java >/dev/null 2>&1 || require_packages openjdk-17-jdk-headless
require_packages unicode-data
[ -e /usr/share/i18n/charmaps/EUC-TW.gz ] || require_packages locales

generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
/usr/bin/python3 tools/gen_tca_tel_tab.py /usr/share/unicode /usr/share/i18n/charmaps/EUC-TW.gz >"$generated"
if ! diff -u mappings/tca_tel_tab.cpp "$generated"; then
  echo "mappings/tca_tel_tab.cpp is not what tools/gen_tca_tel_tab.py generates" >&2
  exit 1
fi
echo "mappings/tca_tel_tab.cpp is up to date"
