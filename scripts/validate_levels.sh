#!/usr/bin/env bash
# Checks every level the game can reach by every rule of the level validator
# (tools/level_gen, docs/levels.md): loads, hint wins, straight drags at once and
# after a wait, single-post routes, hint loops, layout, near-duplicates and the
# variety of the generated levels. Builds level_gen first. Extra arguments go to
# `level_gen validate` (e.g. --every 4 for the quick slice the content test runs).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build build/release -j4 --target level_gen
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
./build/release/level_gen validate --quiet "$@"
