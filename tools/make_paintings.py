#!/usr/bin/python3
"""Writes the paintings' scene content: pictures under assets/Resources/Paintings and the templates
paintings.json (stock paintings in the warehouse, the workshop, the examination room, the bonus
chest, the tutorial stand), the dust item templates and the interface panels ui_workshop.json,
ui_examination.json, ui_bonus_chest.json and ui_painting_panel.json.

World: metres, y up, +z forward, +x right. A painting's picture faces its local -z, as the museum's
location anchors hang it (FRONT below turns every part round at once should that ever change). The warehouse
is the room of 10 x 10 centred on (0, 0, 16) behind the museum; the workshop stands around
x = 200 and the examination room around x = 300, each with its own cameras.
Run from the repository root: /usr/bin/python3 tools/make_paintings.py
"""
import json
import math
import os
import random
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(__file__))
import paint_pictures as pp  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
TEMPLATES = os.path.join(ROOT, "templates")
RESOURCES = os.path.join(ROOT, "Resources")

# The layer of what the player's volumes here can meet: the player's. Visitors, on a layer of their
# own, never react to them, and a crowd standing in them cost a contact test per visitor and step.
PLAYER_ONLY = ["Default"]

# The side of a painting its picture faces: -1 its local -z, +1 its forward.
FRONT = -1
# A quad shows its face to -z; turned round it shows it to +z.
QUAD_TURN = [0, 0, 0] if FRONT < 0 else [0, 180, 0]

# Canvas sizes in metres (width, height) and the frame's border.
CANVAS = {"Portrait": (1.0, 1.3), "Landscape": (1.3, 1.0)}
BORDER = 0.09
HANG_HEIGHT = 1.75
DUST_COUNT = 60

# identifier, style, format, rarity, price, the room whose opening brings it to the warehouse.
# At least one Normal painting: the tutorial takes one. Later arrivals cost more: the museum that opens
# rooms 4 and 5 earns several times what room 1 does.
STOCK = [
    ("painting_01", "mountains", "Portrait", "Normal", 100, 1),
    ("painting_02", "seascape", "Landscape", "Normal", 120, 1),
    ("painting_03", "meadow", "Portrait", "Normal", 150, 1),
    ("painting_04", "forest", "Landscape", "Normal", 150, 1),
    ("painting_05", "grid_abstract", "Portrait", "Normal", 180, 1),
    ("painting_06", "dunes", "Landscape", "Normal", 200, 1),
    ("painting_07", "colour_fields", "Portrait", "Rare", 200, 1),
    ("painting_08", "skyline", "Landscape", "Rare", 250, 1),
    ("painting_09", "lilies", "Portrait", "Rare", 300, 1),
    ("painting_10", "circles", "Landscape", "Rare", 350, 1),
    ("painting_11", "shards", "Portrait", "Epic", 500, 1),
    ("painting_12", "aurora", "Landscape", "Epic", 600, 1),
    ("painting_13", "still_life", "Portrait", "Epic", 700, 1),
    ("painting_14", "starry", "Portrait", "Legendary", 800, 1),
    ("painting_15", "rolling_hills", "Landscape", "Legendary", 1000, 1),
    ("painting_16", "op_art", "Portrait", "Legendary", 1200, 1),
    ("painting_17", "portrait", "Portrait", "Normal", 250, 2),
    ("painting_18", "harbour", "Landscape", "Normal", 250, 2),
    ("painting_19", "fruit_bowl", "Landscape", "Rare", 400, 2),
    ("painting_20", "sunflowers", "Portrait", "Rare", 450, 2),
    ("painting_21", "lighthouse", "Portrait", "Epic", 800, 2),
    ("painting_22", "village", "Landscape", "Epic", 900, 2),
    ("painting_23", "waves", "Landscape", "Legendary", 1400, 2),
    ("painting_24", "strokes", "Portrait", "Normal", 300, 3),
    ("painting_25", "nocturne", "Landscape", "Normal", 300, 3),
    ("painting_26", "portrait", "Portrait", "Rare", 500, 3),
    ("painting_27", "mountains", "Landscape", "Rare", 500, 3),
    ("painting_28", "fruit_bowl", "Portrait", "Epic", 1000, 3),
    ("painting_29", "seascape", "Portrait", "Epic", 1100, 3),
    ("painting_30", "sunflowers", "Landscape", "Legendary", 1600, 3),
    ("painting_31", "forest", "Portrait", "Normal", 400, 4),
    ("painting_32", "village", "Portrait", "Normal", 400, 4),
    ("painting_33", "harbour", "Portrait", "Rare", 650, 4),
    ("painting_34", "strokes", "Landscape", "Rare", 650, 4),
    ("painting_35", "portrait", "Portrait", "Epic", 1300, 4),
    ("painting_36", "starry", "Landscape", "Epic", 1300, 4),
    ("painting_37", "lighthouse", "Landscape", "Legendary", 2000, 4),
    ("painting_38", "dunes", "Portrait", "Normal", 500, 5),
    ("painting_39", "still_life", "Landscape", "Rare", 800, 5),
    ("painting_40", "nocturne", "Portrait", "Rare", 800, 5),
    ("painting_41", "waves", "Portrait", "Epic", 1500, 5),
    ("painting_42", "shards", "Landscape", "Epic", 1500, 5),
    ("painting_43", "portrait", "Portrait", "Legendary", 2400, 5),
    ("painting_44", "aurora", "Portrait", "Legendary", 2400, 5),
]
# The level a painting waits for besides its room. The museum has 26 walls: the stock keeps only a
# little ahead of them (12 to choose from for room 1's four, a few more as rooms 2 to 4 open, then
# about one a level), so the last walls fill one level-up at a time instead of all at once. Three-hour
# games end around level 16 or 17, so the later rooms' paintings come from level 12 to 20, rooms 4
# and 5 taking turns: room 5's first arrive at level 14, within those games, not past their end.
ARRIVAL_LEVEL = {
    "painting_13": 2, "painting_14": 3, "painting_15": 5, "painting_16": 7,
    "painting_17": 2, "painting_18": 2, "painting_19": 3, "painting_20": 4, "painting_21": 9,
    "painting_22": 11, "painting_23": 13,
    "painting_24": 3, "painting_25": 13, "painting_26": 14, "painting_27": 15, "painting_28": 15,
    "painting_29": 16, "painting_30": 17,
    "painting_31": 12, "painting_32": 13, "painting_33": 14, "painting_34": 15, "painting_35": 16,
    "painting_36": 17, "painting_37": 18,
    "painting_38": 14, "painting_39": 15, "painting_40": 16, "painting_41": 17, "painting_42": 18,
    "painting_43": 19, "painting_44": 20,
}
# Wall-label titles by style; a style used more than once takes the next title.
TITLES = {
    "mountains": ["Morning over the Ridge", "Blue Peaks"], "seascape": ["Sunset at Sea", "The Open Water"],
    "meadow": ["Spring Meadow"], "forest": ["Pines in the Mist", "Deep Woods"],
    "grid_abstract": ["Composition in Red"], "dunes": ["Desert Evening", "Red Sands"],
    "colour_fields": ["Three Fields"], "skyline": ["City at Dusk"], "lilies": ["The Pond"],
    "circles": ["Orbits"], "shards": ["Broken Light", "Facets"], "aurora": ["Northern Lights", "Polar Night"],
    "still_life": ["Flowers in a Vase", "Vase and Oranges"], "starry": ["Night of Stars", "Swirling Sky"],
    "rolling_hills": ["Summer Road"], "op_art": ["Vibrations"],
    "portrait": ["Portrait of a Young Man", "The Lady in Grey", "The Merchant", "The Countess"],
    "harbour": ["Boats at the Quay", "The Regatta"], "fruit_bowl": ["Bowl of Fruit", "Apples and Lemons"],
    "sunflowers": ["Sunflowers", "Yellow Bouquet"], "lighthouse": ["The Lighthouse", "Beacon at Dusk"],
    "village": ["Hillside Village", "The Church Tower"], "waves": ["The Great Wave", "Storm Tide"],
    "strokes": ["Gesture No. 1", "Gesture No. 2"], "nocturne": ["Nocturne", "Bridge by Night"],
}


