#!/usr/bin/env bash
# Packs the demo game (examples/demo/) into build/demo-app, with its update
# server folder in build/demo-server, serves that folder on a free loopback port
# and runs the game headless for about four seconds at 60 frames a second,
# printing the app's log: the start-up chain, the update from the local server
# (on later runs: nothing to update), the game's frames, a restart, a switch of
# game and the quit. The server stops when the script ends.
# Needs a build (scripts/build.sh) and python3. Extra arguments go to nox-client.
set -euo pipefail
cd "$(dirname "$0")/.."
build/tools/nox-pack demo --server build/demo-server build/demo-app

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/demo-server >build/demo-server.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  if python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2)' "$port" 2>/dev/null; then
    break
  fi
  sleep 0.1
done

config='{"GameID":46,"GameName":"fishing","UpdateUrl":"http://127.0.0.1:'"$port"'/","UpdateVersion":"1.1","Demo":{"restartAfterFrames":60,"switchAfterFrames":60,"switchTo":{"GameID":7,"GameName":"reef"},"quitAfterFrames":120,"logEvery":30}}'
build/app/nox-client --app build/demo-app --data build/demo-data --frames 600 \
  "AppConfig:$(printf '%s' "$config" | base64 -w0)" "$@"
