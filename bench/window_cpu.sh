#!/usr/bin/env bash
# What a window costs the processor: runs the game in a window on a private Xvfb and reads the
# processor time of the game and of the X server (user + system, from /proc) over a stretch of it.
#
#   bash bench/window_cpu.sh SCRIPT FROM SECONDS [GAME ARGUMENTS...]
#
# SCRIPT is played in the window (it must last at least FROM + SECONDS); the stretch begins FROM
# seconds after the start. Prints each process's share of one core over the stretch. The game is
# build/shortorder unless SHORTORDER names another binary (an A/B of two builds).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
script="$1" from="$2" seconds="$3"
shift 3
game="${SHORTORDER:-$root/build/shortorder}"

source "$root/bench/private_display.sh"
start_private_display 140 200
display="$DISPLAY" xserver="$PRIVATE_XVFB"
game_pid=""
trap 'kill $xserver 2>/dev/null; [ -n "$game_pid" ] && kill $game_pid 2>/dev/null; true' EXIT

# Clock ticks of user and system time of a process so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" --script "$script" --content "$root/content" \
    --seed 7 --screen 1280x720 "$@" >/dev/null 2>&1 &
game_pid=$!
sleep "$from"
g0=$(ticks $game_pid) x0=$(ticks $xserver) t0=$(date +%s.%N)
sleep "$seconds"
g1=$(ticks $game_pid) x1=$(ticks $xserver) t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
    s = t1 - t0
    printf "game %.2f %% of a core, X server %.2f %% of a core, over %.1f s\n", 100 * g / hz / s, 100 * x / hz / s, s
}'
