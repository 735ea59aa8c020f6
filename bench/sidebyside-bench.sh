#!/usr/bin/env bash
# Runs bench_sidebyside against a private PulseAudio server with a null sink.
# Usage: sidebyside-bench.sh PATH/TO/bench_sidebyside [TAKES [FOLDER]]
set -euo pipefail
source "$(dirname "$0")/../tests/private-pulse.sh"
trap stop_private_pulse EXIT
start_private_pulse
"$@"
