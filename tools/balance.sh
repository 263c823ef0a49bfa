#!/usr/bin/env bash
# The balance report: the autoplay bot plays every level of the four restaurants at three
# reaction times (0.5, 1.5 and 3 s), in each of its play styles, several seeds each, and the
# results become a table (docs/balance.md) and plotted difficulty curves (docs/balance.png).
# The slow player (3 s, the bot's own style) also plays levels 1-15 in assist mode, for the
# report's assist section.
#
#   bash tools/balance.sh [--content DIR] [--seeds N] [--styles "bot busy"] [--out DIR]
#
# The runs are independent (each starts the game afresh), so they are spread over every core.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
content="$root/content" seeds=8 out="$root/docs" styles="bot impatient busy clumsy"
while [ $# -gt 0 ]; do
    case "$1" in
    --content) content="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --styles) styles="$2"; shift 2 ;;
    *) echo "usage: tools/balance.sh [--content DIR] [--seeds N] [--styles LIST] [--out DIR]" >&2; exit 2 ;;
    esac
done

# The plot is drawn with matplotlib from Debian's packages (by Debian's own python).
py=/usr/bin/python3
[ -x "$py" ] || py=python3
if ! "$py" -c "import matplotlib" 2>/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq python3-matplotlib
fi
bash "$root/tools/setup.sh" "$root/build" >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One player per style, restaurant, level and reaction time, as many side by side as the machine
# has cores (BALANCE_JOBS to share it); the longest levels (the last ones) start first so that
# short ones fill the gaps at the end.
reactions="0.5 1.5 3"
jobs="${BALANCE_JOBS:-$(nproc 2>/dev/null || echo 4)}"
first="${styles%% *}"
{
    for level in $(seq 30 -1 1); do
        for r in DONUT STEAK ICECREAM BURGER; do
            for t in $reactions; do
                for s in $styles; do echo "$r $level $t $s plain"; done
            done
        done
    done
    for level in $(seq 15 -1 1); do
        for r in DONUT STEAK ICECREAM BURGER; do echo "$r $level 3 $first assist"; done
    done
} | xargs -P "$jobs" -n 5 sh -c \
    'mode=""; [ "$8" = assist ] && mode=--assist
     "$0" --content "$1" --seeds "$2" --restaurants "$4" --levels "$5" --reactions "$6" --styles "$7" $mode --csv "$3/$8-$7-$4-$5-$6.csv"' \
    "$root/build/shortorder_balance" "$content" "$seeds" "$work"
mkdir -p "$out"
{
    head -n 1 "$work/plain-$first-DONUT-1-0.5.csv"
    for s in $styles; do
        for r in DONUT STEAK ICECREAM BURGER; do
            for level in $(seq 1 30); do
                for t in $reactions; do tail -n +2 "$work/plain-$s-$r-$level-$t.csv"; done
            done
        done
    done
    for r in DONUT STEAK ICECREAM BURGER; do
        for level in $(seq 1 15); do tail -n +2 "$work/assist-$first-$r-$level-3.csv"; done
    done
} > "$work/all.csv"
"$py" "$root/tools/balance_report.py" "$work/all.csv" "$out/balance.md" "$out/balance.png"
echo "wrote $out/balance.md and $out/balance.png"