def titles():
    used = {}
    out = []
    for entry in STOCK:
        style = entry[1]
        k = used.get(style, 0)
        used[style] = k + 1
        options = TITLES[style]
        out.append(options[k % len(options)] + ("" if k < len(options) else f" {k // len(options) + 1}"))
    return out


STYLE_INDEX = {f.__name__: i for i, f in enumerate(pp.STYLES)}

FRAME_COLOURS = {
    "Normal": [0.45, 0.3, 0.16, 1],
    "Rare": [0.6, 0.62, 0.66, 1],
    "Epic": [0.36, 0.2, 0.5, 1],
    "Legendary": [0.8, 0.6, 0.2, 1],
}
FRAME_EMISSIVE = {
    "Normal": [0, 0, 0, 1],
    "Rare": [0.03, 0.03, 0.04, 1],
    "Epic": [0.02, 0.0, 0.04, 1],
    "Legendary": [0.06, 0.04, 0.0, 1],
}


def r4(v):
    return [round(float(c), 4) for c in v]


def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = r4(position)
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, colour, texture=None, emissive=None, alpha=None):
    material = {"color": colour}
    if texture:
        material["texture"] = texture
    if emissive:
        material["emissive"] = emissive
    if alpha is not None:
        material["alpha"] = alpha
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def box(name, position, scale, colour, **extra):
    return obj(name, position, [renderer("box", colour, **{k: extra.pop(k) for k in list(extra)
                                                           if k in ("emissive", "texture", "alpha")})],
               scale=r4(scale), **extra)


def light(name, position, colour, intensity, rng, kind="Point", rotation=None, angle=None):
    comp = {"type": "Light", "lightType": kind, "color": colour, "intensity": intensity, "range": rng}
    if angle:
        comp["spotAngle"] = angle
    extra = {"rotation": rotation} if rotation else {}
    return obj(name, position, [comp], **extra)


def save_json(name, data):
    with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# Pictures -------------------------------------------------------------------------------------------

def write_pictures():
    folder = os.path.join(RESOURCES, "Paintings")
    os.makedirs(folder, exist_ok=True)
    for n, (ident, style, fmt, _rarity, _price, _room) in enumerate(STOCK):
        seed = 7000 + 37 * n
        size = pp.PORTRAIT if fmt == "Portrait" else pp.LANDSCAPE
        final = pp.paint(STYLE_INDEX[style], seed, size)
        sanded = pp.sanded(final, seed)
        damaged = pp._separate(pp.damaged(final, seed), sanded)
        pp.to_image(damaged).save(os.path.join(folder, ident + "_damaged.png"))
        pp.to_image(sanded).save(os.path.join(folder, ident + "_sanded.png"))
        pp.to_image(final).save(os.path.join(folder, ident + ".png"))
        pp.to_image(pp.before_after(damaged, final)).save(os.path.join(folder, ident + "_before_after.png"))
    pp.static_dust(1, (128, 128)).save(os.path.join(folder, "static_dust.png"))
    for (ident, _style, _fmt, rarity, _price, _room), title in zip(STOCK, titles()):
        wall_label(title, rarity).save(os.path.join(folder, ident + "_label.png"))
    write_icons()


