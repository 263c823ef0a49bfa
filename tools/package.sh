#!/usr/bin/env bash
# Builds the game (installing what is missing) and makes its Debian package in build/package/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bash "$root/tools/setup.sh" "$build"
rm -f "$build"/package/shortorder_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/package/shortorder_*.deb
