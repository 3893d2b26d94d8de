#!/usr/bin/env bash
# The browser build's figures (`name value` lines): builds build/web and measures it in headless
# chromium (web/tests/bench.js), then runs the desktop's render bench on the same level's finish fight
# (from build/release, which `make bench` builds first; BENCH_DIR to name another folder), so that the
# two frame times stand side by side. Bounded to 13 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >build/web-build.log 2>&1 || { tail -30 build/web-build.log; exit 1; }
cd web/tests
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error </dev/null
fi
cd ../..
echo "== web figures"
# The visit figures go through `swingrun serve` of the release build (else the debug one).
release_exe=$(dirname "${BENCH_DIR:-build/release/bench}")/app/swingrun
if [ -x "$release_exe" ]; then export SWINGRUN_DESKTOP=$(realpath "$release_exe"); fi
timeout -k 10 600 node web/tests/bench.js </dev/null
render_bench=${BENCH_DIR:-build/release/bench}/render_bench
if [ -x "$render_bench" ]; then
  desktop=$(timeout -k 10 180 "$render_bench" --benchmark_filter=Level12 </dev/null |
    sed -n 's/^render\.ms_per_frame_level12_finish \([0-9.e+-]*\)$/\1/p')
  echo "web.desktop_ms_per_frame_level12_finish ${desktop:-unmeasured}"
else
  echo "== no desktop render bench at $render_bench (make bench builds it): the desktop's frame time is not shown"
fi
