#!/usr/bin/env bash
# The window stress test at full count under AddressSanitizer (with its leak
# check) and under ThreadSanitizer, each in a build folder of its own with
# only the test and the libraries it needs. Too long for every test run: run
# it by hand before a release.
# Usage: stress-sanitizers.sh [CYCLES [CLOSES]]   (default 500 and 200)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
export VELMORA_STRESS_CYCLES=${1:-500} VELMORA_STRESS_CLOSES=${2:-200} QT_QPA_PLATFORM=offscreen

for sanitizer in address thread; do
  build=$src/build-${sanitizer:0:1}san
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizer -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=$sanitizer >/dev/null
  cmake --build "$build" --target test_stress --parallel 2
  echo "== test_stress under ${sanitizer} sanitizer: $VELMORA_STRESS_CYCLES cycles, $VELMORA_STRESS_CLOSES closes"
  # Qt is not instrumented: see tsan.supp. Its font and GL caches live until
  # exit and are no leaks of ours.
  TSAN_OPTIONS="halt_on_error=1 ignore_noninstrumented_modules=1 suppressions=$here/tsan.supp" \
    ASAN_OPTIONS="halt_on_error=1 detect_leaks=1" \
    "$build/tests/test_stress"
done
