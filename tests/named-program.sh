#!/usr/bin/env bash
# A score file named on the command line, against the real program under
# Xvfb: opened by a fresh start (missing: created by the first save;
# unreadable: exit code 1, no window), handed by a later start to the running
# window, which asks about unsaved edits first (a SIGTERM asks nothing and
# keeps them in the recovery file); a MIDI file named either way
# opens the import dialog; a file a later start refuses is still handed
# over, for the window to say why; the working score untouched.
# Usage: named-program.sh VELMORA
set -euo pipefail
velmora=$1
source "$(dirname "$0")/program-harness.sh"

# Each case in folders of its own, with a working score of one line.
fresh() {
  local case=$work/$1
  mkdir -p "$case/data/velmora" "$case/state" "$case/config" "$case/scores"
  mkdir -m 700 "$case/runtime"
  export XDG_DATA_HOME=$case/data XDG_STATE_HOME=$case/state XDG_CONFIG_HOME=$case/config
  export XDG_RUNTIME_DIR=$case/runtime
  printf '48,12' >"$(score_file)"
  scores=$case/scores
}
working_untouched() { printf '48,12' | cmp -s - "$(score_file)" || fail "the working score changed"; }
start() {
  (cd "$scores" && exec "$velmora" "$@" 2>>"$work/stderr") &
  app_pid=$!
}
# A later start from another folder; its exit code must be $1.
later_start() {
  local status=0
  (cd "$work" && timeout 10 "$velmora" "$2" 2>>"$work/stderr") || status=$?
  [ "$status" -eq "$1" ] || fail "the later start ended with exit code $status, expected $1"
}

start_private_display

note "velmora FILE opens the file; the modified mark; Ctrl+S writes it in its own line ends"
fresh fresh-start
printf '60,12\r\n' >"$scores/tulip.txt"
start tulip.txt; wait_window
wait_title "tulip.txt - ヴェルモラ"
type_line 72,6
wait_title "tulip.txt* - ヴェルモラ"
xdotool key --window "$(window)" ctrl+s
wait_title "tulip.txt - ヴェルモラ"
printf '60,12\r\n\r\n72,6' | cmp - "$scores/tulip.txt" || fail "the named file was not saved as read"
kill -TERM "$app_pid"; expect_exit 0
working_untouched

note "a missing FILE is a new score that the first save creates"
fresh missing
start new.txt; wait_window
wait_title "new.txt - ヴェルモラ"
[ ! -e "$scores/new.txt" ] || fail "the file was created before a save"
type_line 62,6
xdotool key --window "$(window)" ctrl+s
for _ in $(seq 50); do [ -e "$scores/new.txt" ] && break; sleep 0.1; done
printf '\n62,6' | cmp - "$scores/new.txt" || fail "the new file is not UTF-8 with LF"
kill -TERM "$app_pid"; expect_exit 0
working_untouched

note "an unreadable FILE ends the start with exit code 1 and its reason; '-' and a mistyped option are refused"
fresh unreadable
printf '\xEF\xBB\xBF48,12\xFF' >"$scores/broken.txt"
status=0
(cd "$scores" && timeout 10 "$velmora" broken.txt 2>"$work/unreadable.err") || status=$?
[ "$status" -eq 1 ] || fail "exit code $status for an unreadable file"
grep -qF "broken.txt" "$work/unreadable.err" || fail "no reason given: $(cat "$work/unreadable.err")"
status=0
timeout 10 "$velmora" - 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "exit code $status for '-'"
status=0
timeout 10 "$velmora" -lint 2>"$work/typo.err" || status=$?
[ "$status" -eq 2 ] || fail "exit code $status for a mistyped option"
grep -qF "unknown option '-lint'" "$work/typo.err" || fail "no word on the typo: $(cat "$work/typo.err")"
working_untouched

