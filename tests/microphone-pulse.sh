#!/usr/bin/env bash
# Runs a test with a private PulseAudio server whose null sink "mic" stands
# for a microphone: the program listens to its monitor.
# Usage: microphone-pulse.sh PATH/TO/TEST
set -euo pipefail
source "$(dirname "$0")/private-pulse.sh"
start_private_pulse
pactl load-module module-null-sink sink_name=mic rate=48000 channels=1 >/dev/null
# The monitor yields nothing until something plays into the sink, and the
# first second or so of a capture is lost: keep the sink busy with silence.
pacat -p -d mic --raw --format=float32le --rate=48000 --channels=1 --latency-msec=20 </dev/zero &
silence=$!
trap 'kill $silence 2>/dev/null || true; stop_private_pulse' EXIT
export VELMORA_AUDIO_IN=pulse:mic.monitor
"$1"
