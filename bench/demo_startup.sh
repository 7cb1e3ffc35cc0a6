#!/usr/bin/env bash
# The demo's two figures, with the frame rate uncapped:
#  1. process start to the game's first OnLuaUpdate, against the start and
#     quit of the empty package (the plain baseline);
#  2. the steady-state frame time with 1,000 fish (LuaBehaviour objects),
#     against the same game with none.
# Needs a build (scripts/build.sh). Usage: bench/demo_startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
client=build/app/nox-client
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/tools/nox-pack demo "$work/app"

appconfig() { printf 'AppConfig:%s' "$(printf '%s' "$1" | base64 -w0)"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Milliseconds from the client's start to the first line holding $1.
until_line() {
  local needle=$1 start line
  shift
  start=$EPOCHREALTIME
  while IFS= read -r line; do
    if [[ $line == *"$needle"* ]]; then
      awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", (b - a) * 1000 }'
      cat >/dev/null
      return
    fi
  done < <("$client" "$@" 2>&1)
}

# Milliseconds of a whole run of the client.
whole_run() {
  local start=$EPOCHREALTIME
  "$client" "$@" >/dev/null 2>&1
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", (b - a) * 1000 }'
}

first_update=$(for _ in $(seq "$runs"); do
  until_line "game: OnLuaUpdate frame 1 " --app "$work/app" --data "$work/data" --fps 100000 \
    "$(appconfig '{"Demo":{"quitAfterFrames":1}}')"
done | median)
empty=$(for _ in $(seq "$runs"); do
  whole_run --app tests/fixtures/empty-app --data "$work/empty-data" --frames 1 --fps 100000
done | median)

# The game's own measure of 600 frames after its warm-up.
frame_ms() {
  "$client" --app "$work/app" --data "$work/data" --fps 100000 \
    "$(appconfig "{\"Demo\":{\"fish\":$1,\"measureFrames\":600,\"quitAfterFrames\":640,\"logEvery\":100000}}")" 2>&1 |
    sed -n 's/.*game: measured 600 frames with [0-9]* fish: \([0-9.]*\) ms a frame.*/\1/p'
}
with_fish=$(for _ in $(seq "$runs"); do frame_ms 1000; done | median)
without=$(for _ in $(seq "$runs"); do frame_ms 0; done | median)

echo "median of $runs runs"
awk -v d="$first_update" -v e="$empty" 'BEGIN {
  printf "start to first OnLuaUpdate   %8.2f ms   empty package start and quit %8.2f ms   ratio %.2f\n", d, e, d / e }'
awk -v f="$with_fish" -v n="$without" 'BEGIN {
  printf "frame with 1,000 fish        %8.3f ms   frame without fish           %8.3f ms   ratio %.2f   %.2f us a fish\n",
         f, n, f / n, (f - n) * 1000 / 1000 }'
