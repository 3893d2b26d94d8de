#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need: emscripten (with the node modules
# its tools load), the tools to fetch and unpack Debian source packages, and chromium for the headless
# browser tests. Runs as root without a terminal; installs only what is missing.
set -euo pipefail

packages=(emscripten node-acorn binaryen dpkg-dev xz-utils gzip tcl chromium)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq </dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
