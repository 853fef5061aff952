#!/usr/bin/env bash
# Lexifuse beside Debian's gnome-2048 on one virtual X display, in alternating runs (medians of
# five rounds): first drawn frame, peak memory, CPU and system calls over 10 s at rest (nothing
# counting, and a cooldown counting on screen for Lexifuse).
#   bench/side_by_side.sh [BUILD_DIR]
# For measuring only, not a dependency of the game: needs gnome-2048, strace and Xvfb
# (apt-get install gnome-2048 strace xvfb). WINDOW_BENCH_PEER and WINDOW_BENCH_PEER_TITLE name
# another program and its window title to compare with.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in strace Xvfb; do
  command -v "$tool" >/dev/null || { echo "side_by_side: $tool is not installed" >&2; exit 1; }
done
exec "$root/bench/window_bench.sh" "${1:-$root/build/test}" --benchmark_filter=SideBySideWithPeer
