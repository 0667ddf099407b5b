#!/bin/sh
# Regenerates the IBM host symbol tables and fails when they differ from driver/ibmhost_tab.cpp.
set -eu
cd "$(dirname "$0")/.."

if ! command -v java >/dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then sudo=sudo; fi
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends openjdk-17-jdk-headless
fi

generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
java tools/GenIbmHostTab.java > "$generated"
if ! diff -u driver/ibmhost_tab.cpp "$generated"; then
  echo "driver/ibmhost_tab.cpp is not what tools/GenIbmHostTab.java generates" >&2
  exit 1
fi
