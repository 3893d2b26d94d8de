#!/usr/bin/env bash
# `make fresh-check`: what a newcomer on a fresh Debian 12 machine gets. Needs root (debootstrap, chroot,
# mounts); takes long (a whole `make test` from nothing), so it is not part of `make test`.
#
#  1. A fresh Debian 12 root: debootstrap minbase with git and make, with the apt sources of this
#     machine. Made once and kept as a tarball in /var/cache/swingrun (a CI clone starts empty), then
#     unpacked anew for every root.
#  2. The build root: a clone of this checkout (what is committed: HEAD), then the README's commands as
#     root with no terminal: `make test`, `make run` (no display: the bot plays headless), and
#     `make package` for the next step.
#  3. The install root: a second fresh root where the .deb is installed with apt; there `swingrun shot`
#     writes a PNG without any display, the bot plays one level on a fresh profile, the lock file goes
#     with the game, and removing the package (apt purge, autoremove) leaves nothing in the system's
#     folders.
#
# It stops at the first step that fails and says which one. Settings (environment):
#   JOBS           the parallelism inside the build root (default: the cores this process may use)
#   FRESH_DIR      where the roots are made (default /var/tmp/swingrun-fresh); kept after the run
#   FRESH_CACHE    where the pristine root is kept (default /var/cache/swingrun)
#   FRESH_STEPS    the steps to run, in order (default: "test run package install"); any make target
#                  of the build root may be named (e.g. "setup format-check test-debug test-asan" is
#                  make test in parts), and "drop-debug" removes the build root's debug build, for a
#                  machine short of disk between test-debug and test-asan
#   FRESH_DEB      with FRESH_STEPS=install: the .deb to install (default: the build root's)
#   FRESH_MIN_GB   free disk space it wants in FRESH_DIR before it starts (default: 16 for a run with
#                  make test, whose debug and sanitizer builds take about 12 GB; 4 otherwise)
# The roots are removed when the run passes; a failed run keeps them to look into (it says where).
set -euo pipefail
proj=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(bash "$proj/scripts/usable-cores.sh")}
dir=${FRESH_DIR:-/var/tmp/swingrun-fresh}
cache=${FRESH_CACHE:-/var/cache/swingrun}
steps=" ${FRESH_STEPS:-test run package install} "
pristine="$cache/bookworm-minbase.tar"
started=$(date +%s)

say() { echo "== fresh-check: $*"; }
fail() {
  echo "fresh-check: FAILED at: $1 (after $(($(date +%s) - started)) s)" >&2
  if [ -n "$(ls -A "$dir" 2>/dev/null)" ]; then echo "fresh-check: the roots are kept in $dir ($(du -sh "$dir" 2>/dev/null | cut -f1)); rm -rf it when done" >&2; fi
  exit 1
}
want() { [[ "$steps" == *" $1 "* ]]; }

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check: needs root (debootstrap, chroot, mounts)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! command -v debootstrap >/dev/null; then
  say "installing debootstrap on this machine"
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends debootstrap </dev/null >/dev/null ||
    fail "installing debootstrap"
fi

