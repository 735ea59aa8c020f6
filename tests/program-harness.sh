# Sourced by the tests that drive the real program in a window: a private
# display, a scratch folder, and on exit the program, a window manager that
# was started and the display gone again. No MIDI output, so nothing sounds.

source "$(dirname "${BASH_SOURCE[0]}")/private-display.sh"

work=$(mktemp -d)
app_pid="" wm_pid=""
cleanup() {
  set +e
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  stop_private_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

export QT_QPA_PLATFORM=xcb VELMORA_MIDI_OUT=none
