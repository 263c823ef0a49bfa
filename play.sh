#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$root/tools/setup.sh" "$root/build"
exec "$root/build/shortorder" "$@"
