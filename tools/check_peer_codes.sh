#!/usr/bin/env bash
# Regenerates the codes that the peer converters read outside the areas (the user-defined areas'
# runs and the other codes) and fails when they differ from the committed codesets/peer_codes_tab.h;
# with --update it writes them there instead. Asks uconv
# for windows-950-2000, the JDK for x-IBM948 and iconv for IBM937; installs what is missing with
# apt-get. A change in the sources' versions alone is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
source tools/check_generated.sh
require_packages icu-devtools libc-bin
command -v java >/dev/null 2>&1 || require_packages openjdk-17-jdk-headless

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/gen_peer_codes.py >"$work/tab.h"

check_generated codesets/peer_codes_tab.h "$work/tab.h" tools/gen_peer_codes.py "${1:-}"
