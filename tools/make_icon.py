#!/usr/bin/python3
"""Draw Tessary's object icon: a tilted glass test tube with teal liquid.

Run from the repository root:  python3 tools/make_icon.py [preview.png]
Needs Pillow (Debian: python3-pil). Writes res/icons8-test-tube.tif, the name
the host registration looks up, as a 64 x 64 RGBA TIFF (LZW).
"""

import os
import sys

try:
    from PIL import Image, ImageDraw
except ImportError:
    # Debian's Pillow lives in the system interpreter; a pyenv "python3" may shadow it.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    raise

SIZE = 64
SCALE = 4  # draw large, then downsample: cheap anti-aliasing
OUTPUT = "res/icons8-test-tube.tif"

GLASS = (225, 240, 250, 90)
OUTLINE = (235, 245, 255, 255)
LIQUID = (20, 170, 150, 235)
LIQUID_TOP = (120, 225, 205, 255)
HIGHLIGHT = (255, 255, 255, 170)
TILT_DEGREES = -35  # leaning right, mouth at the top


def draw_upright_tube(size):
    """An upright tube on a square canvas; rotated afterwards so every shape stays simple."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    u = size / 64  # one icon pixel before rotation
    cx = size / 2
    half = 8 * u  # tube radius
    top, bottom = 6 * u, 58 * u  # bottom is the lowest point of the round end
    body_left, body_right = cx - half, cx + half
    outline = round(2 * u)

    # Glass body: a rectangle ending in a half circle.
    d.rectangle([body_left, top, body_right, bottom - half], fill=GLASS)
    d.ellipse([body_left, bottom - 2 * half, body_right, bottom], fill=GLASS)

    # Liquid fills the lower third of the tube's length.
    level = bottom - (bottom - top) / 3
    d.rectangle([body_left, level, body_right, bottom - half], fill=LIQUID)
    d.ellipse([body_left, bottom - 2 * half, body_right, bottom], fill=LIQUID)
    d.ellipse([body_left, level - 1.5 * u, body_right, level + 1.5 * u], fill=LIQUID_TOP)

    # Light outline around the glass.
    d.line([body_left, top, body_left, bottom - half], fill=OUTLINE, width=outline)
    d.line([body_right, top, body_right, bottom - half], fill=OUTLINE, width=outline)
    d.arc([body_left, bottom - 2 * half, body_right, bottom], 0, 180, fill=OUTLINE, width=outline)

    # Rim: a lip slightly wider than the tube.
    lip = 2.5 * u
    d.rounded_rectangle([body_left - lip, top - 2 * u, body_right + lip, top + 2.5 * u],
                        radius=2 * u, fill=OUTLINE)

    # Reflection streak down the glass.
    d.line([body_left + 3.5 * u, top + 7 * u, body_left + 3.5 * u, level - 4 * u],
           fill=HIGHLIGHT, width=round(1.5 * u))
    return img


def make_icon():
    # Premultiplied alpha while resampling, so transparent black does not darken the edges.
    big = draw_upright_tube(SIZE * SCALE).convert("RGBa")
    big = big.rotate(TILT_DEGREES, resample=Image.BICUBIC, center=(big.width / 2, big.height / 2))
    return big.resize((SIZE, SIZE), Image.LANCZOS).convert("RGBA")


def main():
    icon = make_icon()
    icon.save(OUTPUT, format="TIFF", compression="tiff_lzw")
    if len(sys.argv) > 1:
        icon.save(sys.argv[1], format="PNG")


if __name__ == "__main__":
    main()
