#!/usr/bin/python3
"""Makes the game's interface sprites, avatars and text assets from code (sounds: make_sounds.py).

Run from anywhere: it writes under assets/Resources. Needs Debian's python3-pil and python3-numpy and
fonts-dejavu-core. The outputs are committed, so building the game does not need this tool.

Shapes are given in the units of the interface's 540 x 960 layout and saved at OUT pixels a unit, so
that a window twice the reference (1080 x 1920) still draws them pixel for pixel; the game's layout
never takes a sprite's size from its pixels, only its aspect, which the scale keeps. Each sprite is
drawn SS times finer again and reduced, because PIL's shapes have hard, stair-stepped edges.
"""
import math
import os
import random
import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
OUT = 2    # pixels a layout unit in the saved files
DENSE = 4  # for sprites the interface stretches well past their shape (keys, bars, buttons, cards)
SS = 2     # drawn this much finer still, then reduced


def out(path):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


class Sheet:
    """A sprite being drawn: PIL's drawing calls in layout units on a canvas `fine` times finer than
    the `out` pixels a unit it is saved at. Boxes are PIL's inclusive pixel boxes of the unit grid, so
    [0, 0, w - 1, h - 1] still fills a w x h sprite; points are taken at the centres of their unit
    pixels. At one pixel a unit, not drawn finer, this is plain PIL."""

    def __init__(self, w, h, out=OUT, fill=(0, 0, 0, 0), fine=SS):
        self.out = out
        self.k = k = out * fine
        self.img = Image.new("RGBA", (w * k, h * k), fill)
        self.d = ImageDraw.Draw(self.img)

    def box(self, b):
        x0, y0, x1, y1 = b
        k = self.k
        return [x0 * k, y0 * k, (x1 + 1) * k - 1, (y1 + 1) * k - 1]

    def pts(self, points):
        if points and not isinstance(points[0], (tuple, list)):
            points = list(zip(points[0::2], points[1::2]))
        h = (self.k - 1) / 2
        return [(x * self.k + h, y * self.k + h) for x, y in points]

    def font(self, size):
        return ImageFont.truetype(FONT, size * self.k)

    def rounded_rectangle(self, b, radius, fill=None, outline=None, width=1):
        self.d.rounded_rectangle(self.box(b), radius * self.k, fill=fill, outline=outline, width=width * self.k)

    def rectangle(self, b, fill=None, outline=None, width=1):
        self.d.rectangle(self.box(b), fill=fill, outline=outline, width=width * self.k)

    def ellipse(self, b, fill=None, outline=None, width=1):
        self.d.ellipse(self.box(b), fill=fill, outline=outline, width=width * self.k)

    def arc(self, b, start, end, fill=None, width=1):
        self.d.arc(self.box(b), start, end, fill=fill, width=width * self.k)

    def chord(self, b, start, end, fill=None):
        self.d.chord(self.box(b), start, end, fill=fill)

    def pieslice(self, b, start, end, fill=None, outline=None, width=1):
        self.d.pieslice(self.box(b), start, end, fill=fill, outline=outline, width=width * self.k)

    def polygon(self, points, fill=None, outline=None):
        self.d.polygon(self.pts(points), fill=fill, outline=outline, width=self.k)

    def line(self, points, fill=None, width=1):
        self.d.line(self.pts(points), fill=fill, width=width * self.k)

    def text_centred(self, centre, text, size, fill, stroke_width=0, stroke_fill=None):
        font = self.font(size)
        box = font.getbbox(text)
        x, y = centre[0] * self.k, centre[1] * self.k
        self.d.text((x - (box[2] - box[0]) / 2 - box[0], y - (box[3] - box[1]) / 2 - box[1]), text, font=font,
                    fill=fill, stroke_width=stroke_width * self.k, stroke_fill=stroke_fill)

    def paste(self, other, at):
        self.img.alpha_composite(other.img, (at[0] * self.k, at[1] * self.k))


