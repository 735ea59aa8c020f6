#!/usr/bin/env bash
# Runs bench_synth against a private PulseAudio server with a null sink.
# Usage: synth-bench.sh PATH/TO/bench_synth
set -euo pipefail
source "$(dirname "$0")/../tests/private-pulse.sh"
trap stop_private_pulse EXIT
start_private_pulse
"$1"
