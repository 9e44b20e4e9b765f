#!/usr/bin/python3
"""Makes the museum's own pictures: the faces drawn on visitors' heads and the reaction bubbles shown
over them (under assets/Resources/Visitors), and the name plates over the rooms' doorways (under
assets/Resources/Signs). The outputs are committed.

Run from anywhere: python3 tools/make_museum_sprites.py (needs Debian's python3-pil).
"""
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "Visitors")

# (skin, hair, mouth: "smile" / "open" / "flat") per face; the visitor templates pick one each.
FACES = [
    ((255, 214, 178), (70, 45, 25), "smile"),
    ((198, 134, 86), (25, 20, 20), "open"),
    ((241, 194, 140), (220, 180, 80), "flat"),
]


FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SIGNS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "Signs")
# Room number, name and plate colours (ground, letters); the letters keep well over 4.5:1 contrast.
ROOM_SIGNS = [
    (1, "Entrance Hall", (40, 62, 44), (246, 232, 190)),
    (2, "Red Gallery", (92, 22, 28), (250, 226, 160)),
    (3, "Blue Gallery", (24, 34, 72), (236, 236, 250)),
    (4, "Golden Gallery", (70, 50, 18), (255, 232, 150)),
    (5, "Garden Room", (18, 52, 46), (236, 250, 230)),
]


def save(img, name, folder=ROOT):
    os.makedirs(folder, exist_ok=True)
    img.save(os.path.join(folder, name + ".png"))


def sign(number, name, ground, letters, width=512):
    """A name plate four times as wide as tall: a gilt edge, the room number in a disc, the name."""
    h = width // 4
    img = Image.new("RGBA", (width, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    gold = (214, 172, 72, 255)
    d.rounded_rectangle([0, 0, width - 1, h - 1], radius=18, fill=gold)
    d.rounded_rectangle([7, 7, width - 8, h - 8], radius=13, fill=ground + (255,))
    r = h // 2 - 20
    d.ellipse([24, h // 2 - r, 24 + 2 * r, h // 2 + r], fill=gold)
    big = ImageFont.truetype(FONT, 48)
    d.text((24 + r, h // 2), str(number), font=big, fill=ground + (255,), anchor="mm")
    font = ImageFont.truetype(FONT, 50)
    text_w = d.textlength(name, font=font)
    left = 24 + 2 * r + 18
    size = 50
    while text_w > width - left - 24 and size > 20:
        size -= 2
        font = ImageFont.truetype(FONT, size)
        text_w = d.textlength(name, font=font)
    d.text((left + (width - left - 24 - text_w) / 2, h // 2), name, font=font, fill=letters + (255,), anchor="lm")
    return img


def face(skin, hair, mouth, size=256):
    """The front of a head, seen on a square quad: a skin disc with hair, eyes and a mouth; the rest is
    fully transparent so that only the face marks the head."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = size / 256
    d.ellipse([16 * s, 16 * s, 240 * s, 240 * s], fill=skin + (255,))
    d.chord([10 * s, 4 * s, 246 * s, 150 * s], 180, 360, fill=hair + (255,))
    for ex in (92, 164):
        d.ellipse([(ex - 16) * s, 110 * s, (ex + 16) * s, 146 * s], fill=(255, 255, 255, 255))
        d.ellipse([(ex - 8) * s, 120 * s, (ex + 8) * s, 140 * s], fill=(35, 35, 45, 255))
    cheek = (min(skin[0] + 10, 255), max(skin[1] - 40, 0), max(skin[2] - 40, 0), 160)
    for cx in (70, 186):
        d.ellipse([(cx - 16) * s, 156 * s, (cx + 16) * s, 176 * s], fill=cheek)
    lips = (150, 50, 50, 255)
    if mouth == "smile":
        d.arc([88 * s, 140 * s, 168 * s, 200 * s], 20, 160, fill=lips, width=int(9 * s))
    elif mouth == "open":
        d.ellipse([108 * s, 168 * s, 148 * s, 200 * s], fill=lips)
    else:
        d.line([100 * s, 184 * s, 156 * s, 184 * s], fill=lips, width=int(9 * s))
    return img


def bubble(size=128):
    """A round speech bubble with a tail at the bottom: the holder of both reactions."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([4, 4, size - 5, size - 21], fill=(255, 255, 255, 240), outline=(90, 90, 110, 255), width=4)
    d.polygon([(size * 0.42, size - 26), (size * 0.5, size - 3), (size * 0.6, size - 26)], fill=(255, 255, 255, 240))
    return img


def love(size=128):
    """A red heart: the happy reaction."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    red = (230, 45, 80, 255)
    r = size * 0.22
    for cx in (size * 0.33, size * 0.67):
        d.ellipse([cx - r, size * 0.2, cx + r, size * 0.2 + 2 * r], fill=red)
    d.polygon([(size * 0.12, size * 0.38), (size * 0.88, size * 0.38), (size * 0.5, size * 0.86)], fill=red)
    return img


def sad(size=128):
    """A blue frowning face with a tear: the visitor was sent away."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([10, 10, size - 11, size - 11], fill=(110, 160, 235, 255), outline=(40, 70, 140, 255), width=5)
    for ex in (0.36, 0.64):
        d.ellipse([size * ex - 7, size * 0.36, size * ex + 7, size * 0.5], fill=(25, 30, 60, 255))
    d.arc([size * 0.3, size * 0.62, size * 0.7, size * 0.92], 200, 340, fill=(25, 30, 60, 255), width=6)
    d.ellipse([size * 0.6, size * 0.5, size * 0.7, size * 0.64], fill=(200, 235, 255, 255))
    return img


def main():
    for i, (skin, hair, mouth) in enumerate(FACES):
        save(face(skin, hair, mouth), "face_%d" % (i + 1))
    save(bubble(), "bubble")
    save(love(), "love")
    save(sad(), "sad")
    for number, name, ground, letters in ROOM_SIGNS:
        save(sign(number, name, ground, letters), "room_%d" % number, SIGNS)


if __name__ == "__main__":
    main()
