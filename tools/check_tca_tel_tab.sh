#!/usr/bin/env bash
# Regenerates the telegraph tables from Unihan and fails when they differ from the committed
# codec/tca_tel_tab.cpp. Installs python3 and unicode-data with apt-get when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for p in python3 unicode-data; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
python3 tools/gen_tca_tel_tab.py /usr/share/unicode >"$generated"
if ! diff -u codec/tca_tel_tab.cpp "$generated"; then
  echo "codec/tca_tel_tab.cpp is not what tools/gen_tca_tel_tab.py generates" >&2
  exit 1
fi
echo "codec/tca_tel_tab.cpp is up to date"