def bleed(img, steps=16):
    """Fully see-through pixels take the colour of a nearest visible one. The game filters sprites and
    their smaller copies without weighting by alpha, so see-through black beside an edge would show as
    a dark rim. Past `steps` pixels, where only the tiniest copies reach, the mean colour stands. A
    copied colour rather than an average keeps flat runs that the PNG packs small."""
    a = np.asarray(img).copy()
    rgb, alpha = a[..., :3], a[..., 3]
    known = alpha > 0
    if known.all() or not known.any():
        return img
    h, w = known.shape
    for _ in range(steps):
        for dy, dx in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            # The neighbour dy, dx away of every pixel, where there is one.
            near_known = np.zeros_like(known)
            near_rgb = np.zeros_like(rgb)
            src = (slice(max(dy, 0), h + min(dy, 0)), slice(max(dx, 0), w + min(dx, 0)))
            dst = (slice(max(-dy, 0), h + min(-dy, 0)), slice(max(-dx, 0), w + min(-dx, 0)))
            near_known[dst] = known[src]
            near_rgb[dst] = rgb[src]
            grow = ~known & near_known
            rgb[grow] = near_rgb[grow]
            known |= grow
    rgb[~known] = rgb[alpha > 0].mean(axis=0).astype(np.uint8)
    return Image.fromarray(a, "RGBA")


