#!/usr/bin/env bash
# The score file against the real program under Xvfb: the ending signals save
# the text, UTF-8 without a mark comes back as UTF-8; a file that cannot be
# read or written ends the program with exit code 1 after a dialog (answered
# with xdotool), and the previous file stays byte for byte.
# Usage: scorefile-program.sh VELMORA
set -euo pipefail
velmora=$1
source "$(dirname "$0")/program-harness.sh"
# The sample as the program writes it: its two headings in the window's
# language (Japanese in the C locale pinned below), then the notes.
sample=$work/sample-score.txt
printf '%s\n' 'サンプルのﾃﾞｰﾀです。' '音程と長さのデータをカンマ区切りで入れていきます。' >"$sample"
cat "$(dirname "$0")/../resources/sample-score.txt" >>"$sample"

disk=""
cleanup_more() { [ -n "$disk" ] && umount "$disk"; }

start_private_display
mkdir -m 700 "$work/runtime"
# The state and settings too: quitting without saving leaves a recovery file,
# which the next start would offer to restore; and neither the user's files
# nor a test's running beside this one may reach it.
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data \
  XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
export LC_ALL=C.UTF-8
unset LANGUAGE

# A script's background job inherits SIGINT ignored, which the program keeps.
start() {
  env --default-signal=INT "$velmora" 2>"$work/stderr" &
  app_pid=$!
}
# Waits until the program shows `count` windows: the main one, then a dialog.
wait_windows() {
  for _ in $(seq 200); do
    [ "$(windows)" -ge "$1" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early: $(cat "$work/stderr")"
    sleep 0.1
  done
  fail "expected $1 windows, saw $(windows)"
}
# Keys go to the dialog, the newest window, once it has the focus.
answer() {
  local dialog
  dialog=$(xdotool search --onlyvisible --pid "$app_pid" | sort -n | tail -n 1)
  timeout 5 xdotool windowfocus --sync "$dialog" || true
  sleep 0.2
  xdotool key "$1"
}
expect_message() {
  grep -qF -- "$1" "$work/stderr" || fail "stderr lacks '$1': $(cat "$work/stderr")"
}
expect_bytes() { cmp "$1" "$2" || fail "$2 changed"; }
fresh_data() { rm -rf "$XDG_DATA_HOME" "$XDG_STATE_HOME"; mkdir -p "$XDG_DATA_HOME/velmora"; }

note "no file: the sample score is written at the end, in UTF-8 with LF"
fresh_data
rmdir "$XDG_DATA_HOME/velmora"
start; wait_windows 1
kill -TERM "$app_pid"; expect_exit 0
expect_bytes "$sample" "$(score_file)"

for signal in TERM HUP INT; do
  note "SIG$signal closes the window through the normal path and saves"
  fresh_data
  printf '48,12\n60,3\n' >"$(score_file)"
  start; wait_windows 1
  kill -"$signal" "$app_pid"; expect_exit 0
  printf '48,12\n60,3\n' >"$work/expected"
  expect_bytes "$work/expected" "$(score_file)"
done

note "SIGHUP ignored at start, as under nohup, stays ignored"
fresh_data
printf '48,12' >"$(score_file)"
(trap '' HUP; exec "$velmora") 2>"$work/stderr" &
app_pid=$!
wait_windows 1
kill -HUP "$app_pid"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "SIGHUP ended the program"
kill -TERM "$app_pid"; expect_exit 0

note "UTF-8 without a mark is read as UTF-8 and written back without one, with its LF"
fresh_data
printf '音程,長さ\n48,12\n' >"$(score_file)"
start; wait_windows 1
kill -TERM "$app_pid"; expect_exit 0
printf '音程,長さ\n48,12\n' >"$work/expected"
expect_bytes "$work/expected" "$(score_file)"

# Every entry under the data folder with the checksum of every file.
snapshot() {
  (cd "$XDG_DATA_HOME" && find . -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort)
}
expect_untouched() {
  snapshot | diff "$work/before" - >&2 || fail "the data folder changed"
}

# name | how the file is made | the reason shown
while IFS='|' read -r name make reason; do
  note "unreadable at start: $name"
  fresh_data
  eval "$make"
  snapshot >"$work/before"
  start; wait_windows 1
  expect_message "Cannot read the score file \"$(score_file)\": $reason"
  answer Return; expect_exit 1
  expect_untouched
done <<'CASES'
invalid UTF-8 after the mark|printf '\xef\xbb\xbf48,12\r\n\xff' >"$(score_file)"|the text after the UTF-8 mark is not valid UTF-8
odd byte after a UTF-16 mark|printf '\xff\xfe4\x008\x00,' >"$(score_file)"|the text after the UTF-16 mark ends in a single byte
no mark, neither UTF-8 nor Windows-31J|printf '48,12\r\n\x80' >"$(score_file)"|the text has no mark and is neither valid UTF-8 nor valid Windows-31J
a pipe at the path|mkfifo "$(score_file)"|it is not a regular file
CASES

directory_at_path() {
  mkdir "$(score_file)"
  printf 'kept' >"$(score_file)/inside"
}
folder_through_file() {
  rmdir "$XDG_DATA_HOME/velmora"
  printf 'kept' >"$XDG_DATA_HOME/velmora"
}
limited_start() {
  # Through a pipe: the limit would stop writes to a file on stderr too.
  (trap '' XFSZ; ulimit -f 0; exec "$velmora") 2> >(cat >"$work/stderr") &
  app_pid=$!
}
full_disk() {
  mkdir -p "$work/disk"
  if mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>/dev/null; then
    disk=$work/disk
    export XDG_DATA_HOME=$disk
    mkdir -p "$XDG_DATA_HOME/velmora"
    printf 'previous' >"$(score_file)"
    dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
  else
    # No mount here: a file size limit binds root as well.
    printf 'previous' >"$(score_file)"
    launch=limited_start reason="File too large"
  fi
}

# Qt's own reasons come in Japanese, like the rest of the window.
# name | set-up | the reason shown
while IFS='|' read -r name make reason; do
  note "cannot save at the end: $name"
  fresh_data
  launch=start
  $make
  snapshot >"$work/before"
  $launch; wait_windows 1
  kill -TERM "$app_pid"
  wait_windows 2
  expect_message "Cannot save the score file \"$(score_file)\": $reason"
  answer alt+q; expect_exit 1
  expect_untouched
  if [ -n "$disk" ]; then umount "$disk"; disk=""; export XDG_DATA_HOME=$work/data; fi
done <<'CASES'
a directory at the path|directory_at_path|ファイルではなくディレクトリを参照しています
the folder path through a regular file|folder_through_file|Not a directory
a full disk|full_disk|デバイスに空き容量がありません
CASES

note "try again after the cause is mended"
fresh_data
mkdir "$(score_file)"
start; wait_windows 1
kill -TERM "$app_pid"
wait_windows 2
expect_message "ファイルではなくディレクトリを参照しています"
rmdir "$(score_file)"
answer Return; expect_exit 0
expect_bytes "$sample" "$(score_file)"

echo "PASS"
