#!/usr/bin/env bash
# The real window on screens of several sizes under Xvfb: at its designed
# size where that fits; where it does not (200 % on 1600x1000 or 1280x800), at
# the largest size that fits, centred, with and without a window manager's frame.
# Usage: window-screen.sh VELMORA
set -euo pipefail
velmora=$1
source "$(dirname "$0")/program-harness.sh"

# The client area and the frame around it, in device pixels:
# "x y width height left right top bottom".
geometry() {
  local id=$1 info extents
  info=$(xwininfo -id "$id")
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
  [ -n "$extents" ] || extents="0 0 0 0"
  echo "$(awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
                   /Width/ {w=$2} /Height/ {h=$2} END {print x+0, y+0, w+0, h+0}' <<<"$info") $extents"
}

# run CASE SCREEN SCALE WM CHECK: starts the program and waits until CHECK
# (a function given the geometry) holds for its window.
run() {
  local name=$1 screen=$2 scale=$3 wm=$4 check=$5 id="" last=""
  note "$name"
  start_private_display "$screen"
  local case=$work/$name
  mkdir -p "$case/data" "$case/state" "$case/config"
  mkdir -m 700 "$case/runtime"
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    # The window must not map while the manager is still taking the screen.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi
  XDG_DATA_HOME=$case/data XDG_STATE_HOME=$case/state XDG_CONFIG_HOME=$case/config \
    XDG_RUNTIME_DIR=$case/runtime QT_SCALE_FACTOR=$scale "$velmora" 2>"$case/stderr" &
  app_pid=$!
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || fail "$name: the program ended early: $(cat "$case/stderr")"
    [ -z "$id" ] && id=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      last=$(geometry "$id")
      # shellcheck disable=SC2086
      $check ${screen/x/ } $last && break
    fi
    sleep 0.1
  done
  [ -n "$id" ] || fail "$name: no window appeared: $(cat "$case/stderr")"
  # shellcheck disable=SC2086
  $check ${screen/x/ } $last || fail "$name: the window is at $last (x y w h, frame l r t b) on $screen"
  kill -TERM "$app_pid"
  wait "$app_pid" || fail "$name: exit code $?"
  app_pid=""
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid"
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
  fi
  stop_private_display
}

# Arguments: screen width and height, then the geometry. The designed area
# is 998 x 592; the menu bar (one line of the menu font) stands above it.
designed_size() { [ "$5" -eq 998 ] && [ "$6" -gt 592 ] && [ "$6" -le $((592 + 40)) ]; }
# The frame fills the screen and is centred, give or take the rounding of a
# frame of odd device pixels at 200 % (a logical unit, 2 pixels).
fills_screen() {
  local sw=$1 sh=$2 x=$3 y=$4 w=$5 h=$6 l=$7 r=$8 t=$9 b=${10}
  local fw=$((l + w + r)) fh=$((t + h + b)) fx=$((x - l)) fy=$((y - t))
  [ "$fw" -le "$sw" ] && [ "$fh" -le "$sh" ] && [ "$fw" -ge $((sw - 2)) ] && [ "$fh" -ge $((sh - 2)) ] &&
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((sw - fw - 2 * fx)) -le 2 ] && [ $((sh - fh - 2 * fy)) -le 2 ] &&
    [ $((sw - fw - 2 * fx)) -ge -2 ] && [ $((sh - fh - 2 * fy)) -ge -2 ]
}
# Fits and is centred where only the height does not fit: the width stays.
fits_height_only() {
  local sw=$1 sh=$2 x=$3 y=$4 w=$5 h=$6 l=$7 r=$8 t=$9 b=${10}
  [ "$w" -eq 998 ] && [ $((t + h + b)) -le "$sh" ] && [ $((t + h + b)) -ge $((sh - 1)) ] && [ "$((y - t))" -ge 0 ]
}

run "200 % on 1600x1000" 1600x1000 2 none fills_screen
run "200 % on 1600x1000, framed" 1600x1000 2 openbox fills_screen
# 640 x 400 logical: the practice view, which needs less room, fills it.
run "200 % on 1280x800" 1280x800 2 none fills_screen
run "200 % on 1280x800, framed" 1280x800 2 openbox fills_screen
run "100 % on 1280x800, framed" 1280x800 1 openbox designed_size
run "100 % on 1280x600, framed" 1280x600 1 openbox fits_height_only
echo "window-screen: all cases passed"
