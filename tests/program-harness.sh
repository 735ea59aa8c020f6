# Sourced by the tests that drive the real program in a window: a private
# display, a scratch folder, and on exit the program, a window manager that
# was started and the display gone again. No MIDI output, so nothing sounds.

source "$(dirname "${BASH_SOURCE[0]}")/private-display.sh"

work=$(mktemp -d)
app_pid="" wm_pid=""
# A script with more to undo (a disk it mounted) redefines cleanup_more.
cleanup_more() { :; }
cleanup() {
  set +e
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  stop_private_display
  cleanup_more
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

export QT_QPA_PLATFORM=xcb VELMORA_MIDI_OUT=none
# The window and Qt's own texts in Japanese, whatever the machine's language.
export LC_ALL=C.UTF-8 LANGUAGE=

score_file() { echo "$XDG_DATA_HOME/velmora/Velmora.txt"; }
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
# Waits until the program started last shows its window.
wait_window() {
  for _ in $(seq 200); do
    [ "$(windows)" -ge 1 ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early: $(cat "$work/stderr")"
    sleep 0.1
  done
  fail "no window appeared: $(xdotool search --pid "$app_pid" 2>&1 | wc -l) hidden ones; $(cat "$work/stderr")"
}
window() { xdotool search --onlyvisible --pid "$app_pid" | head -n 1; }
wait_title() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$(window)" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the title is '$(xdotool getwindowname "$(window)")', expected '$1'"
}
# At the end of the score area, as the user types it.
type_line() {
  local id
  id=$(window)
  xdotool mousemove --window "$id" 240 300 click 1
  xdotool key --window "$id" ctrl+End Return
  xdotool type --window "$id" --delay 20 "$1"
}
expect_exit() {
  local status=0
  timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq "$1" ] || fail "exit code $status, expected $1: $(cat "$work/stderr")"
}
