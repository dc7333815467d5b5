#!/usr/bin/env bash
# A real mouse swipe into the game's window under a virtual X server moves the hand one shelf.
#   mouse_swipe.sh <plinkora> <work dir>
# Run inside xvfb-run. The game starts with a scripted press of "start"; xdotool then drags the
# mouse upwards by 120 pixels in the window, and the event log must show the hand moving up.
set -euo pipefail
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
printf '1 button start\n' >"$work/start.script"
"$game" --script "$work/start.script" --seconds 12 --seed 3 --data-dir "$work/data" \
  --events "$work/events.jsonl" --log-level warn &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

# Wait for the window, then for steering (1 s after the start).
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --sync --onlyvisible --name plinkora 2>/dev/null | head -n 1 || true)
  [[ -n "$win" ]] && break
  sleep 0.1
done
[[ -n "$win" ]] || { echo "no game window appeared"; exit 1; }
for _ in $(seq 1 150); do
  grep -q '"event":"start"' "$work/events.jsonl" 2>/dev/null && break
  sleep 0.1
done
grep -q '"event":"start"' "$work/events.jsonl" || { echo "the level never started"; exit 1; }
sleep 2.5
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
sleep 1

after=$(grep -c '"event":"shelf"' "$work/events.jsonl" || true)
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
trap - EXIT
if (( after != before + 1 )); then
  echo "expected one shelf move from the swipe, saw $((after - before))"
  cat "$work/events.jsonl" | grep -v '"save"' | tail -n 20
  exit 1
fi
grep '"event":"shelf"' "$work/events.jsonl" | tail -n 1 | grep -q '"index":2' || {
  echo "the hand did not move up"; exit 1; }
echo "one swipe, one shelf up"