note "a FILE whose name is not UTF-8 is refused with exit code 1, by a fresh and by a later start"
fresh not-utf8
printf '60,12\n' >"$scores/caf"$'\xe9'".txt"
status=0
(cd "$scores" && timeout 10 "$velmora" "caf"$'\xe9'".txt" 2>"$work/name.err") || status=$?
[ "$status" -eq 1 ] || fail "exit code $status for a name that is not UTF-8"
grep -qF "not valid UTF-8" "$work/name.err" || fail "no reason given: $(cat "$work/name.err")"
start; wait_window
later_start 1 "$scores/caf"$'\xe9'".txt"
kill -TERM "$app_pid"; expect_exit 0
[ "$(ls "$scores" | wc -l)" -eq 1 ] || fail "a second file was made: $(ls "$scores")"
working_untouched

note "a later start hands FILE to the running window, which asks about unsaved edits first"
fresh handed
printf '60,12\n' >"$scores/first.txt"
printf '64,12\n' >"$scores/second.txt"
start; wait_window
wait_title "ヴェルモラ"
later_start 0 "$scores/first.txt"
wait_title "first.txt - ヴェルモラ"
type_line 66,6
later_start 0 "$scores/second.txt"
# The question's default answer is 保存する.
sleep 1
xdotool key Return
wait_title "second.txt - ヴェルモラ"
printf '60,12\n\n66,6' | cmp - "$scores/first.txt" || fail "the edits were not saved before the next file opened"
kill -TERM "$app_pid"; expect_exit 0
working_untouched

note "the open file handed over again: asked first, then read, so the saved edits stay"
fresh reopened
printf '60,12\n' >"$scores/tune.txt"
start tune.txt; wait_window
wait_title "tune.txt - ヴェルモラ"
type_line 64,12
later_start 0 "$scores/tune.txt"
sleep 1
xdotool key Return
wait_title "tune.txt - ヴェルモラ"
type_line 67,12
xdotool key --window "$(window)" ctrl+s
wait_title "tune.txt - ヴェルモラ"
printf '60,12\n\n64,12\n67,12' | cmp - "$scores/tune.txt" || fail "an edit saved by the question was lost: $(od -c "$scores/tune.txt")"
kill -TERM "$app_pid"; expect_exit 0
working_untouched

note "SIGTERM with unsaved edits (a logout) ends without a question; the edits wait in the recovery file"
fresh term
printf '60,12\n' >"$scores/tune.txt"
start tune.txt; wait_window
wait_title "tune.txt - ヴェルモラ"
type_line 64,12
wait_title "tune.txt* - ヴェルモラ"
kill -TERM "$app_pid"; expect_exit 0
printf '60,12\n' | cmp -s - "$scores/tune.txt" || fail "the file changed without a save"
grep -qaF "64,12" "$XDG_STATE_HOME/velmora/recovery.txt" || fail "the edits are not in the recovery file"
working_untouched

note "a MIDI file named as FILE opens the window with the import dialog, and so does one a later start hands over"
fresh midi
# One note, C5 for a quarter at 96 ticks a quarter; the second file is named as a score.
midi='MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x0c'
midi+='\x00\x90\x48\x64\x60\x80\x48\x40\x00\xff\x2f\x00'
printf "$midi" >"$scores/tune.mid"
printf "$midi" >"$scores/other.txt"
wait_dialog() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1を読み込む\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no import dialog for $1: $(cat "$work/stderr")"
}
start tune.mid; wait_window
wait_dialog tune.mid
later_start 0 "$scores/other.txt"
wait_dialog other.txt
kill -TERM "$app_pid"; expect_exit 0
working_untouched

note "a file a later start cannot open: refused there (exit code 1), said in the window's notice line, no dialog"
fresh refused
printf '\x89PNG\r\n\x1a\n\xff\xff' >"$scores/picture.png"
start; wait_window
later_start 1 "$scores/picture.png"
grep -qF "picture.png" "$work/stderr" || fail "the later start did not say why: $(cat "$work/stderr")"
sleep 1
[ "$(windows)" -eq 1 ] || fail "a dialog came up for the refused file"
wait_title "ヴェルモラ"
kill -TERM "$app_pid"; expect_exit 0
working_untouched

echo "PASS"
