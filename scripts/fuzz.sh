#!/usr/bin/env bash
# Runs every libFuzzer target of the sanitizer build for SECONDS each
# (default 10): first its kept regression inputs (tests/fuzz/regressions/
# TARGET/, each must run clean), then new inputs grown from its seeds
# (tests/fuzz/corpus/TARGET/ and, where present, the public conformance
# files beside the source tree). A crash, leak, sanitizer report or hang
# fails the run; the input that caused it is kept under
# tests/fuzz/regressions/TARGET/ so it becomes a regression input.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (build dir: $NOX_FUZZ_BUILD or build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
build=${NOX_FUZZ_BUILD:-build-asan}
conformance=$(cd .. && pwd)/shared/testdata/conformance
[ -d "$conformance" ] || conformance=$(cd ../.. && pwd)/shared/testdata/conformance
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/tests/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/tests/fuzz (configure with clang and -DNOX_BUILD_FUZZ=ON)"; exit 1; }

seeds_of() {
  local name=$1
  [ -d "tests/fuzz/corpus/$name" ] && echo "tests/fuzz/corpus/$name"
  case $name in
    fuzz_png) [ -d "$conformance/pngsuite/png" ] && echo "$conformance/pngsuite/png" ;;
    fuzz_json | fuzz_assets) [ -d "$conformance/JSONTestSuite/test_parsing" ] && echo "$conformance/JSONTestSuite/test_parsing" ;;
    fuzz_lzma) [ -d "$conformance/xz" ] && echo "$conformance/xz" ;;
  esac
  return 0
}

# One target: its regression inputs, then fuzzing; "ok"/"FAIL" line in $work/NAME.result.
run_one() {
  local name=$1 fuzzer="$build/tests/fuzz/$1" log="$work/$1.log" regressions="tests/fuzz/regressions/$1"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$fuzzer" -timeout=25 "$regressions"/* >"$log" 2>&1; then
      { echo "FAIL $name: a kept regression input fails again"; tail -n 40 "$log"; } >"$work/$name.result"
      return
    fi
  fi
  mkdir -p "$work/$name"
  local seeds
  mapfile -t seeds < <(seeds_of "$name")
  if "$fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$work/$name-" "$work/$name" "${seeds[@]}" >"$log" 2>&1; then
    echo "ok   $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') runs" >"$work/$name.result"
  else
    {
      echo "FAIL $name"; tail -n 60 "$log"
      mkdir -p "$regressions"
      for found in "$work/$name"-*; do [ -e "$found" ] && cp "$found" "$regressions/" && echo "kept $regressions/$(basename "$found")"; done
    } >"$work/$name.result"
  fi
}

# The targets run side by side: each for the given time, whatever the count.
for name in "${targets[@]}"; do run_one "$name" & done
wait
failed=0
for name in "${targets[@]}"; do
  cat "$work/$name.result"
  grep -q '^ok ' "$work/$name.result" || failed=1
done
exit $failed
