#!/usr/bin/env bash
# Checks a built Debian package of swingrun (`bash scripts/check-package.sh BUILD_DIR`): makes the .deb
# with CPack from the build in BUILD_DIR, unpacks it into a scratch root (dpkg -x, no root rights
# needed, nothing installed on this machine) and plays from the unpacked files only: --version, the
# manual page, a shot, and one level by the bot on a fresh profile in a scratch folder. The package must
# depend on what SDL and Mesa load at run time (the shlibs scan cannot see it), carry its copyright
# file, changelog, menu entry and icon, and pass lintian without errors. Installing it with apt into a
# fresh root is `make fresh-check`'s part.
set -euo pipefail
build=${1:?usage: check-package.sh BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/swingrun_*.deb)
echo "== $(basename "$deb"): $(dpkg-deb --field "$deb" Depends)"
# What SDL (OpenGL, EGL), Mesa (the GLX and EGL vendors, the DRI drivers) and the labels load at run time.
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libgl1 libegl1 libglx-mesa0 libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core libopenal1 libsdl2-2.0-0; do
  if ! grep -qE "(^|, )$lib( |,|$)" <<<"$depends"; then
    echo "check-package: the package does not depend on $lib, which the game loads at run time" >&2
    exit 1
  fi
done
if command -v lintian >/dev/null; then
  t=$(date +%s)
  # Errors fail the check; warnings are shown.
  lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$scratch/lintian.txt"
  echo "== lintian: no errors ($(($(date +%s) - t)) s)"
else
  echo "check-package: lintian is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
dpkg -x "$deb" "$scratch/root"
for f in usr/share/doc/swingrun/copyright usr/share/doc/swingrun/changelog.gz usr/share/applications/swingrun.desktop \
  usr/share/icons/hicolor/128x128/apps/swingrun.png; do
  test -s "$scratch/root/$f" || { echo "check-package: the package has no $f" >&2; exit 1; }
done
grep -q '^Exec=swingrun' "$scratch/root/usr/share/applications/swingrun.desktop"
exe="$scratch/root/usr/bin/swingrun"
test -f "$scratch/root/usr/share/swingrun/content/scenes.json"
test -f "$scratch/root/usr/share/bash-completion/completions/swingrun"
zcat "$scratch/root/usr/share/man/man6/swingrun.6.gz" | grep -q '^\.SS "swingrun bot"'
# Run from elsewhere with a HOME of its own: nothing may come from the checkout or the user's profile.
cd "$scratch"
HOME="$scratch/home" "$exe" --version
HOME="$scratch/home" DISPLAY= WAYLAND_DISPLAY= timeout 120 "$exe" shot --level 1 --seconds 1 --out "$scratch/shot.png"
test "$(head -c 4 "$scratch/shot.png" | od -An -tx1 | tr -d ' ')" = 89504e47
HOME="$scratch/home" timeout 120 "$exe" bot --levels 1 --fresh --data "$scratch/data" | tee "$scratch/bot.txt"
grep -q '^level 1 (Level_1) ' "$scratch/bot.txt"
test ! -e "$scratch/data/default.lock"
test ! -e "$scratch/home"
echo "== the package plays from a scratch root"
