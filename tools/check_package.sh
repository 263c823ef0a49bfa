#!/usr/bin/env bash
# Proves the Debian package works: lintian finds no error and no warning in it, its metadata
# validates, its dependencies come from the shared libraries (and the system's fonts), and the
# installed copy, unpacked into a throw-away root (and moved from there), runs a scenario script
# headless on its own installed content and draws its texts. Also checks `cmake --install` with a
# prefix and DESTDIR. Usage: check_package.sh BUILD_DIR (tools/package.sh has made the package).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/install_packages.sh"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
deb="$(ls "$build"/package/shortorder_*.deb)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "package check failed: $*" >&2; exit 1; }

install_packages lintian
# Lintian fails on any error or warning (and when it cannot check the package at all).
rc=0
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || rc=$?
grep -v '^running with root' "$scratch/lintian.log" || true
[ "$rc" -eq 0 ] || fail "lintian reports errors or warnings (exit $rc)"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libstdc++6 libc6 \
    fonts-dejavu-core; do
    [[ "$depends" == *"$lib "* || "$depends" == *"$lib,"* || "$depends" == *"$lib" ]] ||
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
# The licences in Debian's machine-readable form, and no copy of the system's fonts.
head -n 1 "$usr/share/doc/shortorder/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || fail "copyright format"
for licence in MIT CC-BY-4.0 bitstream-vera Zlib FTL; do
    grep -qx "License: $licence" "$usr/share/doc/shortorder/copyright" || fail "no $licence licence text"
done
[ -z "$(find "$usr/share/shortorder" -name '*.ttf')" ] || fail "the package ships fonts of its own"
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
    # Its texts are drawn with the system's DejaVu fonts.
    printf 'wait 3.5\nscreenshot %s\nexpect-no-event "font cannot"\n' "$scratch/frame.png" >"$scratch/draw.txt"
    "$game" --headless --script "$scratch/draw.txt" >"$scratch/draw.log" 2>&1 ||
        { cat "$scratch/draw.log"; fail "the installed game draws without its fonts"; }
    [ -s "$scratch/frame.png" ] || fail "the installed game's screenshot"
    rm -f "$scratch/frame.png"
}
run_installed "$usr/games/shortorder" "$usr/share/shortorder"
mv "$scratch/root" "$scratch/moved"
run_installed "$scratch/moved/usr/games/shortorder" "$scratch/moved/usr/share/shortorder"

# cmake --install honours the prefix and DESTDIR.
DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/shortorder >/dev/null
run_installed "$scratch/dest/opt/shortorder/games/shortorder" "$scratch/dest/opt/shortorder/share/shortorder"
echo "package check: $(basename "$deb") installs and runs"
