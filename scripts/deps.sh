#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, when any is missing.
#   deps.sh          everything: the game, its tests and benchmarks
#   deps.sh --game   only what the game itself builds with (no GoogleTest, no Google Benchmark)
#   deps.sh --asan   everything, and the sanitizer runtimes (GCC's libasan and libubsan)
set -euo pipefail
packages=(build-essential cmake pkg-config clang-format
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libbullet-dev librecast-dev libsqlite3-dev
  libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libglm-dev libpugixml-dev uuid-dev libcli11-dev
  fonts-dejavu-core sqlite3 libgl1-mesa-dri libgl-dev python3)
case "${1:-}" in
  --game) ;;
  --asan) packages+=(libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libasan8 libubsan1) ;;
  "") packages+=(libgtest-dev libgmock-dev libbenchmark-dev libssl-dev) ;;
  *) echo "deps.sh: unknown option $1 (--game or --asan)" >&2; exit 2 ;;
esac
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
