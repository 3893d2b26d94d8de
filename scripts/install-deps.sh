#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Runs as root without a terminal; installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  clang clang-format libfuzzer-14-dev libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglm-dev libbullet-dev libsqlite3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libcpp-httplib-dev libcli11-dev
  libopenal-dev
  libsdl2-dev libimgui-dev libtinygltf-dev libstb-dev libgl-dev libopengl-dev fonts-dejavu-core
  libgl1-mesa-dri libegl1 libegl-mesa0 libglx-mesa0 xvfb xauth
  file lintian
)
# `install-deps.sh web`: also what the browser build and its tests need (emscripten with the node
# modules its tools load, the tools that fetch and unpack Debian source packages, headless chromium,
# npm for the test driver, brotli for the precompressed files and fonttools for the labels' font subset).
if [ "${1:-}" = web ]; then
  packages+=(emscripten node-acorn binaryen dpkg-dev xz-utils tcl chromium brotli python3-fonttools)
  # A node installed from outside Debian brings its own npm and conflicts with Debian's.
  if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
fi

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
# Another apt on the machine (a second build, an unattended upgrade) is waited for, not failed on.
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq </dev/null
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" </dev/null
