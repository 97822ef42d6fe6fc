#!/usr/bin/env bash
# Builds the game and its tests with a CMake preset (release by default, or
# "debug" for the address and undefined-behaviour sanitizer build) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
./scripts/install_deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
