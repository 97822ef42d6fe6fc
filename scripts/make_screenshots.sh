#!/usr/bin/env bash
# Remakes the store screenshots of the AppStream metainfo with the game's own
# headless capture (1080x1920): packaging/screenshots/{level,home,level-grid}.png.
#   ./scripts/make_screenshots.sh [build/release/yoink]
set -euo pipefail
cd "$(dirname "$0")/.."
game="$(realpath "${1:-build/release/yoink}")"
out="$(pwd)/packaging/screenshots"
work="$(mktemp -d /tmp/yoink-screenshots-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A player part way through: a level (SHOT_LEVEL, 17) just grabbed, the arm still wound round
# its posts, the home screen, and the level grid.
cat > "$work/shots.txt" <<SCRIPT
profile fresh
pref FirstOpenKey 0
pref LastLevelKey LEVEL
pref CurrentLevelKey LEVEL
pref DailyRewardClaimedKey 1
pref HasRateKey 1
ads never
boot
consent accept
await 3 screen Home
wait 2
screenshot $out/home.png
click /Main/Canvas/Home/BottomRow/BtnLevels
await 3 screen ListLevel
await 2 inactive FadeScreen
wait 1
screenshot $out/level-grid.png
click /Main/Canvas/ListLevel/ScrollView/Content/LevelLEVEL/Container/Bg
await 3 screen GamePlay
await 2 inactive FadeScreen
wait 1.5
follow-hint
wait 0.15
screenshot $out/level.png
SCRIPT
level="${SHOT_LEVEL:-17}"
sed -i "s/LEVEL/$level/g" "$work/shots.txt"
"$game" --headless --script "$work/shots.txt" --profile "$work/profile"
ls -l "$out"
