#!/usr/bin/env bash
# The benchmarks in one command: builds the game (RelWithDebInfo) and runs bench/'s Google
# Benchmark suite: the frame logic of a busy level (warm and cold caches), its heap allocations
# per frame, its drawing at 1280x720 with the software renderer, the object-count scaling, and, in a
# window under Xvfb, the start-up phases side by side with a peer game, the peak memory of a tour
# of every screen and the busy level's frame costs in the window. Extra arguments go to the suite
# (e.g. --benchmark_filter=BusyLevel).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/install_packages.sh"

# The window figures need an X server without a screen, and the peer game to compare with.
packages=(xvfb burgerspace)
install_packages "${packages[@]}"

bash "$root/tools/setup.sh" "$root/build"

source "$root/bench/private_display.sh"
PRIVATE_XVFB=""
[ -n "${DISPLAY:-}" ] || start_private_display 90 130
trap '[ -n "$PRIVATE_XVFB" ] && kill "$PRIVATE_XVFB"' EXIT

cd "$root"
"$root/build/shortorder_bench" "$@"
