#!/usr/bin/env python3
"""Makes the restaurants' own customer figures from the shared ones in content/art/customers.

Each new figure takes the shapes and poses of a shared figure, new colours for its hair, clothes
and shoes (the skin keeps its own tones, which every pose of the figure shades), and an accessory
on its head, drawn in the same flat style: a fill, a darker outline of that fill, one highlight.

    python3 tools/art/make_figures.py      # writes content/art/customers/cust7..cust10_*.svg
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ART = os.path.join(ROOT, "content", "art", "customers")
POSES = ["idle", "sad", "angry", "happy", "walk_a", "walk_b"]


def beanie(cy):
    return (f'<g><path d="M50,{cy-6} C48,{cy-54} 122,{cy-54} 120,{cy-6} Z" fill="#EC6A9C" stroke="#A8366A" '
            f'stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M62,{cy-30} Q74,{cy-44} 92,{cy-46}" fill="none" stroke="#F7A8C6" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<rect x="46" y="{cy-16}" width="78" height="15" rx="7" fill="#F7A8C6" stroke="#A8366A" stroke-width="3.5"/>'
            f'<line x1="58" y1="{cy-13}" x2="58" y2="{cy-4}" stroke="#D85A8A" stroke-width="2.5" stroke-linecap="round"/>'
            f'<line x1="72" y1="{cy-13}" x2="72" y2="{cy-4}" stroke="#D85A8A" stroke-width="2.5" stroke-linecap="round"/>'
            f'<line x1="86" y1="{cy-13}" x2="86" y2="{cy-4}" stroke="#D85A8A" stroke-width="2.5" stroke-linecap="round"/>'
            f'<line x1="100" y1="{cy-13}" x2="100" y2="{cy-4}" stroke="#D85A8A" stroke-width="2.5" stroke-linecap="round"/>'
            f'<line x1="114" y1="{cy-13}" x2="114" y2="{cy-4}" stroke="#D85A8A" stroke-width="2.5" stroke-linecap="round"/>'
            f'<circle cx="85" cy="{cy-50}" r="10" fill="#FFF4E0" stroke="#C9A77A" stroke-width="3.5"/>'
            f'<circle cx="82" cy="{cy-53}" r="3" fill="#FFFFFF"/></g>')


def cowboy_hat(cy):
    return (f'<g><ellipse cx="85" cy="{cy-22}" rx="58" ry="11" fill="#8B5A2B" stroke="#5A3A1A" stroke-width="4"/>'
            f'<path d="M57,{cy-24} Q55,{cy-60} 74,{cy-58} Q85,{cy-52} 96,{cy-58} Q115,{cy-60} 113,{cy-24} Z" '
            f'fill="#A86E38" stroke="#5A3A1A" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="58" y="{cy-36}" width="54" height="9" rx="3" fill="#3B2A22"/>'
            f'<path d="M64,{cy-42} Q64,{cy-58} 72,{cy-58}" fill="none" stroke="#C98B55" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<path d="M36,{cy-22} Q85,{cy-8} 134,{cy-22}" fill="none" stroke="#6E4520" stroke-width="3" '
            f'stroke-linecap="round" opacity="0.8"/></g>')


def sunglasses(cy):
    return (f'<g><rect x="58" y="{cy-9}" width="25" height="18" rx="7" fill="#2A2A33" stroke="#111116" stroke-width="3"/>'
            f'<rect x="87" y="{cy-9}" width="25" height="18" rx="7" fill="#2A2A33" stroke="#111116" stroke-width="3"/>'
            f'<path d="M83,{cy-3} Q85,{cy-6} 87,{cy-3}" fill="none" stroke="#111116" stroke-width="3"/>'
            f'<line x1="58" y1="{cy-4}" x2="52" y2="{cy-2}" stroke="#111116" stroke-width="3" stroke-linecap="round"/>'
            f'<line x1="112" y1="{cy-4}" x2="118" y2="{cy-2}" stroke="#111116" stroke-width="3" stroke-linecap="round"/>'
            f'<line x1="63" y1="{cy-4}" x2="69" y2="{cy-6}" stroke="#9FDCF5" stroke-width="2.5" stroke-linecap="round"/>'
            f'<line x1="92" y1="{cy-4}" x2="98" y2="{cy-6}" stroke="#9FDCF5" stroke-width="2.5" stroke-linecap="round"/></g>')


def paper_hat(cy):
    return (f'<g><path d="M50,{cy-14} L60,{cy-48} Q85,{cy-60} 110,{cy-48} L120,{cy-14} Q85,{cy-22} 50,{cy-14} Z" '
            f'fill="#FFF4E0" stroke="#B8A78C" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M52,{cy-20} Q85,{cy-28} 118,{cy-20}" fill="none" stroke="#E8453C" stroke-width="6" '
            f'stroke-linecap="round"/>'
            f'<path d="M64,{cy-38} Q72,{cy-48} 84,{cy-50}" fill="none" stroke="#FFFFFF" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<path d="M85,{cy-56} L85,{cy-24}" stroke="#D9CBB3" stroke-width="2.5" opacity="0.9"/></g>')


FIGURES = [
    # (new number, shared figure it is made from, colour changes, accessory)
    (7, 1, {  # donut shop: black hair, a raspberry dress, navy shoes, a knit beanie
        "#E0A83A": "#3A3340", "#A8741E": "#1E1A22", "#ECCB89": "#6B6378",
        "#3FA89A": "#D64F7E", "#27685F": "#8A2A4D", "#368F83": "#B8436B", "#82C6BD": "#F0A0BD",
        "#369084": "#BA446C", "#79C2B8": "#EE9AB8",
        "#E8453C": "#3F5FA0", "#802621": "#1F2F55", "#AE342D": "#2F4578", "#F29994": "#8EA6D6",
        "#EC6A9C": "#FFF4E0", "#A8366A": "#C9A77A"}, beanie),
    (8, 6, {  # steakhouse: a red coat, a yellow neckerchief, a cowboy hat
        "#D9A441": "#B83A2E", "#7A5A1E": "#6E1F18", "#876628": "#7A231C", "#BB8D38": "#9A2E24",
        "#E4BF7A": "#E07A6E",
        "#EC6A9C": "#F2C14E", "#A8366A": "#B08A1C", "#FFC1D9": "#FFE7A3"}, cowboy_hat),
    (9, 5, {  # ice-cream parlour: blond hair, mint clothes, sunglasses
        "#B5542A": "#F2D16B", "#73301A": "#A8841E",
        "#274F81": "#2E8C6A", "#3F7FD0": "#5CCB9F", "#3B4A6B": "#356A57", "#3572BD": "#4DB890",
        "#252E42": "#22483B", "#224A7B": "#2A7D5E", "#79A5DE": "#A8E8CF", "#3770B7": "#4FBB92",
        "#366DB3": "#4CB58E", "#366CB1": "#4BB38C"}, sunglasses),
    (10, 4, {  # burger bar: a mustard jacket, a paper diner hat
        "#9C3B4A": "#E0A82A", "#61252E": "#8A6410", "#863340": "#C48E1E", "#85323F": "#C28C1C",
        "#BA7680": "#F0CC6E", "#5E232C": "#7E5A0E"}, paper_hat),
]

HEAD = re.compile(r'<ellipse cx="85" cy="([0-9.]+)" rx="33" ry="35"')


def main():
    for number, base, colours, accessory in FIGURES:
        for pose in POSES:
            with open(os.path.join(ART, f"cust{base}_{pose}.svg")) as f:
                svg = f.read()
            cy = int(float(HEAD.search(svg).group(1)))
            pattern = re.compile("|".join(re.escape(c) for c in colours), re.IGNORECASE)
            svg = pattern.sub(lambda m: colours[m.group(0).upper()], svg)
            svg = svg.replace("</svg>", accessory(cy) + "\n</svg>")
            with open(os.path.join(ART, f"cust{number}_{pose}.svg"), "w") as f:
                f.write(svg)


if __name__ == "__main__":
    main()
