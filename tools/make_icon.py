#!/usr/bin/python3
"""Makes the game's icon: packaging/curator.svg (scalable), packaging/curator.png (256 x 256) for the
desktop, and assets/Resources/UI/app_icon.png (64 x 64), which the game gives its own window.

A gilt frame on a museum-red wall holding a small landscape: sky, sun, hills. The PNG is drawn
from the same shapes as the SVG at 4x and scaled down, so both read the same. Needs python3-pil.
"""
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging")
WINDOW_ICON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "UI",
                           "app_icon.png")

WALL = (142, 38, 52)
WALL_DARK = (104, 26, 40)
GOLD = (222, 176, 72)
GOLD_DARK = (160, 116, 40)
SKY_TOP = (96, 164, 226)
SKY_LOW = (190, 222, 244)
SUN = (255, 214, 102)
HILL_FAR = (96, 150, 92)
HILL_NEAR = (58, 112, 66)

# Shapes in a 256-unit square.
FRAME = (40, 48, 216, 208)
CANVAS = (58, 66, 198, 190)
SUN_C, SUN_R = (160, 104), 18
HILL_FAR_PTS = [(58, 160), (96, 128), (132, 150), (170, 120), (198, 140), (198, 190), (58, 190)]
HILL_NEAR_PTS = [(58, 176), (100, 150), (150, 172), (198, 158), (198, 190), (58, 190)]


def hexc(c):
    return "#%02x%02x%02x" % c


def svg():
    pts = lambda p: " ".join("%d,%d" % q for q in p)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hexc(SKY_TOP)}"/><stop offset="1" stop-color="{hexc(SKY_LOW)}"/>
    </linearGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="40" fill="{hexc(WALL)}"/>
  <clipPath id="tile"><rect x="8" y="8" width="240" height="240" rx="40"/></clipPath>
  <rect x="8" y="196" width="240" height="52" fill="{hexc(WALL_DARK)}" clip-path="url(#tile)"/>
  <rect x="{FRAME[0]}" y="{FRAME[1] + 6}" width="{FRAME[2] - FRAME[0]}" height="{FRAME[3] - FRAME[1]}" fill="#000" opacity="0.25"/>
  <rect x="{FRAME[0]}" y="{FRAME[1]}" width="{FRAME[2] - FRAME[0]}" height="{FRAME[3] - FRAME[1]}" fill="{hexc(GOLD)}" stroke="{hexc(GOLD_DARK)}" stroke-width="4"/>
  <rect x="{CANVAS[0]}" y="{CANVAS[1]}" width="{CANVAS[2] - CANVAS[0]}" height="{CANVAS[3] - CANVAS[1]}" fill="url(#sky)"/>
  <circle cx="{SUN_C[0]}" cy="{SUN_C[1]}" r="{SUN_R}" fill="{hexc(SUN)}"/>
  <polygon points="{pts(HILL_FAR_PTS)}" fill="{hexc(HILL_FAR)}"/>
  <polygon points="{pts(HILL_NEAR_PTS)}" fill="{hexc(HILL_NEAR)}"/>
  <rect x="{CANVAS[0]}" y="{CANVAS[1]}" width="{CANVAS[2] - CANVAS[0]}" height="{CANVAS[3] - CANVAS[1]}" fill="none" stroke="{hexc(GOLD_DARK)}" stroke-width="3"/>
</svg>
"""


def png(size=256, scale=4):
    n = size * scale
    s = lambda v: int(round(v * scale))
    box = lambda b: [s(b[0]), s(b[1]), s(b[2]), s(b[3])]
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # The floor band is the wall's darker shade below y 196, inside the same rounded square.
    d.rounded_rectangle(box((8, 8, 248, 248)), s(40), fill=WALL_DARK)
    wall = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ImageDraw.Draw(wall).rounded_rectangle(box((8, 8, 248, 248)), s(40), fill=WALL)
    ImageDraw.Draw(wall).rectangle(box((0, 196, 256, 256)), fill=(0, 0, 0, 0))
    img.alpha_composite(wall)
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle(box((FRAME[0], FRAME[1] + 6, FRAME[2], FRAME[3] + 6)), fill=(0, 0, 0, 64))
    d.rectangle(box(FRAME), fill=GOLD, outline=GOLD_DARK, width=s(4))
    x0, y0, x1, y1 = box(CANVAS)
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0)
        c = tuple(int(SKY_TOP[i] + (SKY_LOW[i] - SKY_TOP[i]) * t) for i in range(3))
        d.line([(x0, y), (x1, y)], fill=c)
    d.ellipse(box((SUN_C[0] - SUN_R, SUN_C[1] - SUN_R, SUN_C[0] + SUN_R, SUN_C[1] + SUN_R)), fill=SUN)
    d.polygon([(s(x), s(y)) for x, y in HILL_FAR_PTS], fill=HILL_FAR)
    d.polygon([(s(x), s(y)) for x, y in HILL_NEAR_PTS], fill=HILL_NEAR)
    d.rectangle(box(CANVAS), outline=GOLD_DARK, width=s(3))
    return img.resize((size, size), Image.LANCZOS)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "curator.svg"), "w") as f:
        f.write(svg())
    png().save(os.path.join(OUT, "curator.png"))
    png(64).save(WINDOW_ICON)


if __name__ == "__main__":
    main()
