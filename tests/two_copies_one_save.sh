#!/bin/sh
# Two copies of the game on one save folder: the first earns diamonds and keeps running; the
# second switches the music off, which saves. The second must not undo the first's progress: it
# plays on without saving and says so. Once the first has ended, a copy saves as usual.
# Usage: two_copies_one_save.sh GAME
set -u
game="$1"
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
save="$work/save"
mkdir "$save"
printf '{"format":1,"ints":{"Diamonds":100}}' > "$save/settings.json"
fail() { echo "FAIL: $*"; for f in "$work"/*.out; do echo "--- $f"; cat "$f"; done; exit 1; }

# The first copy reads its script from a pipe that stays open: it holds the folder until closed.
mkfifo "$work/first.in"
"$game" --headless --script - --save-dir "$save" < "$work/first.in" > "$work/first.out" 2>&1 &
first=$!
exec 3> "$work/first.in"
printf 'call UIManager.SetDiamonds 500\nget store.Diamonds\n' >&3
# Waits up to half a minute (a loaded machine or a sanitizer build starts slowly) for a line in a file.
wait_for() {
    tries=0
    until grep -q "$1" "$2" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt 600 ] && return 1
        sleep 0.05
    done
}
wait_for '^store.Diamonds = 600$' "$work/first.out" || fail "the first copy did not start"
# Saves are written off the frame: the file follows a moment later.
wait_for '"Diamonds":600' "$save/settings.json" || fail "the first copy did not save"

"$game" --headless --script - --save-dir "$save" > "$work/second.out" 2>&1 <<'SCRIPT'
frame
expect-event "in use by another copy of the game"
expect GlobalInfo.g_Diamonds == 600
call SoundsManager.OnBtnMusicClick 1
expect GlobalInfo.g_MusicOn == false
SCRIPT
[ $? -eq 0 ] || fail "the second copy's script failed"
grep -q '"Diamonds":600' "$save/settings.json" || fail "the second copy undid the first one's progress"
grep -q 'MusicOnOff' "$save/settings.json" && fail "the second copy saved"

exec 3>&-
wait $first || fail "the first copy failed"
"$game" --headless --script - --save-dir "$save" > "$work/third.out" 2>&1 <<'SCRIPT'
frame
expect-no-event "in use by another copy"
call SoundsManager.OnBtnMusicClick 1
SCRIPT
[ $? -eq 0 ] || fail "the third copy's script failed"
grep -q '"MusicOnOff":0' "$save/settings.json" || fail "the third copy did not save"
grep -q '"Diamonds":600' "$save/settings.json" || fail "the progress is gone"
echo "two copies on one save folder: ok"
