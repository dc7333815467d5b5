#!/usr/bin/env bash
# A real mouse swipe into the game's window under a virtual X server moves the hand one shelf.
#   mouse_swipe.sh <plinkora> <work dir>
# Run inside xvfb-run. The game starts with a scripted press of "start" and a scripted swipe down
# once steering is on (so the log shows the hand at the lowest shelf, whatever the machine's speed);
# xdotool then drags the mouse upwards by 120 pixels in the window, and the event log must show the
# hand moving up one shelf.
set -euo pipefail
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
printf '1 button start\n2.5 swipe down\n' >"$work/start.script"
"$game" --script "$work/start.script" --seconds 60 --seed 3 --data-dir "$work/data" \
  --events "$work/events.jsonl" --log-level warn &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

# Wait for the window, then for the scripted swipe down (steering is on by then).
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --sync --onlyvisible --name plinkora 2>/dev/null | head -n 1 || true)
  [[ -n "$win" ]] && break
  sleep 0.1
done
[[ -n "$win" ]] || { echo "no game window appeared"; exit 1; }
marker='"event":"shelf","index":0'
for _ in $(seq 1 300); do
  grep -q "$marker" "$work/events.jsonl" 2>/dev/null && break
  sleep 0.1
done
grep -q "$marker" "$work/events.jsonl" || { echo "the scripted swipe never moved the hand"; exit 1; }
sleep 0.3
before=$(grep -c '"event":"shelf"' "$work/events.jsonl" || true)

# A swipe up in the middle of the window: press, drag 120 px up in steps, release.
eval "$(xdotool getwindowgeometry --shell "$win")"
x=$((WIDTH / 2)); y=$((HEIGHT / 2))
xdotool mousemove --window "$win" "$x" "$y"
xdotool mousedown 1
for dy in 30 60 90 120; do
  sleep 0.05
  xdotool mousemove --window "$win" "$x" $((y - dy))
done
sleep 0.05
xdotool mouseup 1
# Give the game a moment of its own time (it may run slower than real time on a loaded machine).
for _ in $(seq 1 50); do
  (( $(grep -c '"event":"shelf"' "$work/events.jsonl" || true) > before )) && break
  sleep 0.1
done
sleep 0.5

after=$(grep -c '"event":"shelf"' "$work/events.jsonl" || true)
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
trap - EXIT
if (( after != before + 1 )); then
  echo "expected one shelf move from the swipe, saw $((after - before))"
  cat "$work/events.jsonl" | grep -v '"save"' | tail -n 20
  exit 1
fi
grep '"event":"shelf"' "$work/events.jsonl" | tail -n 1 | grep -q '"index":1' || {
  echo "the hand did not move up"; exit 1; }
echo "one swipe, one shelf up"