# The card reads at the examination room's distance on the phone's 540 x 960: its title about 14 px
# high there, its rarity about 10. Still a small card, under half the narrowest frame's width.
LABEL_SIZE = (320, 128)
LABEL_M = (0.48, 0.192)  # metres, the same shape
LABEL_GAP = 0.045  # metres between the frame's foot and the card
FONTS = "/usr/share/fonts/truetype/dejavu/"
RARITY_INK = {"Normal": (120, 84, 50), "Rare": (60, 100, 160), "Epic": (120, 60, 160), "Legendary": (190, 130, 20)}


def _font(name, size):
    try:
        from PIL import ImageFont
        return ImageFont.truetype(FONTS + name, size)
    except OSError:
        from PIL import ImageFont
        return ImageFont.load_default()


def wall_label(title, rarity):
    """The card beside a hung painting: its title, and its rarity in the rarity's colour with stars.
    The letters fill the card (a condensed face, a thin border) so that they stay legible small."""
    w, h = LABEL_SIZE
    img = Image.new("RGB", (w, h), (246, 240, 226))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(150, 135, 110), width=3)
    size = 50
    font = _font("DejaVuSerifCondensed-Bold.ttf", size)
    while d.textlength(title, font=font) > w - 16 and size > 20:
        size -= 2
        font = _font("DejaVuSerifCondensed-Bold.ttf", size)
    d.text((w / 2, 44), title, fill=(45, 35, 28), font=font, anchor="mm")
    stars = {"Normal": 1, "Rare": 2, "Epic": 3, "Legendary": 4}[rarity]
    small = _font("DejaVuSans-Bold.ttf", 34)
    text = rarity.upper()
    tw = d.textlength(text, font=small)
    step, r = 32, 13
    x0 = (w - tw - stars * step - 10) / 2
    d.text((x0, 98), text, fill=RARITY_INK[rarity], font=small, anchor="lm")
    for k in range(stars):
        cx, cy = x0 + tw + 10 + step / 2 + step * k, 97
        pts = [(cx + r * (1 if i % 2 == 0 else 0.45) * math.sin(i * math.pi / 5),
                cy - r * (1 if i % 2 == 0 else 0.45) * math.cos(i * math.pi / 5)) for i in range(10)]
        d.polygon(pts, fill=RARITY_INK[rarity])
    return img


def write_icons():
    """A dust cloud sign for dirty paintings seen from afar."""
    img = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([4, 4, 124, 124], fill=(255, 255, 255, 235), outline=(120, 100, 70, 255), width=5)
    rnd = random.Random(5)
    for _ in range(9):
        x, y, r = 30 + rnd.random() * 68, 40 + rnd.random() * 50, 10 + rnd.random() * 12
        g = rnd.randint(130, 175)
        d.ellipse([x - r, y - r, x + r, y + r], fill=(g, g - 12, g - 30, 255))
    for _ in range(14):
        x, y, r = 22 + rnd.random() * 84, 30 + rnd.random() * 70, 2 + rnd.random() * 3
        d.ellipse([x - r, y - r, x + r, y + r], fill=(110, 95, 70, 255))
    img.save(os.path.join(RESOURCES, "Paintings", "dust_sign.png"))


# Dust items -----------------------------------------------------------------------------------------

DUST_KINDS = {
    "paintings_dust": [0.47, 0.43, 0.37, 1],
    "paintings_dust_dark": [0.32, 0.29, 0.25, 1],
    "paintings_dust_light": [0.6, 0.57, 0.5, 1],
}


