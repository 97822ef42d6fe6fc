#!/usr/bin/env bash
# Builds the game (release) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target yoink
exec ./build/release/yoink "$@"
