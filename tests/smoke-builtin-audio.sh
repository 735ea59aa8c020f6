#!/usr/bin/env bash
# The built-in synthesizer through a real (private, null-sink) PulseAudio server.
# Usage: smoke-builtin-audio.sh PATH/TO/smoke_builtin_audio
set -euo pipefail
source "$(dirname "$0")/private-pulse.sh"
trap stop_private_pulse EXIT
start_private_pulse
"$1"
