#!/usr/bin/env bash
# The page in a real browser: builds the executable and the page (build/web), installs what a
# fresh Debian machine lacks (emscripten, chromium, a CJK font, node and npm, puppeteer-core
# without a browser of its own), and drives Debian's chromium headless through the page against
# the executable. Leaves the screenshot build/web-test/page.png. Skips, with a line that says so,
# only where chromium cannot run here.
#   usage: web/test/run.sh   (JOBS sets the number of parallel build jobs; MEGABYTES the size of
#   the large file, 100 by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/require_packages.sh
jobs=$(parallel_jobs)
require_packages cmake g++ make libc-bin python3 emscripten chromium fonts-noto-cjk
command -v node >/dev/null || require_packages nodejs
command -v npm >/dev/null || require_packages npm

out=build/web-test
mkdir -p "$out"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
root_flag=()
[ "$(id -u)" -ne 0 ] || root_flag=(--no-sandbox)
if ! timeout 60 /usr/bin/chromium --headless --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" "${root_flag[@]}" --dump-dom about:blank >"$out/chromium.log" 2>&1; then
  echo "skipped: chromium cannot run on this machine (see $out/chromium.log)"
  exit 0
fi

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWENMAP_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs" >/dev/null
cmake --preset web -Wno-dev >/dev/null
cmake --build build/web -j "$jobs" >/dev/null

(cd web/test && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
/usr/bin/python3 web/test/make_inputs.py "$out/input" "${MEGABYTES:-100}"
node web/test/browser_test.js build/web build/release/wenmap "$out/input" "$out"
echo "screenshot: $out/page.png"
