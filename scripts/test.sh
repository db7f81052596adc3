#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite: the tests under
# a virtual X server with a window manager, the display-free tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the parser fuzzer for a
# bounded time. Servers the tests need (MariaDB, HTTP) are started by the tests
# themselves on loopback.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

"$here/scripts/setup.sh"

# One private X display for the run.
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
display_num=$(( 90 + RANDOM % 9 ))
while [ -e "/tmp/.X${display_num}-lock" ]; do display_num=$((display_num + 1)); done
Xvfb ":${display_num}" -screen 0 1920x1080x24 -nolisten tcp >/tmp/tovan-xvfb.log 2>&1 &
xvfb_pid=$!
export DISPLAY=":${display_num}"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/tmp/tovan-openbox.log 2>&1 &
wm_pid=$!
sleep 0.5

status=0
failed=()
ctest --test-dir "$here/build" --output-on-failure --timeout 600 -j2 "$@" || {
  status=1
  failed+=("tests: $(tr '\n' ' ' <"$here/build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null)")
}

# The display-free libraries and their tests under the sanitizers.
if [ "$#" -eq 0 ]; then
  asan="$here/build-asan"
  cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTOVAN_SANITIZE=ON -DTOVAN_DISPLAY_FREE_ONLY=ON -DTOVAN_BENCH=OFF >/dev/null
  cmake --build "$asan" -j"$(nproc)"
  # Every test labelled display_free (the only ones this build has); the
  # window tests run only in the normal build.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
    ctest --test-dir "$asan" -L display_free --output-on-failure --timeout 600 -j2 || {
    status=1
    failed+=("sanitizer tests: $(tr '\n' ' ' <"$asan/Testing/Temporary/LastTestsFailed.log" 2>/dev/null)")
  }

  if [ -x "$here/scripts/run_fuzz.sh" ]; then
    "$here/scripts/run_fuzz.sh" || { status=1; failed+=("fuzzer: see above"); }
  fi
fi

# The end of a long log is what gets read first: say there what failed.
if [ "$status" -ne 0 ]; then
  echo "FAILED:"
  printf '  %s\n' "${failed[@]}"
else
  echo "All tests passed."
fi
exit $status
