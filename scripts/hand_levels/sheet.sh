#!/bin/sh
# Start (and with "drag", mid-drag) pictures of levels as one contact sheet.
#   scripts/hand_levels/sheet.sh 41-50 /tmp/sheet.png [start|drag|win]
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=$(mktemp -d)
KIND=${3:-start}
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$ROOT/build/release/level_gen" shots --levels "$1" --out "$OUT" >"$OUT/log.txt" 2>&1 || true
cat "$OUT/log.txt" | grep -v "^$" | tail -n 30
FILES=$(ls "$OUT"/lv*-"$KIND".png | sort -V)
montage $FILES -tile ${TILE:-10}x -geometry ${GEOM:-216x384}+4+4 -label '%t' -pointsize 18 "$2"
rm -rf "$OUT"
