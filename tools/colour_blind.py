#!/usr/bin/env python3
"""Simulates how a screenshot looks to players with a colour-vision deficiency.

    /usr/bin/python3 tools/colour_blind.py IN.png OUT_PREFIX [--kinds protanopia,deuteranopia,tritanopia]
                                           [--sheet SHEET.png]

Writes OUT_PREFIX_protanopia.png, OUT_PREFIX_deuteranopia.png and OUT_PREFIX_tritanopia.png: each
pixel's linear RGB times the simulation matrix of full severity from Machado, Oliveira and
Fernandes (2009), "A Physiologically-based Model for Simulation of Color Vision Deficiency".
With --sheet it also writes the original and the views side by side, two by two, each labelled.
Reads and writes through Pillow and numpy (Debian's python3-pil and python3-numpy).
"""
import argparse
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

# Severity 1.0 of each deficiency, applied to linear RGB.
MATRICES = {
    "protanopia": [[0.152286, 1.052583, -0.204868],
                   [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968],
                     [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779],
                   [-0.078411, 0.930809, 0.147602],
                   [0.004733, 0.691367, 0.303900]],
}


def to_linear(srgb):
    """sRGB in 0..1 to linear light."""
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    linear = np.clip(linear, 0.0, 1.0)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def simulate(image, kind):
    """The picture as seen with the deficiency `kind`; alpha is kept as it is."""
    rgba = np.asarray(image.convert("RGBA"), dtype=np.float64) / 255.0
    rgb = to_linear(rgba[..., :3])
    seen = rgb @ np.asarray(MATRICES[kind]).T
    out = np.concatenate([to_srgb(seen), rgba[..., 3:]], axis=-1)
    return Image.fromarray(np.round(out * 255).astype(np.uint8), "RGBA")


def label(image, text):
    """The picture with its name in a dark band along the top."""
    out = image.convert("RGB").copy()
    draw = ImageDraw.Draw(out)
    size = max(14, out.height // 28)
    try:
        font = ImageFont.truetype("DejaVuSans-Bold.ttf", size)
    except OSError:
        font = ImageFont.load_default()
    draw.rectangle([0, 0, out.width, int(size * 1.6)], fill=(59, 42, 34))
    draw.text((int(size * 0.5), int(size * 0.25)), text, fill=(255, 244, 224), font=font)
    return out


def sheet(original, views):
    """The original and the views, two by two, at half size each."""
    tiles = [label(original, "as drawn")] + [label(v, k) for k, v in views]
    w, h = original.width // 2, original.height // 2
    out = Image.new("RGB", (2 * w, ((len(tiles) + 1) // 2) * h), (255, 244, 224))
    for i, tile in enumerate(tiles):
        out.paste(tile.resize((w, h), Image.LANCZOS), ((i % 2) * w, (i // 2) * h))
    return out


def main(argv):
    p = argparse.ArgumentParser(description="Simulated colour-vision-deficiency views of a screenshot.")
    p.add_argument("input")
    p.add_argument("prefix")
    p.add_argument("--kinds", default=",".join(MATRICES))
    p.add_argument("--sheet")
    a = p.parse_args(argv)
    kinds = [k for k in a.kinds.split(",") if k]
    for k in kinds:
        if k not in MATRICES:
            p.error(f"{k} is not one of {', '.join(MATRICES)}")
    try:
        original = Image.open(a.input)
        original.load()
    except OSError as e:
        sys.exit(f"colour_blind.py: {a.input}: {e}")
    views = []
    for k in kinds:
        view = simulate(original, k)
        view.save(f"{a.prefix}_{k}.png")
        views.append((k, view))
    if a.sheet:
        sheet(original, views).save(a.sheet)


if __name__ == "__main__":
    main(sys.argv[1:])
