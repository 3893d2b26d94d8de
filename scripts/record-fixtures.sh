#!/usr/bin/env bash
# Records the sessions that tests/app/replay replays (tests/app/replay/records/*.swrec) anew: run it after a
# change that alters play on purpose and commit the new records with that change, saying why (their
# replays fail otherwise, as the golden physics hash does). Sessions in the window play under Xvfb with
# xdotool drags, as a tester's would; the bot's play headless.
#   bash scripts/record-fixtures.sh [BUILD_DIR (default: build/debug)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
exe="$build/app/swingrun"
out=tests/app/replay/records
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb xdotool >/dev/null
done
scratch=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
mkdir -p "$out"

# The window's session: $1 the record's name, $2 the seconds it lasts, $3 what the hand does (a function),
# then the window's options.
window_session() {
  local name=$1 seconds=$2 hand=$3
  shift 3
  "$exe" window --data "$scratch/$name" --record "$out/$name.swrec" "$@" >"$scratch/$name.log" 2>&1 &
  local game=$!
  local win=""
  for _ in $(seq 1 50); do
    win=$(xdotool search --name swingrun 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "record-fixtures: no window for $name" >&2; cat "$scratch/$name.log" >&2; exit 1; }
  sleep 1.5
  "$hand" "$win"
  sleep "$seconds"
  xdotool key --window "$win" Escape
  wait "$game"
  echo "recorded $out/$name.swrec ($(stat -c %s "$out/$name.swrec") bytes)"
}

# A drag that starts the run and then holds the weapon still in front of the hero: he runs into the first
# enemies and falls.
start_and_hold() {
  xdotool mousemove --window "$1" 270 700 mousedown 1
  for i in $(seq 1 12); do xdotool mousemove --window "$1" $((270 + i * 2)) 690; sleep 0.05; done
}
# Swings to and fro the whole time, as a new player does.
swing_about() {
  xdotool mousemove --window "$1" 270 700 mousedown 1
  for i in $(seq 1 160); do
    xdotool mousemove --window "$1" $((270 + ((i / 8) % 2 * 2 - 1) * (i % 8) * 18)) 660
    sleep 0.05
  done
  xdotool mouseup 1
}
nothing() { :; }

window_session level1-bot-win 26 nothing --bot --level 1
window_session level1-lost-on-the-run 8 start_and_hold --level 1 --fresh
window_session level11-turns-by-hand 12 swing_about --level 11 --fresh
# The bot's own sessions, headless: the sword level and a level with turns, won.
"$exe" bot --level 36 --levels 1 --data "$scratch/sword" --record "$out/level36-sword-bot-win.swrec" | tail -1
"$exe" bot --level 14 --levels 1 --data "$scratch/turns" --record "$out/level14-turns-bot-win.swrec" | tail -1
for r in "$out"/*.swrec; do "$exe" replay "$r" >/dev/null; done
echo "every record replays"
