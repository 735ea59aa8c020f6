#!/usr/bin/env bash
# The recovery file and the one-copy rule against the real program under Xvfb:
# typed text outlives a SIGKILL and the end of the X server and comes back
# through the start dialog (answered with xdotool); a second copy brings the
# first to the front, ends at once with exit code 0 and leaves the first one's
# text alone, also when the lock has to live in the state folder; a copy that
# was killed, or died while taking the lock, does not block the next start.
# Usage: recovery-program.sh VELMORA
set -euo pipefail
velmora=$1
source "$(dirname "$0")/program-harness.sh"
recovery_file() { echo "$XDG_STATE_HOME/velmora/recovery.txt"; }

# Each case in folders of its own, with a score file of one line.
fresh() {
  local case=$work/$1
  mkdir -p "$case/data/velmora" "$case/state" "$case/config"
  mkdir -m 700 "$case/runtime"
  export XDG_DATA_HOME=$case/data XDG_STATE_HOME=$case/state XDG_CONFIG_HOME=$case/config \
    XDG_RUNTIME_DIR=$case/runtime
  printf '48,12' >"$(score_file)"
}
start() {
  "$velmora" 2>>"$work/stderr" &
  app_pid=$!
}
wait_recovery() {
  for _ in $(seq 50); do
    grep -qF "$1" "$(recovery_file)" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the recovery file does not hold '$1'"
}
# Starts again, answers the dialog with its default (復元する), ends normally:
# the typed line must then be in the score file and the recovery file gone.
restore_and_close() {
  start; wait_window
  xdotool windowfocus --sync "$(window)" 2>/dev/null || true
  sleep 0.3
  xdotool key Return
  sleep 0.5
  kill -TERM "$app_pid"; expect_exit 0
  printf '48,12\r\n%s' "$1" | cmp - "$(score_file)" || fail "the score file lacks the restored text"
  [ ! -e "$(recovery_file)" ] || fail "the recovery file outlived a good close"
}

start_private_display

note "kill -9 after a pause in typing: the text comes back"
fresh kill
start; wait_window
type_line 72,6
wait_recovery 72,6
kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
restore_and_close 72,6

note "a FILE handed over while the start asks about a recovered text opens once it is answered"
fresh handover
mkdir -p "$XDG_STATE_HOME/velmora"
printf '48,12\n50,6' >"$(recovery_file)"
printf '60,12\n' >"$work/handover/tune.txt"
start; wait_window
status=0
timeout 10 "$velmora" "$work/handover/tune.txt" 2>>"$work/stderr" || status=$?
[ "$status" -eq 0 ] || fail "the later start ended with exit code $status"
xdotool windowfocus --sync "$(window)" 2>/dev/null || true
sleep 0.3
xdotool key Return
wait_title "tune.txt - ヴェルモラ"
# Left for the file, the restored text was saved as any unsaved text is.
printf '48,12\r\n50,6' | cmp - "$(score_file)" || fail "the restored text was not saved when the file opened"
kill -TERM "$app_pid"; expect_exit 0

note "the X server ends under the window: the text comes back"
fresh xserver
start; wait_window
type_line 74,6
wait_recovery 74,6
stop_private_display
status=0
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program outlived its display"
wait "$app_pid" || status=$?
app_pid=""
note "   (the program ended with exit code $status)"
start_private_display
restore_and_close 74,6

note "a second copy brings the first to the front, ends with exit code 0, leaves its text alone"
# A window manager, so that the first window can be minimized.
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start"
fresh second
start; wait_window
first=$app_pid
type_line 76,6
xdotool windowminimize --sync "$(window)"
[ "$(windows)" -eq 0 ] || fail "the window did not minimize"
# Its time is printed, not judged: a loaded machine may take longer.
started=$(date +%s%N)
status=0
timeout 10 "$velmora" 2>>"$work/stderr" || status=$?
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
note "   (the second copy ended after $elapsed ms)"
[ "$status" -eq 0 ] || fail "the second copy ended with exit code $status"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
for _ in $(seq 50); do [ "$(windows)" -ge 1 ] && break; sleep 0.1; done
[ "$(windows)" -ge 1 ] || fail "the first copy's window did not come to the front"
printf '48,12' | cmp - "$(score_file)" || fail "the second copy wrote the score file"
kill -TERM "$app_pid"; expect_exit 0
printf '48,12\r\n76,6' | cmp - "$(score_file)" || fail "the first copy's text was not saved"

note "a copy killed with kill -9 does not block the next start"
start; wait_window
kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
[ -e "$XDG_RUNTIME_DIR/velmora.lock" ] || fail "no lock was left to take over"
start; wait_window
kill -TERM "$app_pid"; expect_exit 0

note "an empty lock, as a start that died while taking it leaves, does not block the next start"
: >"$XDG_RUNTIME_DIR/velmora.lock"
start; wait_window
kill -TERM "$app_pid"; expect_exit 0

note "without a usable runtime folder a second copy still finds the first"
fresh fallback
# Where Qt would fall back to, a file stands in the way.
mkdir "$work/fallback/tmp"
: >"$work/fallback/tmp/runtime-$(id -un)"
unset XDG_RUNTIME_DIR
export TMPDIR=$work/fallback/tmp
start; wait_window
type_line 78,6
status=0
timeout 10 "$velmora" 2>>"$work/stderr" || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with exit code $status"
[ -S "$XDG_STATE_HOME/velmora/velmora.socket" ] || fail "no socket in the state folder"
[ "$(stat -c %a "$XDG_STATE_HOME/velmora")" = 700 ] || fail "the state folder is not the user's alone"
kill -TERM "$app_pid"; expect_exit 0
printf '48,12\r\n78,6' | cmp - "$(score_file)" || fail "the first copy's text was not saved"
unset TMPDIR

echo "PASS"
