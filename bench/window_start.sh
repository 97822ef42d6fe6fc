#!/usr/bin/env bash
# How soon the game's window appears, over RUNS launches under a virtual X
# display (Xvfb): from the launch to the window being on the display (polled
# from outside with xdotool), and, from the game's log, to the first picture
# in it (the cover, when the game shows one) and to the first frame of the game.
# Prints the medians in milliseconds.
#   bench/window_start.sh [build/release/yoink]          (DISPLAY_NUMBER=47 RUNS=15)
set -euo pipefail
game="$(realpath "${1:-build/release/yoink}")"
display=":${DISPLAY_NUMBER:-47}"
runs="${RUNS:-15}"
work="$(mktemp -d /tmp/yoink-window-start-XXXXXX)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=bench/xvfb_display.sh
. "$(dirname "$0")/xvfb_display.sh"
start_xvfb "$display"

# A returning player's profile: the game opens on the home screen.
printf 'profile fresh\npref DailyRewardClaimedKey 1\nboot\nawait 2 active Consent\nconsent accept\nawait 3 screen GamePlay\nquit\n' > "$work/p.txt"
"$game" --headless --script "$work/p.txt" --profile "$work/profile" >/dev/null 2>&1

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR + 1) / 2)]; else print "-"}'; }
: > "$work/mapped"; : > "$work/cover"; : > "$work/started"
for _ in $(seq "$runs"); do
  : > "$work/profile/yoink.log"
  start=$(now_ms)
  "$game" --profile "$work/profile" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Yoink$' >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the game ended before its window showed"; exit 1; }
  done
  echo $(( $(now_ms) - start )) >> "$work/mapped"
  sleep 1.5
  kill "$pid"; wait "$pid" 2>/dev/null || true
  grep -o 'cover shown in [0-9.]*' "$work/profile/yoink.log" | awk '{print $4}' >> "$work/cover" || true
  grep -o 'started in [0-9.]*' "$work/profile/yoink.log" | awk '{print $3}' >> "$work/started" || true
done
echo "window start, median of $runs launches (ms from launch; Xvfb $display)"
echo "  window on the display:      $(median < "$work/mapped")"
echo "  first picture (the cover):  $(median < "$work/cover")"
echo "  first frame of the game:    $(median < "$work/started")"
