#!/usr/bin/env bash
# Checks a built Debian package of swingrun (`bash scripts/check-package.sh BUILD_DIR`): makes the .deb
# with CPack from the build in BUILD_DIR, unpacks it into a scratch root (dpkg -x, no root rights
# needed, nothing installed on this machine) and plays from the unpacked files only: --version, the
# manual page, and one level by the bot on a fresh profile in a scratch folder.
set -euo pipefail
build=${1:?usage: check-package.sh BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/swingrun_*.deb)
echo "== $(basename "$deb"): $(dpkg-deb --field "$deb" Depends)"
dpkg -x "$deb" "$scratch/root"
exe="$scratch/root/usr/bin/swingrun"
test -f "$scratch/root/usr/share/swingrun/content/scenes.json"
test -f "$scratch/root/usr/share/bash-completion/completions/swingrun"
zcat "$scratch/root/usr/share/man/man6/swingrun.6.gz" | grep -q '^\.SS "swingrun bot"'
# Run from elsewhere with a HOME of its own: nothing may come from the checkout or the user's profile.
cd "$scratch"
HOME="$scratch/home" "$exe" --version
HOME="$scratch/home" timeout 120 "$exe" bot --levels 1 --fresh --data "$scratch/data" | tee "$scratch/bot.txt"
grep -q '^level 1 (Level_1) ' "$scratch/bot.txt"
test ! -e "$scratch/home"
echo "== the package plays from a scratch root"
