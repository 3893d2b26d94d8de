#!/usr/bin/env bash
# The browser build, tested in a real browser: builds build/web (scripts/build-web.sh), installs the
# test driver from npm (puppeteer-core, driving Debian's chromium; no browser is downloaded) and runs
# web/tests in headless chromium against the page served from 127.0.0.1. The page's pictures are held
# against the desktop game's (SWINGRUN_DESKTOP, by default build/debug/app/swingrun). Every wait is
# bounded; the whole run is stopped after 15 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
export SWINGRUN_DESKTOP=$(realpath -m "${SWINGRUN_DESKTOP:-build/debug/app/swingrun}")
cd web/tests
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error </dev/null
fi
timeout -k 10 900 node --test --test-concurrency=1 </dev/null
