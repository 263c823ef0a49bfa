#!/usr/bin/env bash
# The balance report: the autoplay bot plays every level of the four restaurants at three
# reaction times (0.5, 1.5 and 3 s), several seeds each, and the results become a table
# (docs/balance.md) and a plotted difficulty curve (docs/balance.png).
#
#   bash tools/balance.sh [--content DIR] [--seeds N] [--out DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
content="$root/content" seeds=8 out="$root/docs"
while [ $# -gt 0 ]; do
    case "$1" in
    --content) content="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: tools/balance.sh [--content DIR] [--seeds N] [--out DIR]" >&2; exit 2 ;;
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
# One player per restaurant, side by side.
pids=()
for r in DONUT STEAK ICECREAM BURGER; do
    "$root/build/shortorder_balance" --content "$content" --restaurants "$r" --seeds "$seeds" \
        --csv "$work/$r.csv" &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
mkdir -p "$out"
{ head -n 1 "$work/DONUT.csv"; for r in DONUT STEAK ICECREAM BURGER; do tail -n +2 "$work/$r.csv"; done; } \
    > "$work/all.csv"
"$py" "$root/tools/balance_report.py" "$work/all.csv" "$out/balance.md" "$out/balance.png"
echo "wrote $out/balance.md and $out/balance.png"
