#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (only what is missing) and configures and
# builds the game in build/ (or in the folder given as $1 with extra CMake options after it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/install_packages.sh"

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
          libsdl2-mixer-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          dpkg-dev file desktop-file-utils appstream groff-base clang-14 libclang-rt-14-dev
          gettext)
install_packages "${packages[@]}"

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
elif [ $# -gt 0 ]; then
    cmake -S "$root" -B "$build" "$@" >/dev/null # options given again take effect in an existing build
fi
cmake --build "$build"
