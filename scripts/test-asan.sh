#!/usr/bin/env bash
# Builds the whole tree with clang 16 (clang 14 lacks std::source_location)
# under AddressSanitizer and UBSan in build-asan/ and runs every test program
# there: a leak, a bad access or undefined behaviour fails the test (the
# end-to-end tests run the instrumented nox-client, so its exit status
# carries the report). The same instrumented objects make the libFuzzer
# targets, each run briefly afterwards by scripts/fuzz.sh (NOX_FUZZ_SECONDS
# each, default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1 with line tables only: reports keep file and line, the build stays quick.
cmake -S . -B build-asan -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DNOX_SANITIZE=ON -DNOX_BUILD_FUZZ=ON -DNOX_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan -j "${NOX_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"
NOX_SOURCE_DIR="$PWD" ctest --test-dir build-asan --output-on-failure -j "${NOX_JOBS:-$(nproc)}" --timeout 900
NOX_FUZZ_BUILD=build-asan scripts/fuzz.sh "${NOX_FUZZ_SECONDS:-10}"
