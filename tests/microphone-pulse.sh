#!/usr/bin/env bash
# Runs a test with a private PulseAudio server whose null sink "mic" stands
# for a microphone: the program listens to its monitor.
# Usage: microphone-pulse.sh PATH/TO/TEST
set -euo pipefail
source "$(dirname "$0")/private-pulse.sh"
trap stop_private_pulse EXIT
start_private_pulse
pactl load-module module-null-sink sink_name=mic rate=48000 channels=1 >/dev/null
export VELMORA_AUDIO_IN=pulse:mic.monitor
"$1"
