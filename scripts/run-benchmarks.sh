#!/usr/bin/env bash
# Runs every benchmark executable in the folder given and ends with one `name value` line per figure.
set -euo pipefail
dir=${1:-build/release/bench}
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for b in "$dir"/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 | tee -a "$figures.raw"
done
# The level report on the shipped content, 5 runs a level, as many workers as cores: how many levels it
# gets through in a wall minute.
swingrun="$dir/../app/swingrun"
if [ -x "$swingrun" ]; then
  echo "== report"
  out=$(mktemp -d)
  start=$(date +%s.%N)
  "$swingrun" report --seeds 5 --out "$out" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  levels=$(grep -c '"scene":' "$out/report.json" 2>/dev/null || echo 0)
  rm -rf "$out"
  awk -v n="$levels" -v s="$start" -v e="$end" 'BEGIN { printf "report.levels_per_wall_minute %.1f\n", n * 60 / (e - s) }' |
    tee -a "$figures.raw"
fi
# Figure lines are the ones of the form `group.name value`.
grep -E '^[a-z_]+\.[a-z0-9_]+ [-0-9.e+]+$' "$figures.raw" > "$figures" || true
rm -f "$figures.raw"
echo "== figures"
cat "$figures"
