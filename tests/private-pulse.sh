# Sourced by tests and benchmarks: a PulseAudio server of their own with one
# null sink "cap" at 48 kHz, on a private socket so runs never clash.
# start_private_pulse sets PULSE_SERVER; stop_private_pulse ends it by pid.

start_private_pulse() {
  PRIVATE_PULSE_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$PRIVATE_PULSE_DIR PULSE_SERVER=unix:$PRIVATE_PULSE_DIR/native
  HOME=$PRIVATE_PULSE_DIR pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-level=error \
    --load="module-null-sink sink_name=cap rate=48000" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$PRIVATE_PULSE_DIR/native" \
    >"$PRIVATE_PULSE_DIR/log" 2>&1 &
  PRIVATE_PULSE_PID=$!
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the private PulseAudio server did not start:" >&2
  cat "$PRIVATE_PULSE_DIR/log" >&2
  return 1
}

stop_private_pulse() {
  if [ -n "${PRIVATE_PULSE_PID:-}" ]; then
    kill "$PRIVATE_PULSE_PID" 2>/dev/null || true
    wait "$PRIVATE_PULSE_PID" 2>/dev/null || true
  fi
  if [ -n "${PRIVATE_PULSE_DIR:-}" ]; then
    rm -rf "$PRIVATE_PULSE_DIR"
  fi
  PRIVATE_PULSE_PID= PRIVATE_PULSE_DIR=
}