def save(sheet, path):
    img = sheet.img
    if sheet.k > sheet.out:
        # Reduced with alpha multiplied in, so that see-through pixels add no colour to their edge.
        size = (img.size[0] * sheet.out // sheet.k, img.size[1] * sheet.out // sheet.k)
        img = bleed(img.convert("RGBa").resize(size, Image.BOX).convert("RGBA"))
    img.save(out(path + ".png"))


def rounded(size, radius, fill, outline=None, width=0, out=OUT, fine=SS):
    s = Sheet(size[0], size[1], out, fine=fine)
    s.rounded_rectangle([0, 0, size[0] - 1, size[1] - 1], radius, fill=fill, outline=outline, width=width)
    return s


def button(color, dark):
    s = rounded((200, 80), 28, dark, out=DENSE)
    s.paste(rounded((200, 72), 28, color, out=DENSE), (0, 0))
    s.rounded_rectangle([16, 6, 184, 16], 5, fill=tuple(min(255, c + 40) for c in color[:3]) + (90,))
    return s


# The spot's pictures are textures of floor meshes in the museum, not interface sprites: they keep
# one pixel a unit.
def ring(size, color, inner_ratio, dashed=False):
    s = Sheet(size, size, 1, fine=1)
    w = max(4, int(size * (1 - inner_ratio) / 2))
    if dashed:
        for a in range(0, 360, 30):
            s.arc([w // 2, w // 2, size - w // 2, size - w // 2], a, a + 18, fill=color, width=w)
    else:
        s.ellipse([w // 2, w // 2, size - w // 2, size - w // 2], outline=color, width=w)
    return s


def spot_square(color, glow):
    s = rounded((256, 256), 40, glow, out=1, fine=1)
    s.paste(rounded((216, 216), 30, (0, 0, 0, 0), outline=color, width=14, out=1, fine=1), (20, 20))
    return s


def switch(on):
    # The track only: the knob is an image of its own that the switch slides from side to side.
    s = rounded((160, 80), 40, (76, 200, 110, 255) if on else (150, 150, 160, 255))
    s.text_centred((40 if on else 120, 40), "ON" if on else "OFF", 26, (255, 255, 255, 230))
    return s


def knob():
    s = Sheet(72, 72)
    s.ellipse([4, 6, 68, 70], fill=(0, 0, 0, 60))
    s.ellipse([2, 2, 66, 66], fill=(255, 255, 255, 255), outline=(210, 210, 215, 255), width=2)
    return s


def title(text, color):
    # Measured at one pixel a unit, so the sprite keeps the size (and aspect) it has always had.
    box = ImageFont.truetype(FONT, 64).getbbox(text)
    w, h = box[2] - box[0] + 40, box[3] - box[1] + 40
    s = Sheet(w, h)
    s.text_centred((w / 2, h / 2), text, 64, color, stroke_width=5, stroke_fill=(60, 40, 20, 255))
    return s


def avatar(seed):
    rnd = random.Random(seed)
    s = Sheet(128, 128)
    bg = tuple(rnd.randint(90, 220) for _ in range(3)) + (255,)
    s.ellipse([0, 0, 127, 127], fill=bg)
    skin = rnd.choice([(255, 224, 189), (241, 194, 125), (198, 134, 66), (141, 85, 36), (255, 205, 148)])
    s.ellipse([28, 24, 100, 104], fill=skin + (255,))
    hair = rnd.choice([(40, 30, 20), (120, 70, 30), (230, 200, 90), (200, 60, 40), (90, 90, 90)])
    s.chord([24, 14, 104, 80], 180, 360, fill=hair + (255,))
    for ex in (50, 78):
        s.ellipse([ex - 5, 58, ex + 5, 68], fill=(30, 30, 40, 255))
    if rnd.random() < 0.5:
        s.arc([48, 70, 80, 94], 20, 160, fill=(120, 40, 40, 255), width=4)
    else:
        s.line([52, 84, 76, 84], fill=(120, 40, 40, 255), width=4)
    return s


def icon_coin():
    s = Sheet(96, 96)
    s.ellipse([4, 4, 92, 92], fill=(230, 170, 30, 255), outline=(160, 100, 10, 255), width=6)
    s.ellipse([22, 22, 74, 74], outline=(255, 220, 100, 255), width=5)
    return s


def icon_visitor():
    s = Sheet(96, 96)
    s.ellipse([30, 6, 66, 42], fill=(80, 140, 230, 255))
    s.rounded_rectangle([16, 46, 80, 92], 18, fill=(80, 140, 230, 255))
    return s


def icon_star():
    s = Sheet(96, 96)
    pts = []
    for i in range(10):
        r = 44 if i % 2 == 0 else 19
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((48 + r * math.cos(a), 50 + r * math.sin(a)))
    s.polygon(pts, fill=(255, 200, 40, 255), outline=(190, 120, 0, 255))
    return s


def icon_gear():
    s = Sheet(96, 96)
    for i in range(8):
        a = i * math.pi / 4
        x, y = 48 + 36 * math.cos(a), 48 + 36 * math.sin(a)
        s.ellipse([x - 10, y - 10, x + 10, y + 10], fill=(220, 220, 230, 255))
    s.ellipse([16, 16, 80, 80], fill=(220, 220, 230, 255))
    s.ellipse([36, 36, 60, 60], fill=(0, 0, 0, 0))
    return s


def icon_lock():
    s = Sheet(96, 96)
    s.arc([24, 8, 72, 60], 180, 360, fill=(90, 90, 100, 255), width=10)
    s.line([29, 34, 29, 46], fill=(90, 90, 100, 255), width=10)
    s.line([67, 34, 67, 46], fill=(90, 90, 100, 255), width=10)
    s.rounded_rectangle([14, 42, 82, 90], 10, fill=(240, 180, 40, 255))
    return s


def icon_arrow():
    s = Sheet(96, 128)
    s.polygon([(48, 124), (6, 70), (32, 70), (32, 4), (64, 4), (64, 70), (90, 70)], fill=(255, 90, 60, 255),
              outline=(150, 30, 20, 255))
    return s


def icon_hand():
    s = Sheet(96, 128)
    s.rounded_rectangle([36, 4, 56, 70], 10, fill=(255, 255, 255, 255), outline=(60, 60, 60, 255), width=3)
    s.rounded_rectangle([16, 50, 84, 124], 22, fill=(255, 255, 255, 255), outline=(60, 60, 60, 255), width=3)
    return s


def icon_frame():
    s = Sheet(96, 96)
    s.rectangle([8, 14, 88, 82], fill=(214, 170, 80, 255), outline=(140, 100, 30, 255), width=3)
    s.rectangle([18, 24, 78, 72], fill=(120, 190, 230, 255))
    s.polygon([(18, 72), (40, 44), (56, 62), (64, 52), (78, 72)], fill=(70, 150, 80, 255))
    s.ellipse([56, 30, 68, 42], fill=(255, 230, 120, 255))
    return s


def icon_dust():
    s = Sheet(96, 96)
    for x, y, r in [(34, 56, 22), (58, 50, 26), (46, 36, 18), (72, 64, 14)]:
        s.ellipse([x - r, y - r, x + r, y + r], fill=(170, 160, 150, 255))
    for x, y in [(20, 26), (80, 28), (14, 74), (86, 84)]:
        s.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(150, 140, 130, 255))
    return s


def icon_garbage():
    s = Sheet(96, 96)
    s.polygon([(18, 40), (36, 16), (64, 22), (82, 44), (74, 76), (44, 84), (16, 66)], fill=(235, 235, 225, 255),
              outline=(150, 150, 140, 255))
    for a, b in [((30, 36), (52, 50)), ((52, 50), (70, 40)), ((40, 70), (52, 50))]:
        s.line([a, b], fill=(170, 170, 160, 255), width=3)
    return s


def icon_bin():
    s = Sheet(96, 96)
    s.rounded_rectangle([14, 14, 82, 28], 5, fill=(70, 160, 90, 255))
    s.rectangle([40, 6, 56, 14], fill=(70, 160, 90, 255))
    s.polygon([(20, 32), (76, 32), (70, 90), (26, 90)], fill=(90, 190, 110, 255))
    for x in (36, 48, 60):
        s.line([x, 42, x, 80], fill=(60, 130, 75, 255), width=4)
    return s


def icon_trophy():
    s = Sheet(96, 96)
    gold = (250, 200, 50, 255)
    s.arc([6, 14, 40, 50], 90, 270, fill=gold, width=7)
    s.arc([56, 14, 90, 50], 270, 90, fill=gold, width=7)
    s.chord([22, -10, 74, 62], 0, 180, fill=gold)
    s.rectangle([42, 60, 54, 74], fill=gold)
    s.rounded_rectangle([28, 74, 68, 88], 4, fill=(180, 130, 20, 255))
    return s


def dial():
    # A half dial whose sectors hold the arrow's angles from straight up: x4 at 0, x2 at 35 and x1 at
    # 75 degrees, on both sides. Sector edges lie half way between those angles (17.5 and 55).
    w, h = 360, 190
    s = Sheet(w, h)
    cx, cy, r = w / 2, h - 10, 170
    sectors = [(-90, -55, "x1", (90, 200, 90, 255)), (-55, -17.5, "x2", (250, 190, 50, 255)),
               (-17.5, 17.5, "x4", (240, 90, 70, 255)), (17.5, 55, "x2", (250, 190, 50, 255)),
               (55, 90, "x1", (90, 200, 90, 255))]
    for a, b, label, color in sectors:
        # PIL counts degrees clockwise from +x with y down, so straight up is 270.
        s.pieslice([cx - r, cy - r, cx + r, cy + r], 270 + a, 270 + b, fill=color, outline=(255, 255, 255, 255),
                   width=4)
    for a, b, label, color in sectors:
        mid = math.radians((a + b) / 2)
        s.text_centred((cx + 0.78 * r * math.sin(mid), cy - 0.78 * r * math.cos(mid)), label, 30,
                       (255, 255, 255, 255), stroke_width=3, stroke_fill=(80, 50, 20, 255))
    s.ellipse([cx - 22, cy - 22, cx + 22, cy + 22], fill=(70, 60, 80, 255))
    return s


def needle():
    # The dial's arrow, pointing up from its pivot at the bottom centre.
    s = Sheet(40, 150)
    s.polygon([(20, 2), (36, 40), (26, 40), (26, 148), (14, 148), (14, 40), (4, 40)], fill=(60, 50, 70, 255),
              outline=(255, 255, 255, 255))
    return s


def panel():
    return rounded((256, 256), 36, (255, 250, 240, 245), outline=(200, 160, 90, 255), width=8, out=DENSE)


def card(size, fill=(255, 250, 240, 250), outline=(200, 160, 90, 255), radius=28, width=6, out=OUT):
    # Panels are drawn at the size they are shown, so that corners stay round (sprites are stretched).
    return rounded(size, radius, fill, outline=outline, width=width, out=out)


def key():
    s = rounded((84, 112), 14, (150, 150, 160, 255), out=DENSE)
    s.paste(rounded((84, 104), 14, (250, 250, 252, 255), out=DENSE), (0, 0))
    return s


def gallery_backdrop(w, h, frames, rail):
    """A warm gallery wall fading to a darker floor, with a row of empty frames (left x, top y, width,
    height in units) and a gilt rail at `rail`. Made at OUT pixels a unit straight away: the shapes are
    axis-aligned, so there are no edges to smooth."""
    k = OUT
    top, bottom = np.array([122, 44, 56]), np.array([38, 22, 40])
    t = np.linspace(0, 1, h * k)[:, None]
    rows = (top * (1 - t) + bottom * t).astype(np.uint8)
    arr = np.repeat(rows[:, None, :], w * k, axis=1)
    s = Sheet(w, h, k, fine=1)
    s.img = Image.fromarray(np.dstack([arr, np.full((h * k, w * k), 255, np.uint8)]), "RGBA")
    s.d = ImageDraw.Draw(s.img)
    for i, (x, y, fw, fh) in enumerate(frames):
        s.rectangle([x, y, x + fw, y + fh], outline=(214, 170, 80, 255), width=8)
        shade = i % 3
        s.rectangle([x + 12, y + 12, x + fw - 12, y + fh - 12],
                    fill=(160 - 20 * shade, 90 + 30 * shade, 70 + 40 * shade, 120))
    s.rectangle([0, rail, w, rail + 6], fill=(214, 170, 80, 120))
    return s


def loading_background():
    # Upright: three frames, tall, short, tall, centred on y 780.
    return gallery_backdrop(540, 960, [(x, 780 - fh // 2, 120, fh) for x, fh in [(40, 150), (210, 90), (380, 150)]],
                            890)


def loading_background_wide():
    # Landscape (the interface laid out as 960 x 540): five frames along the foot, under the bar and
    # the quote, the same wall and rail as the upright one.
    frames = [(x, 438 - fh // 2, 120, fh) for x, fh in [(60, 100), (240, 64), (420, 100), (600, 64), (780, 100)]]
    return gallery_backdrop(960, 540, frames, 500)


def shade(alpha):
    return Sheet(8, 8, 1, (10, 8, 20, alpha), fine=1)


def bar(color):
    return rounded((256, 32), 16, color, out=DENSE)


def circle(color, size=128):
    s = Sheet(size, size)
    s.ellipse([0, 0, size - 1, size - 1], fill=color)
    return s


def white():
    return Sheet(8, 8, 1, (255, 255, 255, 255), fine=1)


def sprites():
    save(spot_square((255, 255, 255, 255), (255, 255, 255, 50)), "Spot/spot_inner")
    save(spot_square((120, 255, 140, 255), (120, 255, 140, 90)), "Spot/spot_inner_activated")
    save(ring(256, (255, 255, 255, 230), 0.86, dashed=True), "Spot/spot_outer")
    # Deep enough that the white captions keep 4.5:1 contrast on every face.
    save(button((36, 128, 56, 255), (20, 86, 34, 255)), "Buttons/button_green")
    save(button((110, 110, 118, 255), (78, 78, 84, 255)), "Buttons/button_gray")
    save(button((40, 100, 200, 255), (24, 64, 140, 255)), "Buttons/button_blue")
    save(button((185, 80, 15, 255), (135, 54, 8, 255)), "Buttons/button_orange")
    save(switch(True), "Settings/SwitchOn")
    save(switch(False), "Settings/SwitchOff")
    save(knob(), "Settings/Knob")
    for name, text, color in [("room", "NEW ROOM!", (255, 220, 90, 255)), ("cleaner", "CLEANER!", (140, 230, 255, 255)),
                              ("manager", "MANAGER!", (255, 170, 120, 255)),
                              ("receptionist", "RECEPTIONIST!", (200, 170, 255, 255)),
                              ("painting", "NEW PAINTING!", (255, 240, 150, 255)),
                              ("decor", "NEW DECOR!", (170, 240, 160, 255))]:
        save(title(text, color), "Texts/" + name)
    for i in range(8):
        save(avatar(1000 + i), "Avatars/avatar_%02d" % (i + 1))
    save(icon_coin(), "Icons/coin")
    save(icon_visitor(), "Icons/visitor")
    save(icon_star(), "Icons/star")
    save(icon_gear(), "Icons/settings")
    save(icon_lock(), "Icons/lock")
    save(icon_arrow(), "Icons/arrow")
    save(icon_hand(), "Icons/hand")
    save(dial(), "Icons/dial")
    save(icon_frame(), "Icons/frame")
    save(icon_dust(), "Icons/dust")
    save(icon_garbage(), "Icons/garbage")
    save(icon_bin(), "Icons/bin")
    save(icon_trophy(), "Icons/trophy")
    save(needle(), "Icons/needle")
    save(panel(), "UI/panel")
    save(bar((60, 60, 70, 200)), "UI/bar_back")
    save(bar((250, 200, 50, 255)), "UI/bar_fill")
    save(bar((90, 200, 230, 255)), "UI/bar_fill_blue")
    # Made at the size the joystick is shown (the base 200 units, the handle 84).
    save(circle((40, 40, 50, 140), 200), "UI/joystick_base")
    save(circle((255, 255, 255, 230), 84), "UI/joystick_handle")
    save(circle((120, 90, 220, 255)), "UI/level_badge")
    save(white(), "UI/white")
    save(card((480, 300)), "UI/popup")
    save(card((460, 520)), "UI/settings_panel")
    save(card((480, 720)), "UI/reward_panel")
    save(card((150, 56), (40, 30, 50, 200), (255, 255, 255, 90), 28, 3, DENSE), "UI/pill")
    save(card((460, 64), (30, 24, 40, 225), (255, 255, 255, 120), 32, 3, DENSE), "UI/toast")
    save(card((540, 330), (44, 44, 52, 245), (90, 90, 100, 255), 18, 3), "UI/keyboard")
    save(key(), "UI/key")
    save(loading_background(), "UI/loading_bg")
    save(loading_background_wide(), "UI/loading_bg_wide")
    save(shade(150), "UI/shade")


USERNAMES = """ArtLover42
MonaFan
BrushStroke
GalleryGuru
PixelPicasso
QuietViewer
SundayStroller
CanvasKid
FrescoFred
GildedFrame
MuseMaven
OchreOwl
PastelPanda
Sketchy
TheCritic
VanGoghGo
WatercolorWen
Curio
EaselEddie
StillLifeSam"""


def texts():
    with open(out("usernames.txt"), "w") as f:
        f.write(USERNAMES)


if __name__ == "__main__":
    sprites()
    texts()
    print("assets written under", os.path.normpath(ROOT))
