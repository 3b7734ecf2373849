#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are present.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  nlohmann-json3-dev libsqlite3-dev libssl-dev libbox2d-dev tzdata
  libgtest-dev libgmock-dev libbenchmark-dev
  libtweeny-dev libsigc++-3.0-dev
  libcurl4-openssl-dev ca-certificates libcpp-httplib-dev libstb-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libfribidi-dev  # the bidi algorithm for mixed right-to-left lines (platform/host)
  fonts-dejavu-core fonts-wqy-microhei
  clang libclang-rt-14-dev  # clang and its libFuzzer runtime: the fuzz targets (fuzz/)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
