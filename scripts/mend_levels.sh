#!/usr/bin/env bash
# Mends every reachable level (and easier variant) whose hint path no longer
# wins, e.g. after a change to the arm or a trap, or that has become a
# near-duplicate of an earlier level by position: `level_gen mend` tries a hold
# on the old hint path, then fresh solver routes, then nudges of at most 0.3
# units of a nearby trap or post, and keeps a change only when the bot then wins
# and `level_gen check` finds no new fault. Runs in four shards; writes the
# mended files under content/ and ends with the bot's tally of every level.
# Extra arguments go to each `level_gen mend` (e.g. --only Level/lv106 or --dry-run).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build build/release -j4 --target level_gen yoink
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
shards=${MEND_SHARDS:-4}
logs=$(mktemp -d)
pids=()
for ((i = 0; i < shards; i++)); do
  ./build/release/level_gen mend --shard "$i" --shards "$shards" "$@" >"$logs/shard$i.txt" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$logs"/shard*.txt | grep -v ' levels played, ' || true
# The shards' tallies added up.
awk '/ levels played, / { p += $1; l += $4; h += $7; r += $12; n += $17; u += $21 }
     END { printf "%d levels played, %d needed mending: %d mended by a hold, %d by a new route, %d by a nudge, %d not mended\n", p, l, h, r, n, u }' \
  "$logs"/shard*.txt
rm -rf "$logs"
# Shards mend side by side and cannot see each other's new hint paths: one more
# pass in one process parts any two levels they made alike.
./build/release/level_gen mend "$@" | grep -v ': missing, left alone$' || status=1
./build/release/yoink --headless --bot all | tail -n 1 || status=1
exit $status