def write_dust_templates():
    for name, colour in DUST_KINDS.items():
        save_json(name, {
            "name": "Dust",
            "tag": "Dust",
            "scale": [0.06, 0.06, 0.06],
            "components": [
                renderer("sphere", colour),
                {"type": "Rigidbody", "useGravity": False, "isKinematic": False, "angularDrag": 2},
                {"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                {"type": "DustController"},
            ],
        })


def dust_scale(i, count):
    """Sizes follow a bell over the order of placement, from 0.4 to 0.8 of the largest speck."""
    c = i * 200.0 / max(count - 1, 1)
    return 0.4 + 0.4 * math.exp(-(c - 100) ** 2 / 1800)


def dust_items(seed, width, height):
    """Scatter over the canvas with a margin and a minimum distance, as the dust generator places."""
    rnd = random.Random(seed)
    margin, min_distance = 0.05, 0.09
    placed, items = [], []
    for i in range(DUST_COUNT):
        for _ in range(1000):
            x = rnd.uniform(-width / 2 + margin * width, width / 2 - margin * width)
            y = rnd.uniform(-height / 2 + margin * height, height / 2 - margin * height)
            if all((x - px) ** 2 + (y - py) ** 2 >= min_distance ** 2 for px, py in placed):
                break
        else:
            continue
        placed.append((x, y))
        s = 0.085 * (0.55 + 0.45 * dust_scale(i, DUST_COUNT) / 0.8)
        kind = list(DUST_KINDS)[rnd.randrange(len(DUST_KINDS))]
        items.append({"template": kind, "name": f"Dust{i:02d}", "position": r4([x, y, 0]),
                      "rotation": [0, 0, rnd.randrange(360)], "scale": r4([s, s * 0.8, s * 0.3])})
    return items


# Paintings ------------------------------------------------------------------------------------------

def painting(index, entry, position, yaw, prefix):
    ident, _style, fmt, rarity, price, _room = entry
    w, h = CANVAS[fmt]
    base = f"{prefix}/{name_of(index, entry)}"
    pic = f"Paintings/{ident}"
    stages = []
    for k, (suffix, counted) in enumerate((("_damaged", True), ("_sanded", True), ("", False))):
        comps = [renderer("quad", [1, 1, 1, 1], texture=pic + suffix)]
        if counted:
            comps += [{"type": "PaintableTexture"}, {"type": "ChangeCounter"}]
        stages.append(obj(f"Canvas{k}", [0, 0, 0.012 * FRONT], comps, scale=[w, h, 1], rotation=QUAD_TURN,
                          **({} if k == 0 else {"active": False})))
    fw, fh = w + 2 * BORDER, h + 2 * BORDER
    colour = FRAME_COLOURS[rarity]
    glow = FRAME_EMISSIVE[rarity]
    moulding = [
        box("Top", [0, fh / 2 - BORDER / 2, 0.03 * FRONT], [fw, BORDER, 0.04], colour, emissive=glow),
        box("Bottom", [0, -fh / 2 + BORDER / 2, 0.03 * FRONT], [fw, BORDER, 0.04], colour, emissive=glow),
        box("Left", [-fw / 2 + BORDER / 2, 0, 0.03 * FRONT], [BORDER, fh - 2 * BORDER, 0.04], colour, emissive=glow),
        box("Right", [fw / 2 - BORDER / 2, 0, 0.03 * FRONT], [BORDER, fh - 2 * BORDER, 0.04], colour, emissive=glow),
    ]
    frame = obj("Frame", [0, 0, -0.015 * FRONT], [renderer("box", [c * 0.7 for c in colour[:3]] + [1])],
                scale=[fw, fh, 0.03])
    static = obj("StaticDust", [0, 0, 0.018 * FRONT],
                 [renderer("quad", [1, 1, 1, 1], texture="Paintings/static_dust", alpha=0.95)], scale=[w, h, 1],
                 rotation=QUAD_TURN)
    dynamic = obj("DynamicDust", [0, 0, 0.03 * FRONT], children=dust_items(500 + index, w, h), active=False)
    # The card under the frame's lower right corner, flush with the frame's face.
    lw, lh = LABEL_M
    card = obj("Label", [fw / 2 - lw / 2, -fh / 2 - LABEL_GAP - lh / 2, 0.004 * FRONT],
               [renderer("quad", [1, 1, 1, 1], texture=f"Paintings/{ident}_label")], scale=[lw, lh, 1],
               rotation=QUAD_TURN)
    comps = [
        {"type": "SphereCollider", "isTrigger": True, "center": [0, -1.0, 1.0 * FRONT], "radius": 1.0,
         "touchLayers": PLAYER_ONLY},
        {"type": "PaintingController", "identifier": ident, "format": fmt, "rarity": rarity, "price": price,
         "offset": 1.0, "frame": f"{base}/Frame",
         "canvas": [f"{base}/Canvas0", f"{base}/Canvas1", f"{base}/Canvas2"],
         "staticDust": f"{base}/StaticDust", "dynamicDust": f"{base}/DynamicDust",
         "beforeAfter": f"Paintings/{ident}_before_after"},
    ]
    return obj(name_of(index, entry), position, comps, [frame] + moulding + stages + [static, dynamic, card],
               rotation=[0, yaw, 0])


def name_of(index, entry):
    return f"Painting{index + 1:02d}"


WEST_WALL_X = -4.83
RACKS_X = (-1.2, 2.6)
SLOTS = ([([WEST_WALL_X + 0.03, HANG_HEIGHT, 12.35 + 1.55 * k], 90 * FRONT) for k in range(6)] +
         [([RACKS_X[0] + 0.09, HANG_HEIGHT, 12.7 + 1.55 * k], 90 * FRONT) for k in range(5)] +
         [([RACKS_X[1] + 0.09, HANG_HEIGHT, 12.3 + 1.52 * k], 90 * FRONT) for k in range(5)])


def stock_path(index):
    return "Warehouse/" + name_of(index, STOCK[index]) if index < len(SLOTS) else \
        "Warehouse/Away/" + name_of(index, STOCK[index])


def warehouse():
    """The museum camera looks along -x, so the store shows every painting turned to +x: six on the
    west wall and five on each of two free-standing racks, with aisles between them. These sixteen
    places are slots: the stock controller shows the arrived, unhung paintings on them in stock order,
    and keeps the rest out of sight under "Away". Those stay active in the file, turned like the racks:
    the tutorial may stand any Normal painting on its easel before the stock is first arranged."""
    yaw = 90 * FRONT  # the picture's side to +x
    slots = [obj(f"Slot{k + 1:02d}", position, rotation=[0, yaw, 0]) for k, (position, _) in enumerate(SLOTS)]
    children = [painting(i, e, *SLOTS[i], "Warehouse") for i, e in enumerate(STOCK[:len(SLOTS)])]
    waiting = [painting(i, e, [0, 0, 0], yaw, "Warehouse/Away")
               for i, e in enumerate(STOCK) if i >= len(SLOTS)]
    children.append(obj("Away", [0, -30, 16], children=waiting))
    children.append(obj("Slots", [0, 0, 0], children=slots))
    wood = [0.42, 0.33, 0.25, 1]
    # The west rack stops 1.15 m short of the north wall: the way into the west aisle for a character
    # (0.86 m wide with its skin); the east rack leaves the same way at its north end.
    for n, (rack_x, centre, length) in enumerate(((RACKS_X[0], 15.8, 7.8), (RACKS_X[1], 15.4, 7.4))):
        children.append(obj(f"Rack{n + 1}", [rack_x, 1.3, centre], [renderer("box", wood), {"type": "BoxCollider"}],
                            scale=[0.12, 2.6, length]))
        children.append(box(f"Rack{n + 1}Foot", [rack_x, 0.05, centre], [0.6, 0.1, length], wood))
    children.append(light("LampNorth", [0, 2.8, 18.5], [1, 0.92, 0.8, 1], 0.75, 7))
    children.append(light("LampSouth", [0, 2.8, 13.5], [1, 0.92, 0.8, 1], 0.6, 7))
    stock = {"type": "WarehouseStockController",
             "paintings": [stock_path(i) for i in range(len(STOCK))],
             "arrivalRooms": [e[5] for e in STOCK],
             "arrivalLevels": [ARRIVAL_LEVEL.get(e[0], 1) for e in STOCK],
             "slots": [f"Warehouse/Slots/Slot{k + 1:02d}" for k in range(len(SLOTS))],
             "away": "Warehouse/Away"}
    return obj("Warehouse", [0, 0, 0], [stock], children=children)


# Workshop -------------------------------------------------------------------------------------------

WORKSHOP = (200.0, 0.0, 0.0)
TABLE_TOP = 0.92


def lamp_materials():
    return [{"color": [0.35, 0.08, 0.06, 1], "emissive": [0.05, 0, 0, 1]},
            {"color": [0.2, 1.0, 0.3, 1], "emissive": [0.1, 0.8, 0.2, 1]}]


def tool_common(path):
    return {"powerButton": f"{path}/Lamp", "powerButtonMaterials": lamp_materials(), "screenMargin": -0.1}


def vacuum(path, position):
    comps = [
        {"type": "SphereCollider", "isTrigger": True, "center": [0, -0.1, 0], "radius": 0.13},
        {"type": "VacuumController", **tool_common(path), "suckPoint": f"{path}/Nozzle/SuckPoint",
         "vaccumEffect": f"{path}/Nozzle/SuckPoint/Effect"},
    ]
    children = [
        obj("Body", [0, 0.17, -0.08], [renderer("capsule", [0.85, 0.25, 0.2, 1])], rotation=[60, 0, 0],
            scale=[0.11, 0.17, 0.11]),
        obj("Bag", [0, 0.27, -0.17], [renderer("sphere", [0.25, 0.3, 0.38, 1])], scale=[0.15, 0.13, 0.17]),
        obj("Nozzle", [0, 0.0, 0], [renderer("cylinder", [0.22, 0.22, 0.25, 1])], scale=[0.16, 0.06, 0.16],
            children=[obj("SuckPoint", [0, 1.2, 0], children=[
                obj("Effect", [0, 0, 0], [{"type": "ParticleSystem", "style": "suction", "playOnAwake": False,
                                           "startLifetime": 0.35, "startSpeed": 0.6, "startSize": 0.03,
                                           "startColor": [0.8, 0.75, 0.65, 0.8], "rateOverTime": 40,
                                           "shape": "Sphere", "radius": 0.12, "simulationSpace": "World"}],
                    rotation=[180, 0, 0]),
            ])]),
        obj("BagTrigger", [0, 0.08, 0], [{"type": "SphereCollider", "isTrigger": True, "radius": 0.05}],
            tag="VacuumBag"),
        obj("Lamp", [0.06, 0.25, -0.11], [renderer("sphere", [0.35, 0.08, 0.06, 1])], scale=[0.035, 0.035, 0.035]),
    ]
    return obj("Vacuum", position, comps, children, active=False)


def sander(path, position):
    comps = [
        {"type": "PaintSphere", "radius": 0.15},
        {"type": "SanderController", **tool_common(path), "paintSphere": path,
         "paintLocation": f"{path}/Pad"},
    ]
    children = [
        obj("Body", [0, 0.06, 0], [renderer("box", [0.95, 0.7, 0.15, 1])], scale=[0.26, 0.08, 0.18]),
        obj("Handle", [0, 0.13, 0], [renderer("capsule", [0.2, 0.2, 0.22, 1])], rotation=[0, 0, 90],
            scale=[0.06, 0.1, 0.06]),
        obj("Pad", [0, 0.0, 0], [renderer("box", [0.3, 0.28, 0.25, 1])], scale=[0.28, 0.02, 0.2]),
        obj("Lamp", [0.1, 0.105, -0.06], [renderer("sphere", [0.35, 0.08, 0.06, 1])], scale=[0.035, 0.035, 0.035]),
    ]
    return obj("Sander", position, comps, children, active=False)


def spray(path, position):
    nozzle = f"{path}/Nozzle"
    comps = [
        {"type": "PaintSphere", "radius": 0.2},
        {"type": "SprayController", **tool_common(path), "paintSphere": path,
         "sprayEffect": f"{nozzle}/Spray"},
    ]
    children = [
        obj("Can", [0, 0.16, 0], [renderer("cylinder", [0.2, 0.45, 0.85, 1])], scale=[0.1, 0.12, 0.1]),
        obj("Cap", [0, 0.3, 0], [renderer("cylinder", [0.92, 0.92, 0.95, 1])], scale=[0.07, 0.03, 0.07]),
        obj("Label", [0, 0.16, -0.05], [renderer("quad", [1, 0.85, 0.3, 1])], scale=[0.07, 0.1, 1]),
        # The nozzle looks down at the canvas: the paint lands where its forward axis meets it.
        obj("Nozzle", [0, 0.04, 0], [{"type": "PaintFromNozzle", "paintSphere": path,
                                      "effect": f"{nozzle}/Spray", "maxDistance": 1.0}],
            rotation=[90, 0, 0], children=[
                obj("Spray", [0, 0, 0], [{"type": "ParticleSystem", "style": "spray", "playOnAwake": False,
                                          "startLifetime": 0.3, "startSpeed": 1.2, "startSize": 0.05,
                                          "startColor": [0.85, 0.92, 1.0, 0.6], "rateOverTime": 90,
                                          "shape": "Cone", "angle": 22, "radius": 0.01,
                                          "simulationSpace": "World"}]),
            ]),
        obj("Lamp", [0.045, 0.26, -0.03], [renderer("sphere", [0.35, 0.08, 0.06, 1])], scale=[0.03, 0.03, 0.03]),
    ]
    return obj("Spray", position, comps, children, active=False)


def workshop_setup(name, camera_position, camera_pitch, fov):
    path = f"Workshop/{name}"
    # Tools rest at the near left corner of the canvas, at their working heights: the painting's wall
    # label lies under the frame's right corner, and a tool resting there hid its title.
    rest = [-0.4, 0, -0.82]
    confetti = obj("Confetti", [0, -0.3, 1.4], [{
        "type": "ParticleSystem", "style": "confetti", "playOnAwake": False, "looping": False, "duration": 1,
        "startLifetime": 2.2, "startSpeed": 2.2, "startSize": 0.05, "startColor": [1, 0.35, 0.5, 1],
        "randomBetweenTwoColors": True, "startColor2": [0.3, 0.8, 1, 1], "gravityModifier": 0.25,
        "rateOverTime": 0, "bursts": [{"time": 0, "count": 120}], "shape": "Cone", "angle": 40,
        "radius": 0.3, "simulationSpace": "World"}], rotation=[-90, 0, 0])
    camera = obj("Camera", camera_position, [{"type": "Camera", "fieldOfView": fov,
                                              "backgroundColor": [0.3, 0.26, 0.24, 1]}],
                 rotation=[camera_pitch, 0, 0], children=[confetti])
    return obj(name, [0, 0, 0], children=[
        camera,
        vacuum(f"{path}/Vacuum", [rest[0], TABLE_TOP + 0.1, rest[2]]),
        sander(f"{path}/Sander", [rest[0], TABLE_TOP + 0.06, rest[2]]),
        spray(f"{path}/Spray", [rest[0], TABLE_TOP + 0.35, rest[2]]),
    ], active=False)


def workshop():
    wood = [0.55, 0.38, 0.22, 1]
    table = obj("ArtistTable", [0, TABLE_TOP - 0.05, 0], [
        renderer("box", wood),
        {"type": "BoxCollider"},
    ], scale=[2.4, 0.1, 2.2], layer="ArtistTable")
    legs = [box(f"Leg{i}", [sx * 1.1, (TABLE_TOP - 0.1) / 2, sz * 1.0], [0.1, TABLE_TOP - 0.1, 0.1], [0.4, 0.27, 0.16, 1])
            for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    cloth = box("Cloth", [0, TABLE_TOP + 0.001, 0.05], [1.9, 0.002, 1.9], [0.45, 0.55, 0.5, 1])
    # The tools follow the finger's point on the table, found by a ray: near the table's edge a ray
    # that met its side would lower the point and, drag after drag, sink the suction tool (which keeps
    # its place between visits) under the table. A flat reach as wide as the room, its top flush with
    # the table's, gives every ray the same height.
    reach = obj("TableReach", [0, TABLE_TOP - 0.05, 0], [{"type": "BoxCollider"}], scale=[12, 0.1, 12],
                layer="ArtistTable")
    room = obj("Room", [0, 0, 0], children=[
        box("Floor", [0, -0.05, 0], [12, 0.1, 12], [0.42, 0.36, 0.3, 1]), reach,
        box("WallBack", [0, 2.0, 3.5], [12, 4, 0.2], [0.78, 0.72, 0.62, 1]),
        box("WallLeft", [-3.5, 2.0, 0], [0.2, 4, 12], [0.74, 0.68, 0.58, 1]),
        box("WallRight", [3.5, 2.0, 0], [0.2, 4, 12], [0.74, 0.68, 0.58, 1]),
        box("Shelf", [-2.2, 1.3, 3.3], [1.8, 0.06, 0.35], [0.45, 0.3, 0.18, 1]),
        box("Jar1", [-2.7, 1.45, 3.3], [0.15, 0.25, 0.15], [0.3, 0.55, 0.8, 1]),
        box("Jar2", [-2.3, 1.43, 3.3], [0.12, 0.2, 0.12], [0.85, 0.4, 0.25, 1]),
        box("Jar3", [-1.9, 1.46, 3.3], [0.14, 0.27, 0.14], [0.95, 0.8, 0.3, 1]),
        box("Easel", [2.2, 1.2, 3.0], [0.08, 2.4, 0.08], [0.45, 0.3, 0.18, 1]),
        box("EaselCanvas", [2.2, 1.5, 2.9], [0.9, 1.1, 0.04], [0.95, 0.94, 0.9, 1]),
        table, cloth, *legs,
    ])
    lights = [
        light("LampTable", [0, 2.6, -0.4], [1, 0.95, 0.85, 1], 0.45, 5),
        light("LampWarm", [-1.6, 2.2, -1.5], [1, 0.75, 0.5, 1], 0.25, 5),
        light("LampCool", [1.8, 2.4, 1.0], [0.7, 0.8, 1, 1], 0.2, 5),
    ]
    # Face up with its top away from the camera: a quarter turn about x (after a half turn about y
    # for a picture on the forward side).
    place = obj("PaintingPlace", [0, TABLE_TOP + 0.03, 0.08],
                rotation=[90, 0, 0] if FRONT < 0 else [0, 0.7071068, 0.7071068, 0])
    portrait = workshop_setup("Portrait", [0, 3.25, -1.15], 62, 60)
    landscape = workshop_setup("Landscape", [0, 3.6, -1.3], 62, 60)
    comps = [{"type": "WorkshopManager", "portraitTransform": "Workshop/Portrait",
              "landscapeTransform": "Workshop/Landscape", "paintingLocationTransform": "Workshop/PaintingPlace"}]
    return obj("Workshop", WORKSHOP, comps, [room, *lights, place, portrait, landscape])


# Examination room -----------------------------------------------------------------------------------

EXAMINATION = (300.0, 0.0, 0.0)


def examination_setup(name, distance):
    # Low and looking up a little, so the painting stands above the price panel at the bottom.
    camera = obj("Camera", [0, 1.15, -distance], [{"type": "Camera", "fieldOfView": 55,
                                                   "backgroundColor": [0.12, 0.1, 0.12, 1]}], rotation=[-6, 0, 0])
    return obj(name, [0, 0, 0], children=[camera], active=False)


def examination_room():
    velvet = [0.45, 0.08, 0.12, 1]
    room = obj("Room", [0, 0, 0], children=[
        box("Floor", [0, -0.05, 0], [10, 0.1, 10], [0.2, 0.16, 0.14, 1]),
        box("Backdrop", [0, 2.2, 1.2], [8, 4.4, 0.1], velvet),
        # Low enough that the wall label under the frame shows whole above the plinth's front edge.
        box("Plinth", [0, 0.3, 0.25], [1.6, 0.6, 0.8], [0.88, 0.86, 0.82, 1]),
        box("PlinthTop", [0, 0.62, 0.25], [1.7, 0.04, 0.9], [0.75, 0.62, 0.3, 1], emissive=[0.1, 0.07, 0, 1]),
        box("Stand", [0, 0.87, 0.1], [0.08, 0.46, 0.08], [0.3, 0.3, 0.32, 1]),
        # The rope is nearer the cameras than the painting, so it shows higher on screen than its
        # height says: at 0.9 m it crossed the wall label of a tall painting. Low, it runs along the
        # plinth's front edge and leaves the label to the painting.
        box("RopeLeft", [-1.8, 0.4, -0.9], [0.06, 0.8, 0.06], [0.75, 0.62, 0.3, 1]),
        box("RopeRight", [1.8, 0.4, -0.9], [0.06, 0.8, 0.06], [0.75, 0.62, 0.3, 1]),
        box("Rope", [0, 0.75, -0.9], [3.6, 0.03, 0.03], velvet),
    ])
    lights = [
        light("Spot", [0, 3.4, -1.4], [1, 0.95, 0.85, 1], 1.6, 7, "Spot", rotation=[55, 0, 0], angle=55),
        light("Fill", [-2.0, 2.0, -2.0], [0.8, 0.75, 0.9, 1], 0.5, 5),
        light("Rim", [2.0, 2.4, 0.5], [1, 0.85, 0.7, 1], 0.4, 4),
    ]
    place = obj("PaintingPlace", [0, 1.75, 0.1], rotation=[0, 90 + 90 * FRONT, 0])  # facing the cameras
    comps = [{"type": "ExaminationRoomManager", "portraitTransform": "ExaminationRoom/Portrait",
              "landscapeTransform": "ExaminationRoom/Landscape",
              "paintingLocationTransform": "ExaminationRoom/PaintingPlace"}]
    return obj("ExaminationRoom", EXAMINATION, comps,
               [room, *lights, place, examination_setup("Portrait", 3.3), examination_setup("Landscape", 3.8)])


# Bonus chest ----------------------------------------------------------------------------------------

# The chest shows its candidates with the world rotation (0, 90, 0), their pictures to +x or -x by
# FRONT, and faces the same way: its zone and spot lie on that side, where the shown painting looks.
# It stands at the back of the east aisle, clear of the rack's paintings.
CHEST = (3.0 if FRONT > 0 else 4.0, 0.0, 20.15)


def curve(path, prop, keys):
    c = {"property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}
    if path:
        c["path"] = path
    return c


def bonus_chest():
    gold = [0.9, 0.72, 0.25, 1]
    wood = [0.5, 0.28, 0.14, 1]
    body_animator = {
        "type": "Animator",
        "parameters": [{"name": "rotate", "type": "Trigger"}, {"name": "shake", "type": "Trigger"}],
        "states": [
            {"name": "Shake", "length": 1.6, "loop": True, "curves": [curve("", "LocalRotation", [
                (0, [0, 0, 0]), (0.1, [0, 0, 6]), (0.2, [0, 0, -6]), (0.3, [0, 0, 4]), (0.4, [0, 0, -4]),
                (0.5, [0, 0, 0]), (1.6, [0, 0, 0])])]},
            {"name": "Idle", "length": 1, "loop": True},
            {"name": "Rotate", "length": 1.0, "endOperation": "DidRotate", "curves": [curve("", "LocalRotation", [
                (0, [0, 0, 0]), (0.5, [0, 180, 0]), (1.0, [0, 360, 0])]), curve("", "LocalPosition", [
                    (0, [0, 0, 0]), (0.5, [0, 0.25, 0]), (1.0, [0, 0, 0])])]},
        ],
        "transitions": [
            {"from": "Any State", "to": "Rotate", "conditions": [{"mode": "If", "parameter": "rotate"}]},
            {"from": "Any State", "to": "Shake", "conditions": [{"mode": "If", "parameter": "shake"}]},
            {"from": "Rotate", "to": "Idle", "hasExitTime": True, "exitTime": 1},
        ],
        "defaultState": "Shake",
    }
    lid_animator = {
        "type": "Animator",
        "parameters": [{"name": "open", "type": "Trigger"}, {"name": "close", "type": "Trigger"}],
        "states": [
            {"name": "Closed", "length": 1, "loop": True,
             "curves": [curve("", "LocalRotation", [(0, [0, 0, 0])])]},
            {"name": "Open", "length": 0.5, "curves": [curve("", "LocalRotation", [(0, [0, 0, 0]), (0.5, [-110, 0, 0])])]},
            {"name": "Close", "length": 0.4, "endOperation": "DidCloseChest",
             "curves": [curve("", "LocalRotation", [(0, [-110, 0, 0]), (0.4, [0, 0, 0])])]},
        ],
        "transitions": [
            {"from": "Any State", "to": "Open", "conditions": [{"mode": "If", "parameter": "open"}]},
            {"from": "Any State", "to": "Close", "conditions": [{"mode": "If", "parameter": "close"}]},
            {"from": "Close", "to": "Closed", "hasExitTime": True, "exitTime": 1},
        ],
        "defaultState": "Closed",
    }
    display_animator = {
        "type": "Animator", "enabled": False,
        "states": [{"name": "Float", "length": 3, "loop": True, "curves": [
            curve("", "LocalPosition", [(0, [0, 2.1, 0]), (1.5, [0, 2.22, 0]), (3, [0, 2.1, 0])])]}],
    }
    lid = obj("Lid", [0, 0.7, 0.4], [lid_animator, {"type": "BonusChestUpAnimatorController",
                                                    "bonusChestController": "BonusChest"}], children=[
        box("Top", [0, 0.08, -0.4], [1.3, 0.16, 0.82], wood),
        box("Band", [0, 0.09, -0.4], [0.14, 0.18, 0.84], gold, emissive=[0.15, 0.1, 0, 1]),
        box("Lock", [0, 0.0, -0.82], [0.16, 0.16, 0.05], gold, emissive=[0.2, 0.15, 0, 1]),
    ])
    body = obj("Body", [0, 0, 0], [body_animator, {"type": "BonusChestAnimatorController",
                                                  "bonusChestController": "BonusChest", "delay": 1}], children=[
        box("Base", [0, 0.35, 0], [1.3, 0.7, 0.8], wood),
        box("BandLeft", [-0.45, 0.35, 0], [0.1, 0.72, 0.82], gold, emissive=[0.15, 0.1, 0, 1]),
        box("BandRight", [0.45, 0.35, 0], [0.1, 0.72, 0.82], gold, emissive=[0.15, 0.1, 0, 1]),
        box("Glow", [0, 0.71, 0], [1.1, 0.02, 0.6], [1, 0.9, 0.5, 1], emissive=[0.9, 0.7, 0.2, 1]),
        lid,
    ])
    effect = obj("Effect", [0, 0.9, 0], [{"type": "ParticleSystem", "style": "sparkle", "playOnAwake": False,
                                          "startLifetime": 1.4, "startSpeed": 0.9, "startSize": 0.12,
                                          "startColor": [1, 0.85, 0.35, 1], "rateOverTime": 30,
                                          "shape": "Cone", "angle": 25, "radius": 0.4}], rotation=[-90, 0, 0])
    selected = obj("SelectedEffect", [0, 2.1, 0], [{"type": "ParticleSystem", "style": "confetti",
                                                    "playOnAwake": False, "looping": False, "duration": 1,
                                                    "startLifetime": 1.8, "startSpeed": 3, "startSize": 0.08,
                                                    "startColor": [1, 0.4, 0.5, 1], "randomBetweenTwoColors": True,
                                                    "startColor2": [0.4, 0.8, 1, 1], "gravityModifier": 0.4,
                                                    "rateOverTime": 0, "bursts": [{"time": 0, "count": 90}],
                                                    "shape": "Sphere", "radius": 0.4, "simulationSpace": "World"}])
    display = obj("Paintings", [0, 2.1, 0], [display_animator])
    spot = obj("Spot", [0, 0.01, -1.2], [renderer("plane", [0.95, 0.75, 0.25, 1])], scale=[0.07, 1, 0.07])
    comps = [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, -0.7], "size": [2.6, 2, 2.6], "touchLayers": PLAYER_ONLY},
        {"type": "BonusChestController", "effect": "BonusChest/Effect", "selectedEffect": "BonusChest/SelectedEffect",
         "chestAnimator": "BonusChest/Body", "chestTopAnimator": "BonusChest/Body/Lid",
         "paintingsTransform": "BonusChest/Paintings"},
    ]
    return obj("BonusChest", CHEST, comps, [body, effect, selected, display, spot], rotation=[0, -90 * FRONT, 0])


# Tutorial stand -------------------------------------------------------------------------------------

def tutorial_stand():
    wood = [0.5, 0.34, 0.2, 1]
    # The picture turned to +x, towards the museum camera.
    return obj("TutorialStand", [3.6, 0, 2.6], children=[
        box("LegLeft", [-0.45, 0.8, -0.1 * FRONT], [0.07, 1.6, 0.07], wood, rotation=[0, 0, -8]),
        box("LegRight", [0.45, 0.8, -0.1 * FRONT], [0.07, 1.6, 0.07], wood, rotation=[0, 0, 8]),
        box("LegBack", [0, 0.8, -0.45 * FRONT], [0.07, 1.7, 0.07], wood, rotation=[15 * FRONT, 0, 0]),
        box("Ledge", [0, 0.72, -0.02 * FRONT], [1.2, 0.05, 0.16], wood),
        obj("PaintingAnchor", [0, 1.45, 0]),
    ], rotation=[0, 90 * FRONT, 0])


# The template -----------------------------------------------------------------------------------------

def paintings_template():
    manager = {"type": "PaintingManager",
               "paintingControllers": [stock_path(i) for i in range(len(STOCK))],
               "bonusChestController": "BonusChest",
               "tutoPaintingTransform": "TutorialStand/PaintingAnchor"}
    root = obj("Paintings", [0, 0, 0], [manager], [warehouse(), workshop(), examination_room(), bonus_chest(),
                                                  tutorial_stand()])
    return root


def main():
    write_pictures()
    write_dust_templates()
    template = paintings_template()
    save_json("paintings", template)
    import make_painting_panels  # noqa: E402
    make_painting_panels.main()


if __name__ == "__main__":
    main()