# This machine's apt sources, as deb822 files or a sources.list.
host_sources=(/etc/apt/sources.list.d/*.sources)
[ -e "${host_sources[0]}" ] || host_sources=()
[ -s /etc/apt/sources.list ] && host_sources+=(/etc/apt/sources.list)
[ ${#host_sources[@]} -gt 0 ] || fail "finding this machine's apt sources"
mirror=$(awk '/^URIs:/ {print $2; exit} /^deb / {print $2; exit}' "${host_sources[@]}")

mkdir -p "$cache" "$dir"
# A full disk fails a build in ways that look like anything else (and stops the machine's other work):
# say so before starting.
min_gb=${FRESH_MIN_GB:-$([[ "$steps" == *test* ]] && echo 16 || echo 4)}
free_gb=$(($(df --output=avail -k "$dir" | tail -1) / 1024 / 1024))
if [ "$free_gb" -lt "$min_gb" ]; then
  fail "room: $dir has $free_gb GB free, the run wants $min_gb GB (FRESH_MIN_GB sets it)"
fi
if [ ! -s "$pristine" ]; then
  say "debootstrap bookworm (minbase, git, make) from $mirror into $cache"
  boot="$cache/boot.$$"
  rm -rf "$boot"
  debootstrap --variant=minbase --include=git,make,ca-certificates bookworm "$boot" "$mirror" \
    >"$cache/debootstrap.log" 2>&1 || fail "debootstrap (see $cache/debootstrap.log)"
  rm -f "$boot/etc/apt/sources.list"
  for s in "${host_sources[@]}"; do
    case $s in
      *.sources) cp "$s" "$boot/etc/apt/sources.list.d/" ;;
      *) cp "$s" "$boot/etc/apt/sources.list" ;;
    esac
  done
  tar -C "$boot" -cf "$pristine.part" . && mv "$pristine.part" "$pristine" && rm -rf "$boot"
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  mounted=()
}
trap unmount_all EXIT

# A fresh root at $1, from the pristine tarball, with /proc and /dev.
fresh_root() {
  local root=$1
  unmount_all
  rm -rf "$root" && mkdir -p "$root" && tar -C "$root" -xf "$pristine" || fail "unpacking a fresh root into $root"
  # The host's certificate bundle, so that npm inside reaches the registry as it does on the host.
  mkdir -p "$root/usr/local/share/host-ca" && cp /etc/ssl/certs/ca-certificates.crt "$root/usr/local/share/host-ca/ca.crt"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --bind /dev "$root/dev" && mounted+=("$root/dev")
  mount -t tmpfs -o size=2g tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
}

# Runs $2 in the root $1 as root, with a clean environment, no terminal and no standard input.
inside() {
  local root=$1
  shift
  setsid -w chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root CI=true JOBS="$jobs" NODE_EXTRA_CA_CERTS=/usr/local/share/host-ca/ca.crt bash -c "$1" </dev/null
}

build="$dir/build-root"
deb=${FRESH_DEB:-}
build_steps=()
for step in $steps; do [ "$step" = install ] || build_steps+=("$step"); done
if [ ${#build_steps[@]} -gt 0 ]; then
  say "the build root in $build: a clone of $(git -C "$proj" rev-parse --short HEAD) ($(git -C "$proj" rev-parse --abbrev-ref HEAD))"
  fresh_root "$build"
  git clone -q "$proj" "$build/proj" || fail "cloning the checkout"
  for step in "${build_steps[@]}"; do
    t=$(date +%s)
    if [ "$step" = drop-debug ]; then
      say "removing the debug build ($(du -sh "$build/proj/build/debug" | cut -f1)) to make room"
      rm -rf "$build/proj/build/debug"
      continue
    fi
    say "make $step (JOBS=$jobs)"
    inside "$build" "cd /proj && make $step" || fail "make $step"
    say "make $step passed in $(($(date +%s) - t)) s"
  done
  if want package; then
    deb=$(ls "$build"/proj/build/package/swingrun_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || fail "make package made no .deb"
  fi
fi

if want install; then
  [ -n "$deb" ] && [ -s "$deb" ] || fail "a .deb to install (set FRESH_DEB, or run the package step)"
  root="$dir/install-root"
  say "the install root in $root: apt install $(basename "$deb")"
  fresh_root "$root"
  cp "$deb" "$root/tmp/swingrun.deb"
  # What the system's folders hold before: the package and everything it brings must go again.
  listing='find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /root -o -path /home -o -path /var/cache \
    -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /run -o -path /etc/ld.so.cache \) -prune \
    -o -print | LC_ALL=C sort'
  inside "$root" "useradd -m player" || fail "making a user"
  inside "$root" "$listing" >"$dir/before.txt"
  inside "$root" "apt-get -o DPkg::Lock::Timeout=600 update -qq && apt-get install -y -qq --no-install-recommends /tmp/swingrun.deb" ||
    fail "apt install of the package"
  # What a player does, as a user of their own, with no display: the shot, one level by the bot.
  cat >"$root/tmp/play.sh" <<'PLAY'
set -eux
cd
command -v swingrun
swingrun --version
swingrun shot --level 1 --seconds 1 --out shot.png
test "$(head -c 4 shot.png | od -An -tx1 | tr -d ' \n')" = 89504e47
timeout 300 swingrun bot --levels 1 --fresh --data data | tee bot.txt
grep -q '^level 1 (Level_1) ' bot.txt
test ! -e data/default.lock
PLAY
  inside "$root" "su player -c 'bash /tmp/play.sh'" || fail "the shot and one bot level in the install root"
  inside "$root" "timeout 10 swingrun window 2>&1; test \$? -eq 1" || fail "swingrun window without a display exits 1"
  inside "$root" "apt-get purge -y -qq swingrun && apt-get autoremove --purge -y -qq" ||
    fail "removing the package"
  inside "$root" "$listing" >"$dir/after.txt"
  if ! diff "$dir/before.txt" "$dir/after.txt" >"$dir/left.txt"; then
    cat "$dir/left.txt" >&2
    fail "removing the package left files in the system's folders (above: < gone, > left)"
  fi
  say "the package installs, plays a shot and a level, and goes without a trace"
fi

unmount_all
rm -rf "$build" "$dir/install-root"
say "passed in $(($(date +%s) - started)) s"
