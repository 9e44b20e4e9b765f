#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, when any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config clang-format
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libbullet-dev librecast-dev libsqlite3-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libstb-dev libglm-dev libpugixml-dev uuid-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core sqlite3 libgl1-mesa-dri libgl-dev python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "==> installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q || { echo "apt-get update failed" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q "${missing[@]}" ||
    { echo "apt-get install failed for: ${missing[*]}" >&2; exit 1; }
else
  echo "==> all build packages present"
fi
