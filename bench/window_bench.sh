#!/usr/bin/env bash
# Measures the desktop window on a virtual X display of its own: start to first frame, CPU at
# rest over 10 s with a cooldown counting on screen, and peak memory, with each renderer.
#   bench/window_bench.sh [BUILD_DIR]      (default: build/test, as tools/test makes it)
# Needs Xvfb (tools/install-deps.sh installs it). Extra arguments after the build folder go to
# the benchmark program (for example --benchmark_filter=WindowAtRest).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
shift || true

if [ ! -x "$build/bench/window_bench" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target lexifuse window_bench
fi
command -v Xvfb >/dev/null || { echo "window_bench: Xvfb is not installed" >&2; exit 1; }

# Xvfb picks a free display and tells it on a pipe; it is stopped when the script ends.
log="$(mktemp)"
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$log"' EXIT
read -r -t 10 -u "$displayfd" number || { echo "window_bench: Xvfb did not start" >&2; cat "$log" >&2; exit 1; }

export DISPLAY=":$number"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$build/bench/window_bench" "$@"
