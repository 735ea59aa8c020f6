#!/usr/bin/env bash
# The external port through a JACK server on its dummy driver: the words reach
# jack_midi_dump unchanged and in order; a missing port is reported with the
# ports that exist, and that output stays silent.
# Usage: port-jack.sh PATH/TO/midi_send
set -euo pipefail
send=$1
work=$(mktemp -d)
export JACK_DEFAULT_SERVER=velmora-test-$$ JACK_NO_AUDIO_RESERVATION=1
jack_pid= dump_pid=
cleanup() {
  for pid in $dump_pid $jack_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

wait_for_port() {
  for _ in $(seq 100); do
    jack_lsp 2>/dev/null | grep -qx "$1" && return 0
    sleep 0.1
  done
  echo "no JACK port $1" >&2
  cat "$work/jackd.log" >&2
  return 1
}

# The bytes of each message jack_midi_dump printed, one message a line.
dumped() {
  awk '{ out = ""; for (i = 2; i <= NF && $i ~ /^[0-9a-f][0-9a-f]$/; i++) out = out (out ? " " : "") $i; print out }' "$work/dump.txt"
}

jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack_pid=$!
wait_for_port system:playback_1
stdbuf -oL jack_midi_dump >"$work/dump.txt" 2>&1 &
dump_pid=$!
wait_for_port midi-monitor:input

# A pitch above 127 (0x007F8090) is not a MIDI message and is dropped.
VELMORA_MIDI_OUT=jack:midi-monitor "$send" \
  0x000042C0 0x007F3090 0x00003090 0x007F8090 0x00643C90 0x00002080 0x00401FE0 0x000040D0 0x000000F8
{
  printf '%s\n' "c0 42" "90 30 7f" "90 30 00" "90 3c 64" "80 20 00" "e0 1f 40" "d0 40" "f8"
  for channel in 0 1 2 3 4 5 6 7 8 9 a b c d e f; do
    printf '%s\n' "b$channel 78 00" "b$channel 7b 00"
  done
} >"$work/expected.txt"
for _ in $(seq 50); do
  [ "$(wc -l <"$work/dump.txt")" -ge "$(wc -l <"$work/expected.txt")" ] && break
  sleep 0.1
done
if ! diff <(dumped) "$work/expected.txt"; then
  echo "FAIL: the words did not arrive unchanged and in order" >&2
  exit 1
fi

before=$(wc -l <"$work/dump.txt")
VELMORA_MIDI_OUT=jack:velmora-no-such-port "$send" 0x007F3090 2>"$work/stderr.txt"
sleep 0.3
for wanted in 'no JACK output port whose name contains "velmora-no-such-port"' 'midi-monitor:input'; do
  if ! grep -qF "$wanted" "$work/stderr.txt"; then
    echo "FAIL: standard error lacks: $wanted" >&2
    cat "$work/stderr.txt" >&2
    exit 1
  fi
done
if [ "$(wc -l <"$work/dump.txt")" -ne "$before" ]; then
  echo "FAIL: an output onto a missing port sent something" >&2
  exit 1
fi
echo "PASS"
