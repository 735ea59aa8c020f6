# Sourced by tests and benchmarks: an Xvfb display of their own, on the first
# free display number. start_private_display [WIDTHxHEIGHT] sets DISPLAY
# (1280x800 unless given); stop_private_display ends the server by pid.

start_private_display() {
  PRIVATE_DISPLAY_DIR=$(mktemp -d)
  # -noreset: otherwise the server resets whenever its last client leaves
  # (an xdotool poll, say), and a program connecting meanwhile is refused.
  Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp -noreset 3>"$PRIVATE_DISPLAY_DIR/display" 2>/dev/null &
  PRIVATE_DISPLAY_PID=$!
  # A machine busy with a build can take seconds to start it.
  for _ in $(seq 200); do [ -s "$PRIVATE_DISPLAY_DIR/display" ] && break; sleep 0.1; done
  if [ ! -s "$PRIVATE_DISPLAY_DIR/display" ]; then
    echo "the private Xvfb display did not start" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$PRIVATE_DISPLAY_DIR/display")"
}

stop_private_display() {
  [ -n "${PRIVATE_DISPLAY_PID:-}" ] && kill "$PRIVATE_DISPLAY_PID" 2>/dev/null && wait "$PRIVATE_DISPLAY_PID" 2>/dev/null
  [ -n "${PRIVATE_DISPLAY_DIR:-}" ] && rm -rf "$PRIVATE_DISPLAY_DIR"
  PRIVATE_DISPLAY_PID= PRIVATE_DISPLAY_DIR=
}
