#!/usr/bin/env bash
# Longer fuzzing of the readers of outside input than the few seconds each target
# gets in the test run: level and prefab files, remote configuration, the
# progression list and scenario scripts.
#
#   scripts/fuzz.sh [SECONDS-PER-TARGET [SEED [PRESET]]]     (default 300 s, seed: the time, preset debug)
#
# The debug preset runs under the address and undefined-behaviour sanitizers. A
# fault stops its target, writes the input to build/<preset>/tests/fuzz-<target>-crash.bin
# and prints the seed and run that replay it:
#   build/debug/tests/yoink_fuzz --target prefab --seed SEED --runs RUN+1
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
seed="${2:-$(date +%s)}"
preset="${3:-debug}"
./scripts/install_deps.sh
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j4 --target yoink_fuzz
cd "build/$preset/tests"
status=0
for target in prefab remote progression script; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./yoink_fuzz --target "$target" --seconds "$seconds" --seed "$seed" || status=1
done
exit "$status"
