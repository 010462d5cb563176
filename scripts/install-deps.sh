#!/usr/bin/env bash
# Installs the Debian 12 packages Tovu needs that are not installed yet.
set -euo pipefail

packages=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  qt6-pdf-dev qt6-datavisualization-dev qt6-declarative-dev
  libxkbcommon-dev libgl-dev libgl1-mesa-dri
  fonts-liberation2
  libbenchmark-dev libsqlite3-dev sqlite3 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
