#!/usr/bin/env bash
# Extra CI steps after the tests of a build (`bash scripts/ci-extra.sh debug`): the shipped content must
# pass the content check, the Debian package must play from a scratch root, the content loader must
# survive 60 s of fuzzing from the shipped content, the readers of the stored progress 60 s of fuzzing
# from fuzz/save-seeds, and the browser build must play in headless chromium. Any of them failing fails
# the run.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
jobs=${JOBS:-2}
if [ "$jobs" -gt 6 ]; then jobs=6; fi

echo "== the level scenes are what content/levels writes"
python3 scripts/make-levels.py --check

echo "== content check of the shipped content"
"build/$preset/app/swingrun" check-content content

echo "== every level is won by the bot (seeds 1 and 2)"
"build/$preset/app/swingrun" report --seeds 2 --jobs "$jobs" --out "build/$preset/level-report"

echo "== the Debian package, unpacked into a scratch root"
bash scripts/check-package.sh "build/$preset"

echo "== fuzzing the content loader for 60 s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target content_fuzz save_fuzz -j "$jobs"
corpus=build/fuzz/corpus
mkdir -p "$corpus" build/fuzz/findings
# New inputs go to the build folder's corpus; content/ and fuzz/seeds only seed it.
ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/content_fuzz -max_total_time=60 -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -dict=fuzz/content.dict \
  -artifact_prefix=build/fuzz/findings/ "$corpus" fuzz/seeds content/scenes content/templates content
echo "== content fuzzing found nothing"

echo "== fuzzing the stored progress (save document, analytics counters) for 60 s"
save_corpus=build/fuzz/save-corpus
mkdir -p "$save_corpus"
ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/save_fuzz -max_total_time=60 -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -dict=fuzz/save.dict \
  -artifact_prefix=build/fuzz/findings/ "$save_corpus" fuzz/save-seeds
echo "== save fuzzing found nothing"

echo "== fuzzing the play record's reader for 30 s"
cmake --build --preset fuzz --target record_fuzz -j "$jobs"
record_corpus=build/fuzz/record-corpus
mkdir -p "$record_corpus"
ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/record_fuzz -max_total_time=30 -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/findings/ "$record_corpus" fuzz/record-seeds
echo "== record fuzzing found nothing"

echo "== the browser build, in headless chromium"
JOBS=$jobs SWINGRUN_DESKTOP="build/$preset/app/swingrun" bash scripts/test-web.sh
