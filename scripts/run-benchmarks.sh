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
# Figure lines are the ones of the form `group.name value`.
grep -E '^[a-z_]+\.[a-z0-9_]+ [-0-9.e+]+$' "$figures.raw" > "$figures" || true
rm -f "$figures.raw"
echo "== figures"
cat "$figures"
