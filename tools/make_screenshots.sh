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
# Screens in other languages: French and German (their index in the settings' list, their code).
for language in "1 fr" "2 de"; do
    set -- $language
    for script in tools/screenshots/languages/*.txt; do
        sed "s/LANG/$1/; s/SUFFIX/$2/" "$script" >"build/language_$2_$(basename "$script")"
        build/shortorder --headless --seed 7 --script "build/language_$2_$(basename "$script")" >/dev/null
    done
done
# Scripts made for one shape name it on their first line: "# screen WxH".
for script in tools/screenshots/sized/*.txt; do
    shape="$(sed -n '1s/^# screen \([0-9]*x[0-9]*\)$/\1/p' "$script")"
    build/shortorder --headless --seed 7 --screen "${shape:-1280x720}" --script "$script" >/dev/null
done
# How the cues look to colour-blind players (Debian's python, which has Pillow and numpy).
/usr/bin/python3 tools/colour_blind.py docs/colour_cues.png docs/colour_cues --sheet docs/colour_cues_views.png
ls -l docs/*.png
