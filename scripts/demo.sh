#!/usr/bin/env bash
# Packs the demo game (examples/demo/) into build/demo-app and runs it headless
# for about four seconds at 60 frames a second, printing the app's log: the
# start-up chain, the game's frames, a restart, a switch of game and the quit.
# Needs a build (scripts/build.sh). Extra arguments go to nox-client.
set -euo pipefail
cd "$(dirname "$0")/.."
build/tools/nox-pack demo build/demo-app
config='{"GameID":46,"GameName":"fishing","Demo":{"restartAfterFrames":60,"switchAfterFrames":60,"switchTo":{"GameID":7,"GameName":"reef"},"quitAfterFrames":120,"logEvery":30}}'
exec build/app/nox-client --app build/demo-app --data build/demo-data --frames 600 \
  "AppConfig:$(printf '%s' "$config" | base64 -w0)" "$@"
