#!/usr/bin/env bash
# Counts the C heap allocations of every library on the game's main thread, frame by frame, with
# the preloaded counter (bench/probe/malloc_counter.cpp), while a runner script plays.
#
#   bash bench/count_allocations.sh [--window|--headless] [--skip SECONDS] [--trace FILE]
#        [SCRIPT] [-- GAME OPTIONS...]
#
# --window (the default) plays the script in the game's window (under a private Xvfb display when
# there is none; the software renderer unless SDL_RENDER_DRIVER says otherwise); --headless plays
# it in the headless runner. Frames before SECONDS of the script (default 34.2: the busy level's
# first 30 s of play) are not counted. The script defaults to the busy level,
# bench/scripts/busy_donut30.txt. Prints the counter's summary line; with --trace, the stacks of
# the counted allocations are written to FILE and grouped by caller (bench/allocation_stacks.py).
# GAME and COUNTER name other builds of the game and of the counter.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode=window skip=34.2 trace="" script="$root/bench/scripts/busy_donut30.txt"
while [ $# -gt 0 ]; do
    case "$1" in
    --window) mode=window ;;
    --headless) mode=headless ;;
    --skip) skip="$2"; shift ;;
    --trace) trace="$2"; shift ;;
    --) shift; break ;;
    *) script="$1" ;;
    esac
    shift
done
game="${GAME:-$root/build/shortorder}"
counter="${COUNTER:-$root/build/libshortorder_malloc_counter.so}"
for f in "$game" "$counter"; do
    [ -e "$f" ] || { echo "count_allocations: $f is not built (bash tools/setup.sh)" >&2; exit 2; }
done
# The scripts run at the runner's default of 60 frames a second.
skipFrames=$(python3 -c "import sys; print(round(float(sys.argv[1]) * 60))" "$skip")

source "$root/bench/private_display.sh"
PRIVATE_XVFB=""
trap '[ -n "$PRIVATE_XVFB" ] && kill "$PRIVATE_XVFB"' EXIT
args=(--script "$script" --seed 7 --screen 1280x720)
if [ "$mode" = headless ]; then
    args=(--headless "${args[@]}")
elif [ -z "${DISPLAY:-}" ]; then
    start_private_display 140 180
fi

out="$(mktemp)"
env=(SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-software}"
     SHORTORDER_MALLOC_SKIP_FRAMES="$skipFrames" SHORTORDER_MALLOC_COUNT_OUT="$out")
[ -n "$trace" ] && env+=(SHORTORDER_MALLOC_TRACE="$trace")
env "${env[@]}" LD_PRELOAD="$counter" "$game" "${args[@]}" "$@" >/dev/null
cat "$out"
rm -f "$out"
if [ -n "$trace" ]; then
    python3 "$root/bench/allocation_stacks.py" "$trace" --top 20 --depth 8
fi
