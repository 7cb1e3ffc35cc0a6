#!/usr/bin/env bash
# Builds the platform tests with AddressSanitizer and UBSan in build-asan/ and
# runs them: the Lua binding's error paths (C++ exceptions inside Lua calls,
# Lua errors inside native callbacks) must neither leak nor skip destructors.
# Then the end-to-end tests run the instrumented nox-client on the packed demo,
# bad input included: a leak or a bad access fails the client's exit status.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOX_SANITIZE=ON -DNOX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)" --target nox_platform_tests nox_e2e_tests
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
NOX_SOURCE_DIR="$PWD" build-asan/tests/nox_platform_tests
NOX_SOURCE_DIR="$PWD" build-asan/tests/nox_e2e_tests
