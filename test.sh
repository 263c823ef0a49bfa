#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the unit suites and the scenario scripts,
# once in a normal build, once under AddressSanitizer and UndefinedBehaviorSanitizer and once under
# clang's sanitizers (float-cast-overflow too); a minute of each fuzz target; kill-during-save
# trials; the threaded services under ThreadSanitizer; and builds the Debian package and runs the
# game installed from it; builds the browser build, runs the unit suites under Node and plays the
# page in headless Chromium. docs/reliability.md gives the longer runs and their figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

echo "== format: every source file follows .clang-format"
bash "$root/tools/check_format.sh"

bash "$root/tools/setup.sh" "$root/build" -DSHORTORDER_WERROR=ON
bash "$root/tools/setup.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSHORTORDER_SANITIZE=ON -DSHORTORDER_BENCH=OFF \
    -DSHORTORDER_WERROR=ON
bash "$root/tools/setup.sh" "$root/build-clang" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DSHORTORDER_CLANG_CHECKS=ON -DSHORTORDER_BENCH=OFF
if [ ! -f "$root/build-tsan/build.ninja" ]; then
    cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHORTORDER_THREAD_CHECKS=ON \
        -DSHORTORDER_BENCH=OFF >/dev/null
fi
cmake --build "$root/build-tsan" --target shortorder_thread_tests

echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
echo "== clang sanitizer build (the balance run is left to the two builds above: it is slow here)"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$root/build-clang" --output-on-failure -j "$jobs" -E '^balance[.]'
echo "== fuzzing: a minute of each target, all at once"
bash "$root/tools/fuzz.sh" "$root/build-clang" 60
echo "== kill during save"
"$root/build/kill_during_save" --trials 300
"$root/build/kill_during_save" --trials 100 --writer immediate
echo "== thread sanitizer: the simulated advertising service and the background writer of saves"
TSAN_OPTIONS=halt_on_error=1 "$root/build-tsan/shortorder_thread_tests"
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
