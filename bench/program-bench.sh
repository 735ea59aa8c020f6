#!/usr/bin/env bash
# The real program under Xvfb (no window manager) with a private PulseAudio
# server, watched from outside: launch to first paint and to the SoundFont
# read (bench_launch), a press of play the moment the window appears to the
# first note's sound at the null sink, then its memory and CPU use while idle
# and while playing, from /proc/PID. Prints figures; never passes or fails on
# time.
# Usage: program-bench.sh VELMORA BENCH_LAUNCH
set -euo pipefail
velmora=$1 bench_launch=$2
source "$(dirname "$0")/../tests/private-pulse.sh"
source "$(dirname "$0")/../tests/private-display.sh"

launches=7
measure_s=10
play_x=524 play_y=40 # 再生, in the window's design coordinates

work=$(mktemp -d)
app=""
cleanup() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  stop_private_pulse
  stop_private_display
  rm -rf "$work"
}
trap cleanup EXIT

start_private_display
export XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
start_private_pulse

for _ in $(seq $launches); do "$bench_launch" "$velmora"; done >"$work/launches"
figures() { # column of bench_launch's line, what it measures
  sort -n <(awk -v c="$1" '{ print $c }' "$work/launches") |
    awk -v what="$2" '{ v[NR] = $1 } END { printf "  %-26s median %5.0f ms, best %5.0f, worst %5.0f\n", what, v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "launch, $launches times (first paint from the X server's DAMAGE report):"
figures 2 "to the window mapped"
figures 4 "to its first paint"
figures 6 "to the SoundFont opened"
figures 8 "to the SoundFont read"

# A silent stream keeps the sink's monitor running; parec's own buffering is
# kept to a millisecond, so the capture's size tells when a moment fell.
pacat -p -d cap --raw </dev/zero &
keep_busy=$!
press_figures=()
for _ in $(seq 3); do
  : >"$work/press.raw"
  parec -d cap.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=1 >>"$work/press.raw" &
  capture=$!
  while [ "$(stat -c %s "$work/press.raw")" -lt 96000 ]; do sleep 0.05; done
  "$velmora" >/dev/null 2>&1 &
  app=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name 'ヴェルモラ' | head -n 1)
  pressed_frame=$(($(stat -c %s "$work/press.raw") / 4))
  xdotool mousemove --window "$window" $play_x $play_y click 1
  sleep 2
  kill "$capture" "$app"
  wait "$capture" "$app" 2>/dev/null || true
  app=""
  # The first frame after the press at or above the silence floor (-50 dBFS).
  press_figures+=("$(od -An -v -t d2 -w4 "$work/press.raw" |
    awk -v from="$pressed_frame" '!done && NR > from { v = ($1 + $2) / 2; if (v >= 104 || v <= -104) { printf "%.0f", (NR - from) / 48; done = 1 } }')")
done
kill "$keep_busy"
echo "play pressed the moment the window appears -> first sound: ${press_figures[*]} ms (target at most 200 ms)"

"$velmora" >/dev/null 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'ヴェルモラ' | head -n 1)
sleep 3 # the SoundFont read, start-up settled
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
rss_mib() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$app/status"; }
cpu_percent() {
  local before after
  before=$(ticks)
  sleep $measure_s
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s=$measure_s 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
echo "the program, over ${measure_s} s each:"
echo "  idle with the synth loaded: RSS $(rss_mib) MiB, CPU $(cpu_percent) % of one core"
xdotool mousemove --window "$window" $play_x $play_y click 1
sleep 0.5
echo "  playing the sample score:   CPU $(cpu_percent) % of one core, RSS $(rss_mib) MiB"
xdotool mousemove --window "$window" $play_x $play_y click 1
