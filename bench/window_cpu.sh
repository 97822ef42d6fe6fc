#!/usr/bin/env bash
# CPU the game's window costs, as a share of one core, under a virtual X display
# (Xvfb, software GL): idle on the home screen, idle in a level, and in a level
# while the hand is dragged round in circles. Each figure is the median of
# ROUNDS measurements of SECONDS each.
#   bench/window_cpu.sh [build/release/yoink]        (DISPLAY_NUMBER=47 ROUNDS=3 SECONDS_EACH=8)
set -euo pipefail
game="$(realpath "${1:-build/release/yoink}")"
here="$(cd "$(dirname "$0")/.." && pwd)"
display=":${DISPLAY_NUMBER:-47}"
rounds="${ROUNDS:-3}"
seconds="${SECONDS_EACH:-8}"
work="$(mktemp -d /tmp/yoink-window-cpu-XXXXXX)"
xvfb=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=bench/xvfb_display.sh
. "$(dirname "$0")/xvfb_display.sh"
start_xvfb "$display"

# A player past the first launch (consent answered, level 1 begun): the game opens on the home screen.
cat > "$work/profile.txt" <<'SCRIPT'
profile fresh
pref DailyRewardClaimedKey 1
boot
await 2 active Consent
consent accept
await 3 screen GamePlay
quit
SCRIPT
"$game" --headless --script "$work/profile.txt" --profile "$work/profile" >/dev/null 2>&1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Share of one core the game used over $seconds, in percent.
measure() {
  local t0 t1
  t0=$(ticks "$game_pid")
  sleep "$seconds"
  t1=$(ticks "$game_pid")
  echo $(( (t1 - t0) * 100 / ($(getconf CLK_TCK) * seconds) ))
}
median() { tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
# Takes the hand at $1 $2 and drags it in circles round $3 $4 until killed.
drag_circles() {
  local cx=$3 cy=$4 i=0
  xdotool mousemove "$1" "$2" mousedown 1
  while true; do
    local x y
    x=$(awk -v i=$i -v c="$cx" 'BEGIN {print int(c + 90 * sin(i / 10))}')
    y=$(awk -v i=$i -v c="$cy" 'BEGIN {print int(c + 90 * cos(i / 10))}')
    xdotool mousemove "$x" "$y"
    sleep 0.016
    i=$((i + 1))
  done
}

home=() level=() drag=()
for r in $(seq "$rounds"); do
  cp -r "$work/profile" "$work/run"
  "$game" --profile "$work/run" >/dev/null 2>&1 &
  game_pid=$!
  sleep 4
  home+=("$(measure)")
  # Play: the home screen's big button, in the middle, 62% of the way down.
  window=$(xdotool search --onlyvisible --name '^Yoink$' | head -n 1)
  read -r wx wy ww wh < <(xdotool getwindowgeometry "$window" | \
    awk '/Position:/ {split($2, p, ",")} /Geometry:/ {split($2, g, "x")} END {print p[1], p[2], g[1], g[2]}')
  xdotool mousemove "$((wx + ww / 2))" "$((wy + wh * 62 / 100))" click 1
  sleep 3
  level+=("$(measure)")
  # Level 1's hand waits near the bottom; the circles stay clear of its cake.
  drag_circles "$((wx + ww / 2))" "$((wy + wh * 83 / 100))" "$((wx + ww / 2))" "$((wy + wh * 62 / 100))" &
  dragger=$!
  sleep 1
  drag+=("$(measure)")
  kill "$dragger"; wait "$dragger" 2>/dev/null || true
  xdotool mouseup 1
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
  rm -rf "$work/run"
done

echo "window CPU, % of one core (median of $rounds x ${seconds}s, Xvfb $display, software GL)"
echo "  home screen, idle:   $(echo "${home[*]}" | median)   (${home[*]})"
echo "  in a level, idle:    $(echo "${level[*]}" | median)   (${level[*]})"
echo "  in a level, drag:    $(echo "${drag[*]}" | median)   (${drag[*]})"
