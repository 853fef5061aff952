#!/usr/bin/env bash
# Lexifuse beside Debian's gnome-2048 and an empty SDL window (bench/empty_window.cpp, the floor
# a window start can reach) on one virtual X display, in alternating runs, printed as one table
# of medians over the rounds: first drawn frame (and its ratio to the empty window's), peak
# memory, CPU, wake-ups and system calls over 10 s at rest, and for Lexifuse the same with a
# cooldown counting on screen and in the 10 s after a tap (the looping animations running);
# then the first drawn frame alone over 31 alternating starts of each, a steadier ratio.
#   bench/side_by_side.sh [BUILD_DIR]
# For measuring only, not a dependency of the game: needs gnome-2048, strace and Xvfb
# (apt-get install gnome-2048 strace xvfb). WINDOW_BENCH_PEER and WINDOW_BENCH_PEER_TITLE name
# another program and its window title to compare with; WINDOW_BENCH_BEFORE names an earlier
# lexifuse binary (with its fonts/ folder beside it) for a column of its own, to show a change
# before and after in one run; SIDE_BY_SIDE_ROUNDS sets the rounds (default 5, about 4 minutes
# each with an earlier build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in strace Xvfb; do
  command -v "$tool" >/dev/null || { echo "side_by_side: $tool is not installed" >&2; exit 1; }
done
exec "$root/bench/window_bench.sh" "${1:-$root/build/test}" --benchmark_filter="SideBySideWithPeer|FirstFrameSideBySide"
