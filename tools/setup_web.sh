#!/usr/bin/env bash
# Installs the browser toolchain (Debian's emscripten) and builds the SDL2 family and freetype for
# WebAssembly from Debian's own source packages, as static libraries, into a prefix kept outside
# the work tree (rebuilt only when missing). Then configures and builds the browser build in the
# folder given as $1 (default build-web/).
#
# emscripten's own SDL ports would be downloaded at build time, which this project cannot rely on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/install_packages.sh"

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-web}"
cache="${SHORTORDER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shortorder-web}"
prefix="$cache/prefix"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The source packages the desktop build's libraries come from, pinned to the versions it uses.
sources=(libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2
         libsdl2-mixer=2.6.2+dfsg-2 freetype)

packages=(emscripten dpkg-dev cmake ninja-build nlohmann-json3-dev googletest chromium gettext)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
install_packages "${packages[@]}"

# emscripten's JavaScript optimiser finds its modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

if [ ! -f "$prefix/.complete" ]; then
    # apt-get source needs a deb-src entry for Debian's main suite.
    if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "Adding a deb-src entry for Debian's main suite (/etc/apt/sources.list.d/shortorder-src.sources)"
        suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$suite" | $sudo tee /etc/apt/sources.list.d/shortorder-src.sources >/dev/null
        $sudo apt-get update -qq
    fi
    src="$cache/src"
    rm -rf "$prefix"
    mkdir -p "$src" "$prefix"
    if ! ls "$src"/*.dsc >/dev/null 2>&1; then
        (cd "$src" && apt-get source -qq --download-only "${sources[@]}" >/dev/null)
    fi
    (cd "$src" && find . -maxdepth 1 -mindepth 1 -type d -exec rm -rf {} + &&
        for dsc in *.dsc; do dpkg-source -x --no-check "$dsc" >/dev/null; done)
    dir_of() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }
    configure_and_install() { # folder, extra CMake options
        local dir="$1"
        shift
        emcmake cmake -S "$dir" -B "$dir/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
        cmake --build "$dir/build-wasm" -j "$jobs" >/dev/null
        cmake --install "$dir/build-wasm" >/dev/null
    }
    echo "Building SDL2 for WebAssembly"
    configure_and_install "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF
    echo "Building freetype for WebAssembly"
    configure_and_install "$(dir_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    echo "Building SDL2_image for WebAssembly (stb backend, SVG)"
    configure_and_install "$(dir_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
    echo "Building SDL2_ttf for WebAssembly"
    configure_and_install "$(dir_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_FREETYPE=ON
    echo "Building SDL2_mixer for WebAssembly (built-in decoders)"
    configure_and_install "$(dir_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
    # nlohmann-json is header-only: the desktop's copy serves the browser build too.
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
    echo "Building GoogleTest for WebAssembly"
    configure_and_install /usr/src/googletest -Dgtest_disable_pthreads=ON
    touch "$prefix/.complete"
fi

if [ ! -f "$build/build.ninja" ]; then
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DSHORTORDER_BENCH=OFF >/dev/null
fi
cmake --build "$build"

# The browser test's driver for Chromium, pinned by tests/web/package-lock.json.
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
