#!/usr/bin/env bash
# `make soak`: the long crash loop (bot runs on one profile killed at random moments, the profile
# checked after each kill) and the bot's memory over a 500-level run. Ends with `name value` lines:
# soak.kills, soak.failures, soak.levels_played, soak.rss_growth_ratio_500_levels (the bot's resident
# memory at the end of the run over the same early in it, at level 50).
# SOAK_KILLS (default 1000), SOAK_LEVELS (default 500) and SWINGRUN_CRASH_SEED change the run.
set -uo pipefail
build=${1:-build/release}
kills=${SOAK_KILLS:-1000}
levels=${SOAK_LEVELS:-500}
early=$((levels / 10))
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

SWINGRUN_CRASH_KILLS=$kills "$build/tests/app_playerdata_tests" --gtest_filter='CrashLoop.*' >"$scratch/crash.log" 2>&1
grep -E "^crash loop|^crash\.|kill [0-9]+ \(" "$scratch/crash.log" | head -50
done_kills=$(awk '$1 == "crash.kills" { print $2 }' "$scratch/crash.log")
failures=$(awk '$1 == "crash.failures" { print $2 }' "$scratch/crash.log")
if [ -z "$failures" ]; then  # the loop itself did not finish
  done_kills=${done_kills:-0}
  failures=$kills
fi

# The bot's memory: sampled while it plays, early (once `early` levels have ended) and at the end.
"$build/app/swingrun" bot --levels "$levels" --data "$scratch/memory" >"$scratch/levels.log" 2>&1 &
pid=$!
rss_early=""
rss_end=""
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
  if [ -n "$rss" ]; then
    played=$(grep -c '^level ' "$scratch/levels.log")
    if [ -z "$rss_early" ] && [ "$played" -ge "$early" ]; then rss_early=$rss; fi
    if [ "$played" -lt "$levels" ]; then rss_end=$rss; fi
  fi
  sleep 0.1
done
wait "$pid" || { echo "the $levels-level bot run failed:"; tail -5 "$scratch/levels.log"; failures=$((failures + 1)); }
tail -1 "$scratch/levels.log"
played=$(grep -c '^level ' "$scratch/levels.log")
# Every level ends by a win or a loss: a finish fight that never ends stops the run at the level's time
# limit, with fewer levels played.
if [ "$played" -lt "$levels" ]; then
  echo "only $played of $levels levels ended by a win or a loss"
  failures=$((failures + 1))
fi
echo "bot memory: ${rss_early:-?} kB after $early levels, ${rss_end:-?} kB at the end (after $played levels)"

echo "soak.kills ${done_kills:-0}"
echo "soak.failures $failures"
echo "soak.levels_played $played"  # below SOAK_LEVELS: the ratio is over the levels played
if [ -n "$rss_early" ] && [ -n "$rss_end" ]; then
  awk -v a="$rss_early" -v b="$rss_end" 'BEGIN { printf "soak.rss_growth_ratio_500_levels %.3f\n", b / a }'
else
  echo "soak.rss_growth_ratio_500_levels nan"
fi
[ "$failures" -eq 0 ]
