#!/usr/bin/env bash
# Configures and builds an optimised build with assertions kept, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNOX_ASSERTS=ON "$@" >/dev/null
cmake --build build -j "$(nproc)"
