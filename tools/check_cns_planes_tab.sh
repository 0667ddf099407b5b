#!/usr/bin/env bash
# Regenerates the table of CNS 11643 planes 3 to 7 and 15 from glibc's EUC-TW charmap and fails
# when it differs from the committed codesets/cns_planes_tab.cpp; with --update it writes it there
# instead. Installs Debian's locales with apt-get when the charmap is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
source tools/check_generated.sh
require_packages python3
[ -e /usr/share/i18n/charmaps/EUC-TW.gz ] || require_packages locales

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/gen_cns_planes_tab.py /usr/share/i18n/charmaps/EUC-TW.gz >"$work/tab.cpp"
check_generated codesets/cns_planes_tab.cpp "$work/tab.cpp" tools/gen_cns_planes_tab.py "${1:-}"
