#!/usr/bin/env python3
"""Writes each restaurant's real menu on the chalkboard of its kitchen background.

The boards were drawn with wavy chalk lines standing in for the words; this replaces each row's
lines with the name of the food on that row, in chalk strokes of a small hand-drawn letter set.

    python3 tools/art/chalk_menu.py
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# Rows from the top of the board down, as the pictures beside them show.
MENUS = {
    "kitchen/donut_kitchen_bg.svg": ["DONUTS", "WAFFLES", "SHAKES"],
    "steak/steak_kitchen_bg.svg": ["STEAKS", "SAUCES", "DRINKS"],
    "icecream/icecream_kitchen_bg.svg": ["CONES", "SUNDAES", "SHAKES"],
    "burger/burger_kitchen_bg.svg": ["BURGERS", "FRIES", "SODAS"],
}

# Letters on a grid 4 wide and 6 high (y down), as strokes.
LETTERS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.8, 3.9), (3.2, 3.9)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(0, 0), (3, 0), (3.8, 0.8), (3.8, 2.2), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (2.4, 3.5)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.3, 2.6), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.5), (3, 6), (4, 0)]],
}

CAP = 22.0  # letter height in the background's units
ADVANCE = 5.6  # grid units from one letter to the next

SQUIGGLES = [
    re.compile(r'<path d="M(\d+(?:\.\d+)?),(\d+(?:\.\d+)?) q[^"]*" fill="none" stroke="#FFF4E0" stroke-width="4"[^>]*opacity="0\.75"/>\n?'),
    re.compile(r'<path d="M (\d+(?:\.\d+)?),(\d+(?:\.\d+)?) Q[^"]*" fill="none" stroke="#E9F1EE" stroke-width="3\.5"[^>]*opacity="0\.85"/>\n?'),
]


def word(text, x, baseline, colour):
    s = CAP / 6
    jitter = [0.0, 0.12, -0.1, 0.08, -0.12, 0.1]
    parts = []
    for i, ch in enumerate(text):
        for k, stroke in enumerate(LETTERS[ch]):
            j = jitter[(i + k) % len(jitter)]
            pts = " ".join(f"{x + (px + i * ADVANCE + j) * s:.1f},{baseline - CAP + (py + j) * s:.1f}" for px, py in stroke)
            parts.append(f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="4" '
                         f'stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/>')
    return "<g>" + "".join(parts) + "</g>\n"


def main():
    for rel, names in MENUS.items():
        path = os.path.join(ROOT, "content", "art", rel)
        with open(path) as f:
            svg = f.read()
        rows = {}
        colour = "#FFF4E0"
        for pattern in SQUIGGLES:
            for m in pattern.finditer(svg):
                x, y = float(m.group(1)), float(m.group(2))
                rows.setdefault(y, []).append((x, m.start()))
                if "E9F1EE" in m.group(0):
                    colour = "#E9F1EE"
        if not rows:
            print(f"{rel}: no chalk lines left to replace")
            continue
        ys = sorted(rows)
        assert len(ys) == len(names), (rel, ys)
        # Insert each word where the row's first line was, then drop the lines.
        inserts = []
        for y, name in zip(ys, names):
            x, at = min(rows[y])
            inserts.append((min(a for _, a in rows[y]), word(name, x, y + 10, colour)))
        for at, text in sorted(inserts, reverse=True):
            svg = svg[:at] + text + svg[at:]
        for pattern in SQUIGGLES:
            svg = pattern.sub("", svg)
        with open(path, "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
