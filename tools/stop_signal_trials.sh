#!/usr/bin/env bash
# Sends the signals that ask the game to end to headless runs in the middle of a burst of saves,
# at random moments, and checks each run: it stopped, it ended by the signal it was sent, and the
# stored diamonds are those of the last save it asked for (the line it stopped at says which; none
# stored when it stopped before the first). A signal that comes before the game has started ends
# it as any program (counted apart).
# Prints a summary; exit 0 only when every trial passed.
#
#   tools/stop_signal_trials.sh GAME TRIALS [MAX_MS]
set -euo pipefail
set -m # background runs keep SIGINT and SIGQUIT, as a terminal's jobs do
game="$1"
trials="$2"
max_ms="${3:-150}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
saves=20000
{
    for _ in $(seq "$saves"); do echo "call UIManager.SetDiamonds 1"; done
    for _ in $(seq 100); do echo "wait 100000"; done
} >"$work/script.txt"
signals=(TERM HUP INT QUIT)
failed=0
early=0
for trial in $(seq "$trials"); do
    signal="${signals[RANDOM % 4]}"
    delay_ms=$((RANDOM % max_ms))
    rm -rf "$work/save"
    "$game" --headless --script "$work/script.txt" --save-dir "$work/save" >"$work/out" 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' "$delay_ms")"
    kill -"$signal" "$pid"
    status=0
    { wait "$pid"; } 2>/dev/null || status=$?
    expected_status=$((128 + $(kill -l "$signal")))
    line="$(sed -n 's/^error \([0-9]*\): stopped by SIG[A-Z]*$/\1/p' "$work/out")"
    stored=""
    if [ -f "$work/save/settings.json" ]; then
        stored="$(tr -d ' \n' <"$work/save/settings.json" | sed -n 's/.*"Diamonds":\([0-9]*\).*/\1/p')"
    fi
    if [ "$status" = "$expected_status" ] && [ ! -s "$work/out" ] && [ -z "$stored" ]; then
        early=$((early + 1)) # before the game had started: nothing asked, nothing stored
        continue
    fi
    made=$(( ${line:-0} - 1 < saves ? ${line:-0} - 1 : saves ))
    if [ "$status" != "$expected_status" ] || [ -z "$line" ] || [ "${stored:-0}" != "$made" ]; then
        failed=$((failed + 1))
        echo "trial $trial: SIG$signal after $delay_ms ms: exit $status, stopped at line ${line:-none}," \
            "stored ${stored:-none}, expected $made"
    fi
done
echo "$trials trials, $failed failed ($early signalled before the game had started)"
[ "$failed" -eq 0 ]
