#!/usr/bin/env bash
# Regenerates the IBM host symbol tables and fails when they differ from mappings/ibmhost_tab.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
command -v java >/dev/null 2>&1 || require_packages openjdk-17-jdk-headless

generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
java tools/GenIbmHostTab.java > "$generated"
if ! diff -u mappings/ibmhost_tab.cpp "$generated"; then
  echo "mappings/ibmhost_tab.cpp is not what tools/GenIbmHostTab.java generates" >&2
  exit 1
fi
