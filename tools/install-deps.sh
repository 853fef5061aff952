#!/usr/bin/env bash
# Installs the Debian packages Lexifuse needs to build, test and run, when any is missing.
# As root it runs apt-get; otherwise it prints the exact command to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsqlite3-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-noto-cjk libpng-dev libx11-dev
  libqrencode-dev
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  zbar-tools xvfb xauth
  clang clang-format clang-tidy libc++-dev libc++abi-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

command=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
  echo "Lexifuse needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get update && sudo ${command[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
"${command[@]}"
