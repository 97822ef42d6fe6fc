#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root (dpkg -x, nothing installed)
# and plays the unpacked game from outside the source tree: its version, the bot
# on the first levels, and a player's first win. The game must find the content
# the package carries, not the source tree's.
#   scripts/check_package.sh build/release/package/yoink_0.1.0_amd64.deb
set -euo pipefail
deb="$(realpath "$1")"
scenario="$(realpath "$(dirname "$0")/../tests/scenarios/player_first_win.txt")"
root="$(mktemp -d /tmp/yoink-package-XXXXXX)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root/fs"
game="$root/fs/usr/games/yoink"
cp "$scenario" "$root/first_win.txt"
cd "$root"

unset YOINK_CONTENT
"$game" --version
"$game" --headless --bot 1-5
"$game" --headless --script "$root/first_win.txt" --profile "$root/profile" 2>/dev/null
log="$root/profile/yoink.log"
if ! grep -q "content folder: $root/fs/usr/share/yoink\$" "$log"; then
  echo "check_package: the unpacked game did not play on its own content:"
  grep "content folder" "$log" || echo "(no content folder in $log)"
  exit 1
fi
echo "the unpacked package plays: version, bot 1-5 and a first win"
