#!/usr/bin/env bash
# Renders the documentation screenshots in docs/ with the headless runner.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh build >/dev/null
for script in tools/screenshots/*.txt; do
    build/shortorder --headless --seed 7 --script "$script" >/dev/null
done
# The same screen at several shapes: 4:3, 20:9 and a portrait phone.
for shape in 1024x768 2220x1000 720x1280; do
    for script in tools/screenshots/shapes/*.txt; do
        sed "s/SHAPE/$shape/" "$script" >"build/shape_$shape.txt"
        build/shortorder --headless --seed 7 --screen "$shape" --script "build/shape_$shape.txt" >/dev/null
    done
done
ls -l docs/*.png
