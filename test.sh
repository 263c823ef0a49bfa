#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the unit suites and the scenario scripts,
# once in a normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer; and builds
# the Debian package and runs the game installed from it; builds the browser build, runs the unit
# suites under Node and plays the page in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

bash "$root/tools/setup.sh" "$root/build" -DSHORTORDER_WERROR=ON
bash "$root/tools/setup.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSHORTORDER_SANITIZE=ON -DSHORTORDER_BENCH=OFF \
    -DSHORTORDER_WERROR=ON

echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
echo "== package: the .deb installed into a throw-away root runs"
bash "$root/tools/package.sh" "$root/build" >/dev/null
bash "$root/tools/check_package.sh" "$root/build"
echo "== browser build: the unit suites and scenario scripts in WebAssembly under Node"
bash "$root/tools/setup_web.sh" "$root/build-web"
ctest --test-dir "$root/build-web" --output-on-failure -j "$jobs"
echo "== browser test: the game played in headless Chromium"
node "$root/tests/web/browser_test.mjs" "$root/build-web/page" "$root/build-web/screenshots"
echo "== release build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
