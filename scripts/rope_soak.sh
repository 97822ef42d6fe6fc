#!/usr/bin/env bash
# A long run of the arm's random-drag tests: many more seeded drags than the
# short slice the test suite plays. Usage: scripts/rope_soak.sh [PATHS]
#   PATHS  drags per small scene for the real hand, and a twentieth of that per
#          shipped level (default 2000); the bare arm plays 25 times as many.
# A failure prints its seed; replay one with YOINK_ROPE_SEED=<seed> (bare arm)
# or YOINK_ARM_SEED=<seed> (real hand) and the same test filter.
set -euo pipefail
cd "$(dirname "$0")/.."
paths="${1:-2000}"
cmake --preset release >/dev/null
cmake --build build/release -j4 --target yoink_tests
YOINK_ROPE_PATHS=$((paths * 25)) ./build/release/tests/yoink_tests --gtest_filter='RopeProperty.*'
YOINK_ARM_PATHS="$paths" ./build/release/tests/yoink_tests --gtest_filter='ArmProperty.*:ArmHooking.*'
