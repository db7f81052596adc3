#!/usr/bin/env bash
# Builds the parser's fuzz target with clang in its own build folder and runs
# it for a bounded time (seconds, default 60).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOVAN_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVAN_FUZZ=ON -DTOVAN_DISPLAY_FREE_ONLY=ON -DTOVAN_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_parser -j"$(nproc)"
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
# Seed with the recorded real player output.
cp "$here/bench/data/mplayer_clip_output.txt" "$corpus/seed-recording" 2>/dev/null || true
cd "$build"
# Its progress lines and closing dictionary run to thousands of lines: they
# go to a log, and only a crash or the closing figures are shown.
log="$build/fuzz.log"
if "$build/bin/fuzz_parser" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$corpus" >"$log" 2>&1; then
  grep -E '^(Done|#[0-9]+[[:space:]]+DONE)' "$log" || tail -n 3 "$log"
else
  status=$?
  grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|INITED)' "$log" | tail -n 80
  exit "$status"
fi
