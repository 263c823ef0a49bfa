#!/usr/bin/env bash
# Runs every fuzz target of a clang checks build (cmake -DSHORTORDER_CLANG_CHECKS=ON) at once, each
# for SECONDS, seeded from the game's real files, and prints each one's executions. Exit 0 only
# when no target found a crash, a hang, a leak or a sanitizer report.
#
#   tools/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
runs="$build/fuzz-runs"
mkdir -p "$runs"

declare -A seeds=(
    [content_fuzz]="$root/content/scene"
    [script_fuzz]="$root/tests/scripts"
    [store_fuzz]="$root/fuzz/seeds/store"
    [synth_fuzz]="$root/content/audio"
)
# The scene files are large: the content target works on their first 4 KB, and quickly.
declare -A options=([content_fuzz]="-max_len=4096" [script_fuzz]="" [store_fuzz]="" [synth_fuzz]="")
targets=(content_fuzz script_fuzz store_fuzz synth_fuzz)
for t in "${targets[@]}"; do
    mkdir -p "$runs/$t-corpus"
    (
        cd "$runs" # crash and timeout files land here
        rc=0
        # shellcheck disable=SC2086
        "$build/$t" ${options[$t]} -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            "$runs/$t-corpus" "${seeds[$t]}" >"$runs/$t.log" 2>&1 || rc=$?
        echo "$rc" >"$runs/$t.rc"
    ) &
done
wait

status=0
for t in "${targets[@]}"; do
    rc="$(cat "$runs/$t.rc")"
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$runs/$t.log" | grep -o '[0-9]*$' || echo '?')"
    if [ "$rc" = 0 ]; then
        echo "$t: $execs executions in ${seconds} s, no crash, hang, leak or sanitizer report"
    else
        echo "$t: FAILED (exit $rc) after $execs executions; see $runs/$t.log"
        grep -m5 -E 'ERROR|SUMMARY|runtime error|Test unit written' "$runs/$t.log" || true
        status=1
    fi
done
exit $status
