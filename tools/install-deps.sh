#!/usr/bin/env bash
# Installs the Debian packages Lexifuse needs, when any is missing, by group:
#   tools/install-deps.sh desktop     building and playing the desktop game (tools/play)
#   tools/install-deps.sh web         the browser version: emscripten, Node.js and the npm
#                                     packages, the icon converter and chromium to open it in
#                                     (tools/play --web)
#   tools/install-deps.sh test        the tests, benchmarks, fuzzing and checks (tools/test, which
#                                     asks for web too when it runs the browser tests), and the
#                                     other two engines the browser tests run in: WebKitGTK
#                                     (WebKitWebDriver, with its MiniBrowser, and the library for
#                                     Python) under Xvfb, and Firefox ESR
#   tools/install-deps.sh             all three (tools/check, CI)
# As root it runs apt-get; otherwise it prints the exact command to run.
set -euo pipefail

desktop_packages=(
  build-essential cmake pkg-config
  libsqlite3-dev libsdl2-dev libsdl2-ttf-dev fonts-noto-cjk python3-fonttools libpng-dev
  libqrencode-dev
)
web_packages=(cmake emscripten node-acorn librsvg2-bin chromium python3-fonttools python3-brotli)
test_packages=(
  git libgtest-dev libgmock-dev libbenchmark-dev googletest libx11-dev
  zbar-tools xvfb xauth python3
  clang clang-format clang-tidy libc++-dev libc++abi-dev
  webkit2gtk-driver gir1.2-webkit2-4.1 python3-gi firefox-esr
)

groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
  groups=(desktop web test)
fi
packages=()
web=false
for group in "${groups[@]}"; do
  case "$group" in
    desktop) packages+=("${desktop_packages[@]}") ;;
    web) packages+=("${web_packages[@]}"); web=true ;;
    # The tests build the desktop game.
    test) packages+=("${desktop_packages[@]}" "${test_packages[@]}") ;;
    *)
      echo "tools/install-deps.sh: unknown group '$group' (desktop, web, test)" >&2
      exit 2
      ;;
  esac
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# Node.js with npm: Debian's unless the machine already has a Node.js of its own (which brings
# its own npm and conflicts with Debian's npm package).
if $web && ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

# The browser build's npm packages, pinned by package-lock.json: acorn, which the page's minifier
# reads the scripts with (web/join_page.mjs), playwright-core, which drives Debian's chromium in the browser tests,
# selenium-webdriver and puppeteer-core, which drive Debian's WebKitWebDriver and firefox-esr
# (tests/web/engines), and prettier and eslint, which tools/check runs over the JavaScript. Their
# install scripts are not run: nothing is downloaded or built at install time (no browser).
install_npm_packages() {
  $web || return 0
  local root stamp sum
  root="$(cd "$(dirname "$0")/.." && pwd)"
  stamp="$root/node_modules/.lexifuse-lock.sha256"
  sum="$(sha256sum "$root/package-lock.json" | cut -d' ' -f1)"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$sum" ]; then
    # A node_modules that links to a folder shared by several checkouts is not this checkout's
    # to replace: npm ci would empty the shared folder for every checkout that uses it.
    if [ -L "$root/node_modules" ]; then
      echo "tools/install-deps.sh: node_modules links to $(readlink "$root/node_modules"), which" \
        "was installed for another package-lock.json; install this one's packages there" >&2
      return 0
    fi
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
