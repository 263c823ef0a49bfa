#!/usr/bin/env bash
# Proves the Debian package works: its metadata validates, its dependencies come from the shared
# libraries, and the installed copy, unpacked into a throw-away root (and moved from there), runs
# a scenario script headless on its own installed content. Also checks `cmake --install` with a
# prefix and DESTDIR. Usage: check_package.sh BUILD_DIR (tools/package.sh has made the package).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
deb="$(ls "$build"/package/shortorder_*.deb)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "package check failed: $*" >&2; exit 1; }

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libstdc++6 libc6; do
    [[ "$depends" == *"$lib "* || "$depends" == *"$lib," || "$depends" == *"$lib" ]] ||
        fail "the package does not depend on $lib (Depends: $depends)"
done

dpkg -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
desktop-file-validate "$usr/share/applications/shortorder.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >/dev/null || fail "metainfo"
for size in 16 24 32 48 64 128 256 512; do
    [ -s "$usr/share/icons/hicolor/${size}x${size}/apps/shortorder.png" ] || fail "no ${size}x${size} icon"
done
# The about-and-privacy page the game's links open, installed with its content.
grep -q 'id="privacy"' "$usr/share/shortorder/about.html" 2>/dev/null || fail "no about-and-privacy page"
zcat "$usr/share/man/man6/shortorder.6.gz" | groff -man -Tutf8 -ww -z 2>"$scratch/man.log" || true
[ ! -s "$scratch/man.log" ] || fail "man page: $(cat "$scratch/man.log")"

# The installed game, then the same tree moved elsewhere: each finds its own installed content.
run_installed() {
    local game="$1" data="$2"
    "$game" --version | grep -q '^shortorder (Short Order) ' || fail "$game --version"
    "$game" --help | grep -qF "(default: $data)" || fail "$game does not take its content from $data"
    local rc=0
    "$game" --no-such-option 2>/dev/null || rc=$?
    [ "$rc" -eq 2 ] || fail "an unknown option exits $rc, not 2"
    "$game" --headless --seed 7 --script "$root/tests/scripts/donut_level_served.txt" \
        >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; fail "the installed game's scenario run"; }
    tail -n 1 "$scratch/run.log" | grep -q ' 0 failed$' || fail "the installed game's scenario run"
}
run_installed "$usr/bin/shortorder" "$usr/share/shortorder"
mv "$scratch/root" "$scratch/moved"
run_installed "$scratch/moved/usr/bin/shortorder" "$scratch/moved/usr/share/shortorder"

# cmake --install honours the prefix and DESTDIR.
DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/shortorder >/dev/null
run_installed "$scratch/dest/opt/shortorder/bin/shortorder" "$scratch/dest/opt/shortorder/share/shortorder"
echo "package check: $(basename "$deb") installs and runs"
