#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages. Idempotent:
# does nothing when everything is present.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  liblua5.4-dev lua5.4 lua-socket
  nlohmann-json3-dev liblzma-dev libzip-dev libssl-dev libcurl4-openssl-dev
  libglm-dev libbullet-dev libsqlite3-dev libpng-dev libspng-dev
  nginx-light openssl python3 zip unzip xz-utils curl
  clang-16 libclang-rt-16-dev
  opencc libopencc-data
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
