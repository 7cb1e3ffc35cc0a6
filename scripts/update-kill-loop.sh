#!/usr/bin/env bash
# The interrupted-update test at length: every file-system step of the demo's
# update once, then RUNS random moments (default 200) from SEED (default the
# time), each stopped with SIGKILL and started again. CI runs the same test
# with a fixed handful of random moments.
#   scripts/update-kill-loop.sh [RUNS] [SEED]    (needs a configured build/)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200}"
seed="${2:-$(date +%s)}"
cmake --build build -j4 --target nox_e2e_tests nox-client nox-pack nox_kill_shim
echo "random moments: $runs, seed: $seed"
NOX_KILL_RANDOM_RUNS="$runs" NOX_KILL_SEED="$seed" \
  build/tests/nox_e2e_tests --gtest_filter='DemoInterruptedUpdateTest.*'
