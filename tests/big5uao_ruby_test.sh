#!/usr/bin/env bash
# Usage: tests/big5uao_ruby_test.sh WENMAP_EXE: BIG5-UAO against Ruby's Big5-UAO
# (tests/big5uao_ruby_test.py); installs Ruby with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require_packages.sh
require_packages ruby python3
/usr/bin/python3 tests/big5uao_ruby_test.py "$1"
