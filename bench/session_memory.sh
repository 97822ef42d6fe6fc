#!/usr/bin/env bash
# Memory over a long session: one headless game goes through LEVELS levels in a
# row from level 1 (each level loaded, shown a second, won, its win popup shown,
# Next) and the process's resident memory is read after each win. The wins are
# called (GameController.DoWin) rather than played, so no level's hint decides
# how far the run gets. The level and its popup are drawn (a screenshot each),
# so the renderer's pictures and texts of every level pass through its caches.
# Prints the peak over the first 20 levels against the peak over the rest (the
# aim: at most 5% more), since the caches free and refill as levels change.
#   bench/session_memory.sh [build/release/yoink]          (LEVELS=200)
# Under LeakSanitizer (a build with -fsanitize=address), the same run checks that
# the session leaks nothing:  LEVELS=60 bench/session_memory.sh build/debug/yoink
set -euo pipefail
game="$(realpath "${1:-build/release/yoink}")"
levels="${LEVELS:-200}"
work="$(mktemp -d /tmp/yoink-session-memory-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# A returning player who has rated the game and had today's gift: nothing but
# levels and their win popups.
{
  cat <<'SCRIPT'
profile fresh
pref DailyRewardClaimedKey 1
pref HasRateKey 1
remote BonusLevels 0
remote FlameLevel 0
ads never
boot
await 2 active Consent
consent accept
await 3 screen GamePlay
SCRIPT
  for _ in $(seq "$levels"); do
    cat <<'SCRIPT'
wait 1
screenshot SHOT
call GameController.DoWin
await 5 screen WinPopup
wait 1.2
screenshot SHOT
click /Main/Canvas/WinPopup/Container/Buttons/BtnNext
await 5 screen GamePlay
SCRIPT
  done
} | sed "s|SHOT|$work/frame.png|" > "$work/session.txt"

mkdir -p "$work/profile"
: > "$work/profile/yoink.log"
"$game" --headless --script "$work/session.txt" --profile "$work/profile" >"$work/out" 2>&1 &
pid=$!
# Reads the game's log as it is written: each win is a "LevelComplete" line.
: > "$work/rss"
tail -n +1 -F --pid="$pid" "$work/profile/yoink.log" 2>/dev/null | {
  won=0
  while IFS= read -r line; do
    case "$line" in
      *LevelComplete*)
        won=$((won + 1))
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$rss" ] && echo "$won $rss" >> "$work/rss"
        ;;
    esac
  done
}
status=0
wait "$pid" || status=$?
# The run's own messages (a failed line; under LeakSanitizer, its report).
grep -v "^\[info\]" "$work/out" | head -n 40 || true

awk -v levels="$levels" '
  {rss[$1] = $2; last = $1
   if ($1 <= 20) { if ($2 > early) early = $2 } else if ($2 > late) late = $2}
  END {
    if (last <= 20) {print "only " last " levels won"; exit}
    printf "levels won: %d of %d\n", last, levels
    printf "resident memory (MB): level 1 %.1f, level 20 %.1f, level %d %.1f\n", rss[1] / 1024, rss[20] / 1024, last, rss[last] / 1024
    printf "peak over levels 1-20: %.1f MB, over levels 21-%d: %.1f MB, growth %+.1f%%\n", early / 1024, last, late / 1024,
      (late - early) * 100 / early
  }' "$work/rss"
if [ -n "${SAMPLES:-}" ]; then cp "$work/rss" "$SAMPLES"; fi
exit $status
