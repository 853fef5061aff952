#!/usr/bin/env bash
# Installs the Debian packages Lexifuse needs to build, test and run, when any is missing.
# As root it runs apt-get; otherwise it prints the exact command to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsqlite3-dev
  libsdl2-dev libsdl2-ttf-dev fonts-noto-cjk python3-fonttools libpng-dev libx11-dev
  libqrencode-dev
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  zbar-tools xvfb xauth
  clang clang-format clang-tidy libc++-dev libc++abi-dev
  emscripten node-acorn chromium librsvg2-bin python3-brotli
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# Node.js with npm: Debian's unless the machine already has a Node.js of its own (which brings
# its own npm and conflicts with Debian's npm package).
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

# The browser build's npm packages, pinned by package-lock.json: the SQLite source compiled into
# the module, playwright-core, which drives Debian's chromium in the browser tests, and prettier
# and eslint, which tools/check runs over the JavaScript. Their
# install scripts are not run: nothing is downloaded or built at install time.
install_npm_packages() {
  local root stamp sum
  root="$(cd "$(dirname "$0")/.." && pwd)"
  stamp="$root/node_modules/.lexifuse-lock.sha256"
  sum="$(sha256sum "$root/package-lock.json" | cut -d' ' -f1)"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$sum" ]; then
    (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    echo "$sum" > "$stamp"
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages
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
install_npm_packages
