#!/usr/bin/env bash
# The browser build's figures (`name value` lines): builds build/web and measures it in headless
# chromium (web/tests/bench.js). Bounded to 5 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >build/web-build.log 2>&1 || { tail -30 build/web-build.log; exit 1; }
cd web/tests
if [ ! -d node_modules/puppeteer-core ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error </dev/null
fi
echo "== web figures"
timeout -k 10 300 node bench.js </dev/null
