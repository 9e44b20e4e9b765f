#!/usr/bin/python3
"""Makes the game's interface sprites, avatars and text assets from code (sounds: make_sounds.py).

Run from anywhere: it writes under assets/Resources. Needs Debian's python3-pil and python3-numpy and
fonts-dejavu-core. The outputs are committed, so building the game does not need this tool.
"""
import math
import os
import random
import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def out(path):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def save(img, path):
    img.save(out(path + ".png"))


def rounded(size, radius, fill, outline=None, width=0):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, size[0] - 1, size[1] - 1], radius, fill=fill, outline=outline, width=width)
    return img


def button(color, dark):
    img = rounded((200, 80), 28, dark)
    top = rounded((200, 72), 28, color)
    img.alpha_composite(top, (0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([16, 6, 184, 16], 5, fill=tuple(min(255, c + 40) for c in color[:3]) + (90,))
    return img


def ring(size, color, inner_ratio, dashed=False):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w = max(4, int(size * (1 - inner_ratio) / 2))
    if dashed:
        for a in range(0, 360, 30):
            d.arc([w // 2, w // 2, size - w // 2, size - w // 2], a, a + 18, fill=color, width=w)
    else:
        d.ellipse([w // 2, w // 2, size - w // 2, size - w // 2], outline=color, width=w)
    return img


def spot_square(color, glow):
    img = rounded((256, 256), 40, glow)
    inner = rounded((216, 216), 30, (0, 0, 0, 0), outline=color, width=14)
    img.alpha_composite(inner, (20, 20))
    return img


def switch(on):
    # The track only: the knob is an image of its own that the switch slides from side to side.
    img = rounded((160, 80), 40, (76, 200, 110, 255) if on else (150, 150, 160, 255))
    d = ImageDraw.Draw(img)
    label = "ON" if on else "OFF"
    font = ImageFont.truetype(FONT, 26)
    box = font.getbbox(label)
    x = 40 if on else 120
    d.text((x - (box[2] - box[0]) / 2 - box[0], 40 - (box[3] - box[1]) / 2 - box[1]), label, font=font,
           fill=(255, 255, 255, 230))
    return img


def knob():
    img = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([4, 6, 68, 70], fill=(0, 0, 0, 60))
    d.ellipse([2, 2, 66, 66], fill=(255, 255, 255, 255), outline=(210, 210, 215, 255), width=2)
    return img


def title(text, color):
    font = ImageFont.truetype(FONT, 64)
    box = font.getbbox(text)
    w, h = box[2] - box[0] + 40, box[3] - box[1] + 40
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.text((20 - box[0], 20 - box[1]), text, font=font, fill=color, stroke_width=5, stroke_fill=(60, 40, 20, 255))
    return img


def avatar(seed):
    rnd = random.Random(seed)
    img = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    bg = tuple(rnd.randint(90, 220) for _ in range(3)) + (255,)
    d.ellipse([0, 0, 127, 127], fill=bg)
    skin = rnd.choice([(255, 224, 189), (241, 194, 125), (198, 134, 66), (141, 85, 36), (255, 205, 148)])
    d.ellipse([28, 24, 100, 104], fill=skin + (255,))
    hair = rnd.choice([(40, 30, 20), (120, 70, 30), (230, 200, 90), (200, 60, 40), (90, 90, 90)])
    d.chord([24, 14, 104, 80], 180, 360, fill=hair + (255,))
    for ex in (50, 78):
        d.ellipse([ex - 5, 58, ex + 5, 68], fill=(30, 30, 40, 255))
    if rnd.random() < 0.5:
        d.arc([48, 70, 80, 94], 20, 160, fill=(120, 40, 40, 255), width=4)
    else:
        d.line([52, 84, 76, 84], fill=(120, 40, 40, 255), width=4)
    return img


def icon_coin():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([4, 4, 92, 92], fill=(230, 170, 30, 255), outline=(160, 100, 10, 255), width=6)
    d.ellipse([22, 22, 74, 74], outline=(255, 220, 100, 255), width=5)
    return img


def icon_visitor():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([30, 6, 66, 42], fill=(80, 140, 230, 255))
    d.rounded_rectangle([16, 46, 80, 92], 18, fill=(80, 140, 230, 255))
    return img


def icon_star():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pts = []
    for i in range(10):
        r = 44 if i % 2 == 0 else 19
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((48 + r * math.cos(a), 50 + r * math.sin(a)))
    d.polygon(pts, fill=(255, 200, 40, 255), outline=(190, 120, 0, 255))
    return img


def icon_gear():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for i in range(8):
        a = i * math.pi / 4
        x, y = 48 + 36 * math.cos(a), 48 + 36 * math.sin(a)
        d.ellipse([x - 10, y - 10, x + 10, y + 10], fill=(220, 220, 230, 255))
    d.ellipse([16, 16, 80, 80], fill=(220, 220, 230, 255))
    d.ellipse([36, 36, 60, 60], fill=(0, 0, 0, 0))
    return img


def icon_lock():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.arc([24, 8, 72, 60], 180, 360, fill=(90, 90, 100, 255), width=10)
    d.line([29, 34, 29, 46], fill=(90, 90, 100, 255), width=10)
    d.line([67, 34, 67, 46], fill=(90, 90, 100, 255), width=10)
    d.rounded_rectangle([14, 42, 82, 90], 10, fill=(240, 180, 40, 255))
    return img


def icon_arrow():
    img = Image.new("RGBA", (96, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(48, 124), (6, 70), (32, 70), (32, 4), (64, 4), (64, 70), (90, 70)], fill=(255, 90, 60, 255),
              outline=(150, 30, 20, 255))
    return img


def icon_hand():
    img = Image.new("RGBA", (96, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([36, 4, 56, 70], 10, fill=(255, 255, 255, 255), outline=(60, 60, 60, 255), width=3)
    d.rounded_rectangle([16, 50, 84, 124], 22, fill=(255, 255, 255, 255), outline=(60, 60, 60, 255), width=3)
    return img


def icon_frame():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([8, 14, 88, 82], fill=(214, 170, 80, 255), outline=(140, 100, 30, 255), width=3)
    d.rectangle([18, 24, 78, 72], fill=(120, 190, 230, 255))
    d.polygon([(18, 72), (40, 44), (56, 62), (64, 52), (78, 72)], fill=(70, 150, 80, 255))
    d.ellipse([56, 30, 68, 42], fill=(255, 230, 120, 255))
    return img


def icon_dust():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for x, y, r in [(34, 56, 22), (58, 50, 26), (46, 36, 18), (72, 64, 14)]:
        d.ellipse([x - r, y - r, x + r, y + r], fill=(170, 160, 150, 255))
    for x, y in [(20, 26), (80, 28), (14, 74), (86, 84)]:
        d.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(150, 140, 130, 255))
    return img


def icon_garbage():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(18, 40), (36, 16), (64, 22), (82, 44), (74, 76), (44, 84), (16, 66)], fill=(235, 235, 225, 255),
              outline=(150, 150, 140, 255))
    for a, b in [((30, 36), (52, 50)), ((52, 50), (70, 40)), ((40, 70), (52, 50))]:
        d.line([a, b], fill=(170, 170, 160, 255), width=3)
    return img


def icon_bin():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([14, 14, 82, 28], 5, fill=(70, 160, 90, 255))
    d.rectangle([40, 6, 56, 14], fill=(70, 160, 90, 255))
    d.polygon([(20, 32), (76, 32), (70, 90), (26, 90)], fill=(90, 190, 110, 255))
    for x in (36, 48, 60):
        d.line([x, 42, x, 80], fill=(60, 130, 75, 255), width=4)
    return img


def icon_trophy():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    gold = (250, 200, 50, 255)
    d.arc([6, 14, 40, 50], 90, 270, fill=gold, width=7)
    d.arc([56, 14, 90, 50], 270, 90, fill=gold, width=7)
    d.chord([22, -10, 74, 62], 0, 180, fill=gold)
    d.rectangle([42, 60, 54, 74], fill=gold)
    d.rounded_rectangle([28, 74, 68, 88], 4, fill=(180, 130, 20, 255))
    return img


def dial():
    # A half dial whose sectors hold the arrow's angles from straight up: x4 at 0, x2 at 35 and x1 at
    # 75 degrees, on both sides. Sector edges lie half way between those angles (17.5 and 55).
    w, h = 360, 190
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    cx, cy, r = w / 2, h - 10, 170
    sectors = [(-90, -55, "x1", (90, 200, 90, 255)), (-55, -17.5, "x2", (250, 190, 50, 255)),
               (-17.5, 17.5, "x4", (240, 90, 70, 255)), (17.5, 55, "x2", (250, 190, 50, 255)),
               (55, 90, "x1", (90, 200, 90, 255))]
    font = ImageFont.truetype(FONT, 30)
    for a, b, label, color in sectors:
        # PIL counts degrees clockwise from +x with y down, so straight up is 270.
        d.pieslice([cx - r, cy - r, cx + r, cy + r], 270 + a, 270 + b, fill=color, outline=(255, 255, 255, 255),
                   width=4)
    for a, b, label, color in sectors:
        mid = math.radians((a + b) / 2)
        tx, ty = cx + 0.78 * r * math.sin(mid), cy - 0.78 * r * math.cos(mid)
        box = font.getbbox(label)
        d.text((tx - (box[2] - box[0]) / 2 - box[0], ty - (box[3] - box[1]) / 2 - box[1]), label, font=font,
               fill=(255, 255, 255, 255), stroke_width=3, stroke_fill=(80, 50, 20, 255))
    d.ellipse([cx - 22, cy - 22, cx + 22, cy + 22], fill=(70, 60, 80, 255))
    return img


def needle():
    # The dial's arrow, pointing up from its pivot at the bottom centre.
    img = Image.new("RGBA", (40, 150), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(20, 2), (36, 40), (26, 40), (26, 148), (14, 148), (14, 40), (4, 40)], fill=(60, 50, 70, 255),
              outline=(255, 255, 255, 255))
    return img


def panel():
    return rounded((256, 256), 36, (255, 250, 240, 245), outline=(200, 160, 90, 255), width=8)


def card(size, fill=(255, 250, 240, 250), outline=(200, 160, 90, 255), radius=28, width=6):
    # Panels are drawn at the size they are shown, so that corners stay round (sprites are stretched).
    return rounded(size, radius, fill, outline=outline, width=width)


def key():
    img = rounded((84, 112), 14, (150, 150, 160, 255))
    img.alpha_composite(rounded((84, 104), 14, (250, 250, 252, 255)), (0, 0))
    return img


def loading_background():
    # Portrait backdrop: a warm gallery wall fading to a darker floor, with a row of empty frames.
    w, h = 540, 960
    top, bottom = np.array([122, 44, 56]), np.array([38, 22, 40])
    t = np.linspace(0, 1, h)[:, None]
    rows = (top * (1 - t) + bottom * t).astype(np.uint8)
    arr = np.repeat(rows[:, None, :], w, axis=1)
    img = Image.fromarray(np.dstack([arr, np.full((h, w), 255, np.uint8)]), "RGBA")
    d = ImageDraw.Draw(img)
    for i, (x, fw, fh) in enumerate([(40, 120, 150), (210, 120, 90), (380, 120, 150)]):
        y = 780 - fh // 2
        d.rectangle([x, y, x + fw, y + fh], outline=(214, 170, 80, 255), width=8)
        d.rectangle([x + 12, y + 12, x + fw - 12, y + fh - 12], fill=(160 - 20 * i, 90 + 30 * i, 70 + 40 * i, 120))
    d.rectangle([0, 890, w, 896], fill=(214, 170, 80, 120))
    return img


def shade(alpha):
    return Image.new("RGBA", (8, 8), (10, 8, 20, alpha))


def bar(color):
    return rounded((256, 32), 16, color)


def circle(color, size=128):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse([0, 0, size - 1, size - 1], fill=color)
    return img


def white():
    return Image.new("RGBA", (8, 8), (255, 255, 255, 255))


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
    save(circle((40, 40, 50, 140)), "UI/joystick_base")
    save(circle((255, 255, 255, 230), 64), "UI/joystick_handle")
    save(circle((120, 90, 220, 255)), "UI/level_badge")
    save(white(), "UI/white")
    save(card((480, 300)), "UI/popup")
    save(card((460, 520)), "UI/settings_panel")
    save(card((480, 720)), "UI/reward_panel")
    save(card((150, 56), (40, 30, 50, 200), (255, 255, 255, 90), 28, 3), "UI/pill")
    save(card((460, 64), (30, 24, 40, 225), (255, 255, 255, 120), 32, 3), "UI/toast")
    save(card((540, 330), (44, 44, 52, 245), (90, 90, 100, 255), 18, 3), "UI/keyboard")
    save(key(), "UI/key")
    save(loading_background(), "UI/loading_bg")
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
