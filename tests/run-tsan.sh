#!/usr/bin/env bash
# Builds the player test with ThreadSanitizer in a folder of its own (only the
# test and the two libraries it needs) and runs the thread-heavy cases under it.
# Usage: run-tsan.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$build/CMakeCache.txt" ] || cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$build" --target test_player --parallel 2
# Qt is not instrumented: see tsan.supp.
export TSAN_OPTIONS="halt_on_error=1 ignore_noninstrumented_modules=1 suppressions=$here/tsan.supp"
QT_QPA_PLATFORM=offscreen "$build/tests/test_player" startStopRapidly lifecycle playingShowsEachEntry errorEndsRun stopWhileOutputLoads practice nextPassAtTheSeam waitForEachNote atTheTempo loopedPlayAlongPasses
