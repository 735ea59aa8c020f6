#!/usr/bin/env bash
# Velmora as a person uses it: the real binary in a window under Xvfb with a
# window manager, its sound through a private PulseAudio null sink, an empty
# data folder. Clicks and keys come from xdotool; screenshots and the captured
# audio are kept as artefacts.
# Usage: acceptance.sh VELMORA AUDIO_NOTES ARTEFACT_DIR
set -euo pipefail
velmora=$1 audio_notes=$2 artefacts=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../private-pulse.sh"
source "$here/../private-display.sh"

work=$(mktemp -d)
mkdir -p "$artefacts"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_private_pulse
  stop_private_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

# Coordinates inside the window: the designed area starts below the menu
# bar, 20 px high here.
play_x=524 play_y=62        # 再生, below the menu bar
score_x=240 score_y=300     # inside Memo1
pendulum_crop=289x300+479+85 # Panel7, top part

start_private_display
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
start_private_pulse
export XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
# The window in Japanese, and xdotool able to match its Japanese title,
# whatever the machine's locale.
export LC_ALL=C.UTF-8 LANGUAGE=
score_file=$XDG_DATA_HOME/velmora/Velmora.txt

app_pid="" window=""
launch() {
  "$velmora" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name 'ヴェルモラ' | head -n 1) ||
    fail "no window appeared on $DISPLAY; the program said: $(cat "$work/app.log")"
  sleep 1.5 # first paint, and the SoundFont loaded
}
close_window() {
  wmctrl -i -c "$window"
  local status=0
  timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the window did not close"
  wait "$app_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status after closing: $(cat "$work/app.log")"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
shot() { import -window "$window" "$artefacts/$1.png"; }
pendulum() { convert "$artefacts/$1.png" -crop "$pendulum_crop" +repage "$work/$1-pendulum.png"; }
differing_pixels() { compare -metric AE "$work/$1-pendulum.png" "$work/$2-pendulum.png" null: 2>&1 || true; }
# Milliseconds of audio captured so far, so clicks can be placed in the audio.
captured_ms() { echo $(( $(stat -c %s "$work/run.raw") / 192 )); }

note "1. start: the window appears"
launch
shot 1-start

# Steps 2 to 4, heard and seen once; returns 1 when only the audio is wrong.
play_and_listen() {
  note "2. play: the first notes sound on time and in tune"
  parec -d cap.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=10 >"$work/run.raw" &
  local parec_pid=$!
  pids+=($parec_pid)
  for _ in $(seq 50); do [ -s "$work/run.raw" ] && break; sleep 0.1; done
  sleep 0.3
  local play_ms stop_ms moved
  play_ms=$(captured_ms)
  click $play_x $play_y

  note "3. the pendulum swings"
  sleep 0.9
  shot 2-swing-a
  sleep 0.25
  shot 2-swing-b
  pendulum 2-swing-a
  pendulum 2-swing-b
  moved=$(differing_pixels 2-swing-a 2-swing-b)
  [ "$moved" -gt 50 ] || fail "the pendulum did not move half a beat later ($moved pixels differ)"

  note "4. stop: the sound stops and the rod comes to rest"
  sleep 1.2
  stop_ms=$(captured_ms)
  click $play_x $play_y
  sleep 0.8
  shot 3-rest-a
  sleep 0.3
  shot 3-rest-b
  pendulum 3-rest-a
  pendulum 3-rest-b
  [ "$(differing_pixels 3-rest-a 3-rest-b)" -eq 0 ] || fail "the pendulum still moves after the stop"
  kill "$parec_pid"
  cp "$work/run.raw" "$artefacts/run.raw"

  # The notes join legato; the stop silences everything, reverb included.
  { "$audio_notes" legato "$work/run.raw"; echo "silent $("$audio_notes" silent "$stop_ms" "$work/run.raw")"; } >"$artefacts/notes.txt"
  cat "$artefacts/notes.txt"
  "$audio_notes" dropouts "$work/run.raw" >"$artefacts/dropouts.txt"
  awk '{ n++; ms += $2 } END { printf "audio dropouts (underruns): %d, %.0f ms in all\n", n, ms }' "$artefacts/dropouts.txt"
  # The fourth note lasts its beat too: the fifth starts on time, whatever it is.
  awk -v play="$play_ms" -v stop="$stop_ms" '
    BEGIN { split("130.81 146.83 164.81 174.61", want, " ") }
    $1 == "silent" { silent = $2; next }
    n < 5 { n++; onset[n] = $1; hz[n] = $2 }
    END {
      if (n < 5) { print "fewer than five notes in the audio"; exit 1 }
      if (onset[1] - play > 100 || onset[1] < play) { printf "first note %.0f ms after the click\n", onset[1] - play; exit 1 }
      for (i = 1; i <= 5; i++) {
        if (i <= 4 && (hz[i] < want[i] * 0.98 || hz[i] > want[i] * 1.02)) {
          printf "note %d at %.1f Hz, want %.1f\n", i, hz[i], want[i]; exit 1 }
        step[i] = onset[i] - onset[i-1]
        if (i > 1 && (step[i] < 485 || step[i] > 515)) {
          printf "note %d starts %.0f ms after the one before, want 500\n", i, step[i]; exit 1 }
      }
      if (silent - stop > 100) { printf "sound went on %.0f ms after the stop\n", silent - stop; exit 1 }
      printf "first note %.0f ms after the click, steps of %.0f %.0f %.0f %.0f ms; silent %.0f ms after the stop\n",
        onset[1] - play, step[2], step[3], step[4], step[5], silent - stop
    }' "$artefacts/notes.txt"
}

# Dropouts (audio underruns of a busy machine) shift and split notes; a run
# with them that fails is heard again, twice at most. A run without dropouts
# gets no second chance.
for attempt in 1 2 3; do
  play_and_listen && break
  [ -s "$artefacts/dropouts.txt" ] || fail "the audio is not what was played"
  [ "$attempt" -lt 3 ] || fail "the audio is not what was played, in three runs with dropouts"
  note "the audio had dropouts: once more"
done

note "5. a typed score survives a restart"
click $score_x $score_y
xdotool key --window "$window" ctrl+a
# xdotool types a newline as Linefeed, which a text area ignores: Return it is.
for line in '# mine' '60,12' '64,6'; do
  [ "$line" = '# mine' ] || xdotool key --window "$window" Return
  xdotool type --window "$window" --delay 20 "$line"
done
sleep 0.3
close_window
cp "$score_file" "$artefacts/Velmora.txt"
printf '# mine\n60,12\n64,6' | cmp - "$score_file" || fail "the score file does not hold the typed score"
cp "$score_file" "$work/saved"
launch
shot 4-restarted
close_window
cmp "$work/saved" "$score_file" || fail "the typed score was not shown again after a restart"

# A run with the sample score, watched for half a beat: the program stays up
# and the pendulum swings.
silent_run() {
  click $play_x $play_y
  sleep 1.0
  shot "$1-a"
  sleep 0.25
  shot "$1-b"
  kill -0 "$app_pid" || fail "the program ended without its audio server"
  pendulum "$1-a"
  pendulum "$1-b"
  [ "$(differing_pixels "$1-a" "$1-b")" -gt 50 ] || fail "the silent run does not swing ($1)"
  click $play_x $play_y
  sleep 0.3
  close_window
}

note "6. without an audio server a run goes on silently"
rm "$score_file" # back to the sample score, long enough to watch
launch
stop_private_pulse # while the program holds its audio stream
silent_run 5-server-gone
rm "$score_file"
launch # and with no server from the start
silent_run 6-no-server

echo "acceptance: all steps passed"
