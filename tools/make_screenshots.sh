#!/usr/bin/env bash
# Renders the documentation screenshots in docs/ with the headless runner.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh build >/dev/null
for script in tools/screenshots/*.txt; do
    build/shortorder --headless --seed 7 --script "$script" >/dev/null
done
ls -l docs/*.png
