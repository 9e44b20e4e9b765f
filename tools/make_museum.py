#!/usr/bin/env python3
"""Writes the museum building and its run-time templates under assets/templates/.

World: metres, y up, +z forward, +x right. Room 1 is 14 x 14 centred on the origin; rooms 2 and 4
continue east, rooms 3 and 5 west; the entrance forecourt lies on room 1's -z side and the warehouse
behind it on the +z side. The camera looks west (along -x) and down, so every picture hangs on a
west wall, facing east into its room and at the camera; the walls between the camera and the player
fade (WallFadeController). Run from the repository root: /usr/bin/python3 tools/make_museum.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_player  # noqa: E402
import museum_decor  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")
NAV = "NavMeshSurface"
WALL_H = 3.0
WALL_T = 0.3
ROOM = 14.0
DOOR_W = 3.0

ROOM_CENTRES = {1: (0, 0), 2: (14, 0), 3: (-14, 0), 4: (28, 0), 5: (-28, 0)}
# Doorway centre, the two rooms it joins, and whether it runs along x (wall normal x).
DOORWAYS = [((7, 0), 1, 2), ((-7, 0), 1, 3), ((21, 0), 2, 4), ((-21, 0), 3, 5)]
LOCATIONS_PER_ROOM = {1: 4, 2: 5, 3: 5, 4: 6, 5: 6}
ENTRANCE_DOOR = (0, -7)
WAREHOUSE = {"centre": (0, 16), "size": (10, 10)}
PASSAGE = {"centre": (0, 9), "size": (3, 4)}
# Room 1's walls east and west of the painting lines (x = +-4) are free beside the doorways (z = 0).
# Room 1's west wall carries its pictures; the bin, the robot's base and the office stand on the
# east side, behind the wall nearest the camera (which fades while the player is behind it).
BIN = (5.6, -5.6)
ROBOT_BASE = (5.8, -3.5)
OFFICE_DESK = (2.6, 4.6)  # north of the room; the manager sits west of the desk facing the camera
ENTRANCE_SPOT = (2.2, -5.0)  # clear of the receptionist's spot and the south-east picture by a figure's width
EXITS = [(-5.0, -11.0), (5.0, -11.0)]  # the last one is the closest exit


def colour(r, g, b, a=1.0):
    return [r, g, b, a]


def rot_y(yaw, v):
    """Rotates v by yaw degrees about +y (left-handed: +90 takes +z to +x)."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    x, y, z = v
    return [x * c + z * s, y, -x * s + z * c]


def local(parent_pos, parent_yaw, world_pos):
    d = [world_pos[i] - parent_pos[i] for i in range(3)]
    return [round(c, 4) for c in rot_y(-parent_yaw, d)]


def obj(name, position=(0, 0, 0), components=None, children=None, **extra):
    o = {"name": name, "position": [round(float(c), 4) for c in position]}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, col):
    return {"type": "MeshRenderer", "mesh": mesh, "material": {"color": col}}


def box(name, centre, size, col, layer=None, solid=True, **extra):
    comps = [renderer("box", col)]
    if solid:
        comps.append({"type": "BoxCollider"})
    o = obj(name, centre, comps, scale=list(size), **extra)
    if layer:
        o["layer"] = layer
    return o


def floor(name, cx, cz, sx, sz, col, texture="parquet", metres=2):
    o = box(name, (cx, -0.1, cz), (sx, 0.2, sz), col, layer=NAV)
    textured(o["components"][0]["material"], texture, metres)
    return o


def wall(name, cx, cz, sx, sz, col=colour(0.93, 0.9, 0.84)):
    o = box(name, (cx, WALL_H / 2, cz), (sx, WALL_H, sz), col, layer=NAV)
    textured(o["components"][0]["material"], "plaster", 2)
    o["_wall"] = True
    return o


def wall_with_gap(prefix, fixed, axis, lo, hi, gap_centre=None, gap=DOOR_W):
    """A wall along `axis` ('x' or 'z') at the other coordinate `fixed`, from lo to hi, with a gap."""
    pieces = []
    spans = [(lo, hi)] if gap_centre is None else [(lo, gap_centre - gap / 2), (gap_centre + gap / 2, hi)]
    for i, (a, b) in enumerate(spans):
        if b - a <= 0.01:
            continue
        mid, length = (a + b) / 2, b - a
        if axis == "x":
            pieces.append(wall(f"{prefix}_{i}", mid, fixed, length, WALL_T))
        else:
            pieces.append(wall(f"{prefix}_{i}", fixed, mid, WALL_T, length))
    return pieces


# The layers of what a volume the player steps into can meet: the player's (litter and the robot are on
# it too). Visitors, on a layer of their own, never react to these, and a crowd standing and walking
# in them cost a contact test per visitor and step.
PLAYER_ONLY = ["Default"]


TRIGGER_Y, TRIGGER_H = 0.6, 0.8  # centre and height of the volumes the player steps into


def floor_square(position, size):
    """The square the player stands on, drawn just above the floor."""
    return obj("Spot", position, [{"type": "MeshRenderer", "mesh": "plane",
                                   "material": {"color": colour(0.3, 0.75, 1.0), "texture": "Spot/spot_inner"}}],
               scale=[size / 10, 1, size / 10])


def queue(path, position, yaw, kind, line_start, line_yaw, spot_size=(1.4, 1.0, 1.4), max_visitors=5,
          tag=None, cash_at=None, extra_components=None, extra_children=None, trigger_centre=(0, 0, 0), spot=True,
          spacing=1.0):
    """A waiting queue: its object is the player's spot (trigger); "Queue" gives the first slot and the
    line's axis (its right vector); "Cash" anchors the cash stack. path: from the template's root.

    Trigger volumes are kept clear of the floor and the walls (0.2 m up, 0.8 m tall): a static volume
    touching static geometry is a pair the physics tests on every step for nothing."""
    name = path.split("/")[-1]
    pos = [position[0], 0.5, position[1]]
    line = [line_start[0], 0, line_start[1]]
    cash = [cash_at[0], 0.05, cash_at[1]] if cash_at else [position[0], 0.05, position[1]]
    comps = [
        {"type": "BoxCollider", "isTrigger": True, "touchLayers": PLAYER_ONLY, "size": [spot_size[0], TRIGGER_H, spot_size[2]],
         "center": [trigger_centre[0], TRIGGER_Y - 0.5, trigger_centre[2]]},
        {"type": "WaitingQueueController", "waitingQueueType": kind, "spacing": spacing,
         "maxWaitingVisitors": max_visitors, "cashPrefab": "museum_cash", "cashTransform": path + "/Cash"},
    ] + (extra_components or [])
    children = [
        obj("Queue", local(pos, yaw, line), rotation=[0, line_yaw - yaw, 0]),
        obj("Cash", local(pos, yaw, cash), rotation=[0, 0, 0]),
    ] + ([floor_square([0, -0.49, 0], spot_size[0])] if spot else []) + (extra_children or [])
    o = obj(name, pos, comps, children, rotation=[0, yaw, 0])
    if tag:
        o["tag"] = tag
    return o


# Floor rectangles (x0, z0, x1, z1) a cash stack must keep clear of: a note inside a desk can never be
# picked up, and one on a hire spot's square pays into the spot while the player collects it.
def _rect(centre, size):
    return (centre[0] - size[0] / 2, centre[1] - size[1] / 2, centre[0] + size[0] / 2, centre[1] + size[1] / 2)


ENTRANCE_DESK = ((1.8, -4.1), (2.2, 0.6))  # centre and size on the floor
OFFICE_DESK_RECT = _rect((OFFICE_DESK[0] + 0.6, OFFICE_DESK[1]), (0.7, 2.0))
# The hire spots' squares (1.6 m) as tools/make_player.py places them.
HIRE_SPOTS = [(-0.5, -3.8), (3.8, -2.2), (2.8, 2.0)]
KEEP_CLEAR = [_rect(*ENTRANCE_DESK), OFFICE_DESK_RECT] + [_rect(c, (1.6, 1.6)) for c in HIRE_SPOTS]


def StackPlaces(anchor, yaw):
    """The ground places of a cash stack: 3 x 3, 0.38 apart along the location's forward, 0.25 along
    its right."""
    f = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    r = (math.sin(math.radians(yaw + 90)), math.cos(math.radians(yaw + 90)))
    return [(anchor[0] + f[0] * 0.38 * i + r[0] * 0.25 * j, anchor[1] + f[1] * 0.38 * i + r[1] * 0.25 * j)
            for i in range(3) for j in range(3)]


def StackIsClear(anchor, yaw, cx, cz, margin=0.5):
    """Whether every place keeps margin (the player's reach) from what must stay clear and from the
    room's walls."""
    inner = ROOM / 2 - WALL_T - margin
    for x, z in StackPlaces(anchor, yaw):
        if abs(x - cx) > inner or abs(z - cz) > inner:
            return False
        for x0, z0, x1, z1 in KEEP_CLEAR:
            if x0 - margin <= x <= x1 + margin and z0 - margin <= z <= z1 + margin:
                return False
    return True


def CashAnchor(front, fx, fz, yaw, cx, cz):
    """Beside the head of the line, on whichever side is clear, moved towards the wall if neither is."""
    for back in (0.0, 0.8):
        for side in (1, -1):
            anchor = (front[0] - side * fz * 1.2 - fx * back, front[1] + side * fx * 1.2 - fz * back)
            if StackIsClear(anchor, yaw, cx, cz):
                return anchor
    raise SystemExit(f"no clear place for the cash stack of the line at {front}")


# Where each room's pictures hang: along its west wall, which faces the camera, on both sides of the
# doorway (z = 0) or, in room 5, along the whole outer wall. Room 1 keeps the wall's middle clear for
# the spot at its doorway, and its four close enough together for one tutorial view to show them.
LOCATION_ZS = {
    1: [-4.2, -2.4, 2.4, 4.2],
    2: [-5.0, -2.6, 2.4, 4.15, 5.9],
    3: [-5.0, -2.6, 2.4, 4.15, 5.9],
    4: [-5.9, -4.15, -2.4, 2.4, 4.15, 5.9],
    5: [-5.5, -3.3, -1.1, 1.1, 3.3, 5.5],
}
LINE_SPACING = 0.7  # slot 5 of a line stays short of the middle of the room


def painting_locations(room, cx, cz, count):
    """Locations on the room's west wall, facing +x: the camera looks west, so the pictures face it."""
    wx = cx - ROOM / 2
    fx, fz = 1, 0
    out = []
    zs = LOCATION_ZS[room]
    assert len(zs) == count, (room, zs, count)
    for used, z in enumerate(zs, start=1):
        wz = cz + z
        facing_yaw = math.degrees(math.atan2(fx, fz))  # yaw that looks along (fx, fz)
        # right(yaw) = forward(yaw + 90). The location's right points into the room, so a served
        # visitor, who looks along -right, faces the picture; the line leaves the picture straight
        # out into the room along the same right vector.
        yaw = facing_yaw - 90
        front = (wx + fx * 2.2, wz + fz * 2.2)
        pos = [wx + fx * 0.2, 0.5, wz + fz * 0.2]
        name = f"Location_{room}_{used}"
        path = f"Rooms/Room{room}/{name}"
        # The target marks the top centre of the picture to hang (a painting hangs half its height
        # below it) and gives its turn: a painting's picture faces its -z, so the target's forward
        # points into the wall. While the place is free it shows an empty frame on the wall.
        into_wall_yaw = math.degrees(math.atan2(-fx, -fz))
        target = obj("Target", local(pos, yaw, [wx + fx * 0.17, 2.45, wz + fz * 0.17]),
                     rotation=[0, into_wall_yaw - yaw, 0], children=free_place_marker())
        # Over the free place, pointing down at it, while the player carries a restored painting.
        arrow = obj("Arrow", local(pos, yaw, [wx + fx * 0.45, 2.6, wz]), [bob_animator()],
                    [wall_arrow()], active=False)
        location = {"type": "PaintingLocationController", "identifier": f"location-{room}-{used}",
                    "locationTarget": path + "/Target", "arrowSign": path + "/Arrow"}
        cash_at = CashAnchor(front, fx, fz, yaw, cx, cz)
        loc = queue(path, (pos[0], pos[2]), yaw, "Painting", front, yaw, spot_size=(1.2, 1.0, 0.6),
                    tag="PaintingLocation", cash_at=cash_at,
                    extra_components=[location], extra_children=[target, arrow],
                    # From just off the wall's face to 1.35 m out into the room (local +x): walking up to the
                    # picture hangs it, with no need to push into the wall.
                    trigger_centre=(0.75, 0, 0), spot=False, spacing=LINE_SPACING)
        loc["position"][1] = 0.5
        loc["_wall"] = "always"  # the picture fades with the wall it hangs on
        out.append(loc)
    return out


GOLD = colour(1.0, 0.8, 0.25)


def free_place_marker():
    """An empty gilt frame outline on the wall, a hook above it and a faint glow inside, where a
    painting will hang. Children of the target: hidden with it once a painting hangs."""
    glow = {"type": "MeshRenderer", "mesh": "box",
            "material": {"color": colour(1.0, 0.9, 0.5), "emissive": colour(0.35, 0.3, 0.12), "alpha": 0.35}}
    bar = lambda name, pos, size: obj(name, pos, [{"type": "MeshRenderer", "mesh": "box", "material": {
        "color": GOLD, "emissive": colour(0.45, 0.35, 0.1)}}], scale=list(size))
    w, h, t = 1.2, 1.45, 0.07
    return [obj("FreePlace", (0, -0.74, 0), children=[
        obj("Glow", (0, 0, 0.01), [glow], scale=[w, h, 0.01]),
        bar("Top", (0, h / 2, -0.02), (w + t, t, 0.04)),
        bar("Bottom", (0, -h / 2, -0.02), (w + t, t, 0.04)),
        bar("Left", (-w / 2, 0, -0.02), (t, h, 0.04)),
        bar("Right", (w / 2, 0, -0.02), (t, h, 0.04)),
        bar("Hook", (0, h / 2 + 0.12, -0.03), (0.1, 0.1, 0.06)),
    ])]


def bob_animator():
    return {"type": "Animator", "states": [{"name": "Bob", "length": 1, "loop": True, "curves": [
        curve("Head", "LocalPosition", [(0, (0, 0.4, 0)), (0.5, (0, 0.1, 0)), (1, (0, 0.4, 0))]),
    ]}], "defaultState": "Bob"}


def wall_arrow():
    col = {"color": colour(1, 0.45, 0.2), "emissive": colour(0.5, 0.18, 0.05)}
    return obj("Head", (0, 0.35, 0), children=[
        obj("Tip", (0, 0, 0), [{"type": "MeshRenderer", "mesh": "box", "material": col}],
            rotation=[45, 0, 0], scale=[0.08, 0.32, 0.32]),
        obj("Shaft", (0, 0.35, 0), [{"type": "MeshRenderer", "mesh": "box", "material": col}],
            scale=[0.08, 0.45, 0.14]),
    ])


# Each room's own look: the covering of the wall its pictures hang on, its floor, and its name on the
# sign over the doorway (Resources/Signs/room_N, made by tools/make_museum_sprites.py).
ROOM_STYLES = {
    1: {"wall": colour(0.55, 0.66, 0.55), "floor": colour(0.78, 0.66, 0.5), "floorTexture": "parquet"},
    2: {"wall": colour(0.56, 0.2, 0.22), "floor": colour(0.62, 0.46, 0.32), "floorTexture": "parquet"},
    3: {"wall": colour(0.22, 0.3, 0.5), "floor": colour(0.86, 0.85, 0.82), "floorTexture": "marble"},
    4: {"wall": colour(0.8, 0.62, 0.3), "floor": colour(0.45, 0.2, 0.22), "floorTexture": "carpet"},
    5: {"wall": colour(0.2, 0.42, 0.38), "floor": colour(0.7, 0.58, 0.44), "floorTexture": "parquet"},
}
RESOURCES = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources")


def textured(material, texture, metres):
    """Tiles a texture of ours over the surface in world space once the renderer offers it: until the
    picture exists, the plain colour stands."""
    if os.path.exists(os.path.join(RESOURCES, "Museum", texture + ".png")):
        material["texture"] = "Museum/" + texture
        material["worldUv"] = metres
    return material


def textured_box(name, centre, size, col, texture, metres, layer=None, solid=True, **extra):
    o = box(name, centre, size, col, layer=layer, solid=solid, **extra)
    textured(o["components"][0]["material"], texture, metres)
    return o


def room_dressing(room, cx, cz):
    """What makes a room its own: the wall covering and skirting behind its pictures, the sign over
    its doorway, benches facing the pictures, plants in the corners and rope posts along the walk
    through the middle. None of it is walkable or solid: it carves nothing out of the floor."""
    style = ROOM_STYLES[room]
    wx = cx - ROOM / 2 + WALL_T / 2
    spans = [(-ROOM / 2 + WALL_T / 2, ROOM / 2 - WALL_T / 2)]
    has_door = any(abs(d[0][0] - (cx - ROOM / 2)) < 0.01 for d in DOORWAYS)
    if has_door:
        spans = [(-ROOM / 2 + WALL_T / 2, -DOOR_W / 2), (DOOR_W / 2, ROOM / 2 - WALL_T / 2)]
    out = []
    for i, (a, b) in enumerate(spans):
        mid, length = cz + (a + b) / 2, b - a
        out.append(textured_box(f"Covering_{i}", (wx + 0.005, WALL_H / 2, mid), (0.01, WALL_H, length),
                                style["wall"], "plaster", 2, solid=False, _wall="always"))
        out.append(textured_box(f"Skirting_{i}", (wx + 0.02, 0.09, mid), (0.04, 0.18, length),
                                colour(0.3, 0.22, 0.16), "skirting", 1, solid=False, _wall="always"))
    sign_y, sign_w = (2.72, 2.2) if has_door else (2.78, 1.6)
    if has_door:
        out.append(box("Lintel", (wx - WALL_T / 2, 2.7, cz), (WALL_T, 0.6, DOOR_W), colour(0.93, 0.9, 0.84),
                       solid=False, _wall="always"))
    # Over a doorway the sign hangs clear of the closed door's leaf, which stands out of the wall.
    out.append(obj("Sign", (wx + (0.12 if has_door else 0.02), sign_y, cz), [
        {"type": "MeshRenderer", "mesh": "quad", "material": {"color": colour(1, 1, 1), "texture": f"Signs/room_{room}"}}],
        rotation=[0, -90, 0], scale=[sign_w, sign_w / 4, 1], _wall="always"))
    wood, cushion = colour(0.4, 0.27, 0.17), style["wall"]
    if room == 1:
        # The entrance hall's floor belongs to its desks, spots, bin and robot: only plants, in the
        # corners beside the pictures.
        return out + [plant(f"Plant_{i}", (cx - 6.2, 0, cz + z), colour(0.25, 0.55, 0.28))
                      for i, z in enumerate((6.2, -6.2))]
    for i, z in enumerate((-4.2, 4.2)):
        bx = cx + 2.6
        out.append(obj(f"Bench_{i}", (bx, 0, cz + z), children=[
            box("Seat", (0, 0.42, 0), (0.5, 0.1, 1.8), cushion, solid=False),
            box("Frame", (0, 0.33, 0), (0.56, 0.08, 1.9), wood, solid=False),
            box("LegA", (0, 0.16, -0.8), (0.46, 0.32, 0.1), wood, solid=False),
            box("LegB", (0, 0.16, 0.8), (0.46, 0.32, 0.1), wood, solid=False),
        ]))
    leaf = colour(0.25, 0.55, 0.28) if room % 2 else colour(0.35, 0.6, 0.25)
    for i, (px, pz) in enumerate(((6.3, 6.3), (6.3, -6.3))):
        out.append(plant(f"Plant_{i}", (cx + px, 0, cz + pz), leaf))
    # Brass posts and red ropes keeping the benches apart from the walk between the doorways.
    for i, z in enumerate((-2.9, 2.9)):
        posts = [obj(f"Post_{k}", (x, 0, 0), children=[
            obj("Stem", (0, 0.45, 0), [renderer("cylinder", GOLD)], scale=[0.07, 0.45, 0.07]),
            obj("Base", (0, 0.02, 0), [renderer("cylinder", GOLD)], scale=[0.3, 0.02, 0.3]),
            obj("Knob", (0, 0.92, 0), [renderer("sphere", GOLD)], scale=[0.12, 0.12, 0.12])]) for k, x in
            enumerate((-1.2, 1.2))]
        rope = box("Rope", (0, 0.8, 0), (2.4, 0.05, 0.05), colour(0.7, 0.1, 0.12), solid=False)
        out.append(obj(f"Rope_{i}", (cx + 2.6, 0, cz + z), children=posts + [rope]))
    return out


def plant(name, position, leaf):
    return obj(name, position, children=[
        obj("Pot", (0, 0.25, 0), [renderer("cylinder", colour(0.72, 0.42, 0.28))], scale=[0.5, 0.25, 0.5]),
        obj("Leaves", (0, 0.95, 0), [renderer("sphere", leaf)], scale=[0.9, 1.0, 0.9]),
        obj("Top", (0.1, 1.45, -0.05), [renderer("sphere", leaf)], scale=[0.55, 0.6, 0.55]),
    ])


MARBLE = colour(0.93, 0.92, 0.88)
STONE = colour(0.62, 0.6, 0.56)
BRONZE = colour(0.55, 0.36, 0.2)
JADE = colour(0.3, 0.66, 0.48)
CRYSTAL = colour(0.78, 0.9, 1.0)
SILVER = colour(0.8, 0.82, 0.86)
RUBY = colour(0.75, 0.1, 0.2)
WATER = {"color": colour(0.35, 0.6, 0.9), "emissive": colour(0.05, 0.12, 0.2), "alpha": 0.85}


def part(name, mesh, position, size, col, gilt=False):
    """gilt: lit a little from within in its own colour, so that metal and crystal catch the eye."""
    comp = renderer(mesh, col)
    if gilt:
        comp["material"]["emissive"] = colour(col[0] * 0.35, col[1] * 0.3, col[2] * 0.25)
    return obj(name, position, [comp], scale=list(size))


def pedestal(col, height=0.9):
    return [part("Plinth", "box", (0, 0.05, 0), (0.75, 0.1, 0.75), col),
            part("Column", "box", (0, height / 2, 0), (0.55, height, 0.55), col),
            part("Top", "box", (0, height + 0.04, 0), (0.7, 0.08, 0.7), col)]


def figure(col, gilt=False, height=0.9):
    """A standing figure on a pedestal: the sculpture line's statues."""
    y = height + 0.08
    return pedestal(STONE if not gilt else MARBLE, height) + [
        part("Legs", "box", (0, y + 0.35, 0), (0.3, 0.7, 0.2), col, gilt),
        part("Body", "cylinder", (0, y + 0.95, 0), (0.4, 0.3, 0.3), col, gilt),
        part("ArmL", "box", (-0.26, y + 0.95, 0), (0.1, 0.55, 0.12), col, gilt),
        part("ArmR", "box", (0.26, y + 1.15, 0.05), (0.1, 0.55, 0.12), col, gilt),
        part("Head", "sphere", (0, y + 1.45, 0), (0.26, 0.3, 0.26), col, gilt),
    ]


def fountain(basin, water_col=None, gilt=False):
    return [
        part("Basin", "cylinder", (0, 0.2, 0), (1.5, 0.2, 1.5), basin, gilt),
        obj("Water", (0, 0.36, 0), [{"type": "MeshRenderer", "mesh": "cylinder", "material": dict(WATER)}],
            scale=[1.3, 0.04, 1.3]),
        part("Stem", "cylinder", (0, 0.7, 0), (0.2, 0.35, 0.2), basin, gilt),
        part("Bowl", "cylinder", (0, 1.05, 0), (0.7, 0.08, 0.7), basin, gilt),
        obj("Spout", (0, 1.25, 0), [{"type": "MeshRenderer", "mesh": "sphere", "material": dict(WATER)}],
            scale=[0.25, 0.35, 0.25]),
    ] + ([part("Crown", "sphere", (0, 1.5, 0), (0.18, 0.18, 0.18), basin, gilt)] if gilt else [])


# The finer pieces of each line differ only in material; the gilt ones wear a gold trim.
FOUNTAIN_LOOKS = {"fountain": (STONE, False), "fountain_marble": (MARBLE, False), "fountain_gold": (GOLD, True),
                  "fountain_jade": (JADE, True), "fountain_crystal": (CRYSTAL, True),
                  "fountain_silver": (SILVER, True), "fountain_ruby": (RUBY, True)}
STATUE_LOOKS = {"statue": (MARBLE, False), "statue_bronze": (BRONZE, False), "statue_gold": (GOLD, True),
                "statue_jade": (JADE, True), "statue_crystal": (CRYSTAL, True), "statue_silver": (SILVER, True),
                "statue_ruby": (RUBY, True)}


def decor_parts(kind):
    """The look of each piece; none of it is solid, so it carves nothing out of the floor."""
    leaf = colour(0.22, 0.52, 0.26)
    if kind == "palm":
        return [part("Pot", "cylinder", (0, 0.3, 0), (0.6, 0.3, 0.6), colour(0.7, 0.4, 0.26)),
                part("Trunk", "cylinder", (0, 1.0, 0), (0.14, 0.5, 0.14), colour(0.45, 0.32, 0.2))] + [
            part(f"Frond{i}", "sphere", (0.35 * math.cos(i * 2.1), 1.6, 0.35 * math.sin(i * 2.1)), (0.7, 0.25, 0.45),
                 leaf) for i in range(3)]
    if kind == "flowers":
        bed = [part("Bed", "box", (0, 0.2, 0), (1.4, 0.4, 1.0), colour(0.5, 0.34, 0.22)),
               part("Soil", "box", (0, 0.41, 0), (1.3, 0.04, 0.9), colour(0.3, 0.2, 0.12))]
        petals = [colour(0.9, 0.25, 0.3), colour(0.95, 0.8, 0.2), colour(0.75, 0.35, 0.85), colour(0.95, 0.55, 0.2)]
        return bed + [part(f"Bloom{i}", "sphere", (-0.45 + 0.3 * (i % 4), 0.6, -0.25 + 0.5 * (i // 4)),
                           (0.26, 0.26, 0.26), petals[i % 4]) for i in range(8)]
    if kind in FOUNTAIN_LOOKS:
        material, gilt = FOUNTAIN_LOOKS[kind]
        return fountain(material, gilt=gilt)
    if kind == "vase":
        return pedestal(STONE, 0.7) + [
            part("Vase", "sphere", (0, 1.05, 0), (0.45, 0.6, 0.45), colour(0.2, 0.35, 0.7)),
            part("Neck", "cylinder", (0, 1.4, 0), (0.2, 0.12, 0.2), colour(0.2, 0.35, 0.7))]
    if kind == "bust":
        return pedestal(STONE) + [part("Shoulders", "box", (0, 1.12, 0), (0.6, 0.25, 0.3), STONE),
                                  part("Head", "sphere", (0, 1.45, 0), (0.32, 0.4, 0.32), STONE)]
    if kind in STATUE_LOOKS:
        material, gilt = STATUE_LOOKS[kind]
        return figure(material, gilt=gilt)
    raise SystemExit(f"no look for decor {kind}")


def decor_spot(room, name, identifier, description, position, price, level, piece, previous, following, active):
    """A hire spot that puts a piece in the room: it shows the piece (hiding the one it replaces) and
    brings out the spot for the next. It stands inside the room, so it shows only while the room is
    open; its badges are the museum's own SpotLabels canvas (decor_spot_labels)."""
    base = museum_decor.spot_path(room, name)
    badges = "SpotLabels/" + name + "/Content"
    fields = {
        "type": "HireSpotController", "price": price, "level": level,
        "borderImage": base + "/Border", "spotInnerImage": base + "/Inner", "spotImage": base + "/Body",
        "lockedImage": base + "/Lock",
        "priceText": badges + "/PriceBadge/Price", "lockedLevelText": badges + "/LockBadge/Row/Level",
        "cashPrefab": "player_banknote", "cashsTransform": "/Game/Player/Spots/Banknotes",
        "identifier": identifier, "description": description, "xpRewardType": "DecorUnlocked",
        "activateItems": [museum_decor.spot_path(room, following)] if following else [],
        "deactivateItems": [f"Rooms/Room{room}/Decor/{previous}"] if previous else [],
        "activableController": f"Rooms/Room{room}/Decor/{piece}",
    }
    o = make_player.obj(name, position, [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1.6, 1, 1.6], "touchLayers": PLAYER_ONLY},
        fields,
    ], make_player.spot_floor(base))
    if not active:
        o["active"] = False
    return o


def decor_spot_labels():
    """The decor spots' price and lock badges, made as the player's spots' are (tools/make_player.py)."""
    return {"name": "SpotLabels", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": -1}],
            "children": [make_player.spot_label(d[0], museum_decor.spot_path(d[2], d[0]))
                         for d in museum_decor.spots()]}


def room_decor(room, cx, cz):
    """The room's decor pieces (hidden until bought) and the spots that buy them, in line order."""
    pieces, spots = [], []
    mine = [d for d in museum_decor.spots() if d[2] == room]
    for i, (name, identifier, _room, place, tier, description, price, level, kind, share) in enumerate(mine):
        at = museum_decor.PLACES[place]
        piece = f"{place}{tier + 1}"
        px, pz = at["piece"]
        # Turned to face the room's middle, where visitors walk.
        yaw = 90 if pz < 0 else -90
        pieces.append(obj(piece, (cx + px, 0, cz + pz), [{"type": "DecorController", "popularityBonus": share}],
                          decor_parts(kind), rotation=[0, yaw, 0], active=False))
        previous = f"{place}{tier}" if tier > 0 else None
        following = mine[i + 1][0] if i + 1 < len(mine) and mine[i + 1][3] == place else None
        sx, sz = at["spot"]
        spots.append(decor_spot(room, name, identifier, description, (cx + sx, 0, cz + sz), price, level, piece,
                                previous, following, tier == 0))
    return pieces, spots


def room_object(room):
    cx, cz = ROOM_CENTRES[room]
    half = ROOM / 2
    style = ROOM_STYLES[room]
    children = [floor("Floor", cx, cz, ROOM, ROOM, style["floor"], style["floorTexture"])]
    # North and south walls.
    north_gap = 0 if room == 1 else None
    south_gap = 0 if room == 1 else None
    children += wall_with_gap("WallNorth", cz + half, "x", cx - half, cx + half, north_gap)
    children += wall_with_gap("WallSouth", cz - half, "x", cx - half, cx + half, south_gap)
    # East/west walls: the outermost rooms close the building; shared walls belong to the lower room.
    for side, x in (("East", cx + half), ("West", cx - half)):
        door = next((d for d in DOORWAYS if abs(d[0][0] - x) < 0.01), None)
        if door and min(door[1], door[2]) != room:
            continue
        children += wall_with_gap(f"Wall{side}", x, "z", cz - half, cz + half, 0 if door else None)
    children += room_dressing(room, cx, cz)
    children += painting_locations(room, cx, cz, LOCATIONS_PER_ROOM[room])
    locs = [c for c in children if c["name"].startswith("Location_")]
    comp = {"type": "MuseumRoomController", "roomId": room, "actionSpotControllers": room_spots(room),
            "paintingLocationControllers": []}
    pieces, decor_spots = room_decor(room, cx, cz)
    if pieces:
        children += [obj("Decor", (0, 0, 0), children=pieces), obj("DecorSpots", (0, 0, 0), children=decor_spots)]
        comp["decorControllers"] = [f"Rooms/Room{room}/Decor/{p['name']}" for p in pieces]
        comp["decorSpotControllers"] = [museum_decor.spot_path(room, d["name"]) for d in decor_spots]
    return obj(f"Room{room}", (0, 0, 0), [comp], children), len(locs)


def fading_walls(node, path=""):
    """Paths (from the template's root) of every wall that may stand between the camera and the
    player: the walls along z, the closed doors in them, what covers them and the pictures' places.
    Walls along x never do, as the camera looks along -x from the player's own z."""
    out = []
    for child in node.get("children", []):
        p = (path + "/" if path else "") + child["name"]
        scale = child.get("scale", [1, 1, 1])
        mark = child.pop("_wall", False)
        if mark == "always" or (mark and scale[2] > scale[0]):
            out.append(p)
        out += fading_walls(child, p)
    return out


# The player's unlock spots (assets/templates/player.json), referred to from the scene's root. A new-room
# spot "NewRoom_a_b" stands in room a at the doorway to room b; every room lists the spots leading into
# it and out of it, so that it counts as open once either is paid.
PLAYER_SPOTS = True
SPOTS = "/Game/Player/Spots/"
HIRE_SPOTS = ["Receptionist", "Robot", "OfficeManager"]


def room_spots(room):
    if not PLAYER_SPOTS:
        return []
    return [f"{SPOTS}NewRoom_{a}_{b}" for _, a, b in DOORWAYS if room in (a, b)]


def doorway(centre, a, b):
    x, z = centre
    name = f"Door_{a}_{b}"
    sides = []
    for i, r in enumerate((a, b)):
        side = {"type": "MuseumRoomDoorController", "open": "Open", "closed": "Closed", "room": f"Rooms/Room{r}"}
        if PLAYER_SPOTS and r == a:
            side["actionSpot"] = f"{SPOTS}NewRoom_{a}_{b}"  # the spot stands on room a's side
        sides.append(obj(f"Side{i + 1}", (0, 0, 0), [side]))
    # Paths inside a template are from its root: refer to this doorway's children through the root.
    for s in sides:
        s["components"][0]["open"] = f"Doors/{name}/Open"
        s["components"][0]["closed"] = f"Doors/{name}/Closed"
    closed = box("Closed", (x, WALL_H / 2, z), (WALL_T * 1.5, WALL_H, DOOR_W), colour(0.45, 0.35, 0.3), layer=NAV,
                 _wall=True)
    # The threshold plate lies a few millimetres over the floor: in the floor's own plane the two
    # fought for the same depth and the plate showed as stripes, or not at all.
    opened = obj("Open", (x, 0.005, z), [renderer("plane", colour(0.8, 0.75, 0.6))], scale=[0.03, 1, 0.3],
                 active=False)
    comp = {"type": "MuseumDoorController", "door1": f"Doors/{name}/Side1", "door2": f"Doors/{name}/Side2"}
    return obj(name, (0, 0, 0), [comp], sides + [closed, opened])


def key(t, v):
    return {"time": t, "value": list(v)}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [key(t, v) for t, v in keys]}


# A visitor's look: shirt colour, trousers colour and face picture, one template each.
VISITORS = [
    ("museum_visitor", colour(0.3, 0.45, 0.75), colour(0.2, 0.2, 0.28), "Visitors/face_1"),
    ("museum_visitor_2", colour(0.85, 0.45, 0.2), colour(0.3, 0.25, 0.2), "Visitors/face_2"),
    ("museum_visitor_3", colour(0.35, 0.65, 0.35), colour(0.15, 0.2, 0.35), "Visitors/face_3"),
]
BODY_REST, HEAD_REST, HAND_REST = (0, 1.05, 0), (0, 1.62, 0), (0.27, 1.1, 0.18)
CAMERA_COLOURS = [colour(0.1, 0.1, 0.1), colour(0.8, 0.1, 0.1), colour(0.9, 0.9, 0.9), colour(0.2, 0.3, 0.8)]


def face(texture):
    """A picture of a face on a quad just in front of the head sphere, turned to look along +z (the
    quad's own front faces -z). See-through texels leave the sphere showing round it."""
    return obj("Face", (0, 0, 0.5), [{"type": "MeshRenderer", "mesh": "quad",
                                       "material": {"color": colour(1, 1, 1), "texture": texture}}],
               rotation=[0, 180, 0], scale=[0.95, 0.95, 0.95])


def ui_rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), position=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(position), "sizeDelta": list(size), "pivot": list(pivot)}


def ui_image(sprite, col=(1, 1, 1, 1), **extra):
    c = {"type": "Image", "sprite": sprite, "color": list(col), "raycastTarget": False}
    c.update(extra)
    return c


def ui_obj(name, rect, components=(), children=None, **extra):
    return {"name": name, "components": [rect] + list(components), **({"children": children} if children else {}),
            **extra}


def visitor_overlay():
    """The progress bar and the reaction bubble, on the visitor's own canvas (drawn flat on the
    screen); VisitorBubbleController keeps the panel over the head."""
    full = ui_rect((0, 0), (1, 1), (0, 0), (0, 0))
    fill = ui_obj("Fill", full, [ui_image("UI/bar_fill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)])
    back = ui_obj("Back", full, [ui_image("UI/bar_back")], [fill])
    progress = ui_obj("Progress", ui_rect(size=(90, 16)), children=[back], active=False)
    love = ui_obj("Love", ui_rect(position=(0, 7), size=(42, 42)), [ui_image("Visitors/love")], active=False)
    sad = ui_obj("Sad", ui_rect(position=(0, 7), size=(44, 44)), [ui_image("Visitors/sad")], active=False)
    bubble = ui_obj("Bubble", ui_rect(position=(0, 52), size=(68, 68)), [ui_image("Visitors/bubble")], [love, sad],
                    active=False)
    panel = ui_obj("Panel", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), children=[progress, bubble])
    return ui_obj("UI", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [
        {"type": "Canvas", "sortingOrder": -10},
        {"type": "VisitorBubbleController", "target": "Head", "panel": "UI/Panel", "height": 0.45},
    ], [panel])


def visitor_animator():
    """"Move" walks (body and head bob), "Looking" turns the head about, "Photo" raises the hand with
    the camera; a walk that slows to a stop falls back to standing."""
    rest = [curve("Body", "LocalPosition", [(0, BODY_REST)]), curve("Head", "LocalPosition", [(0, HEAD_REST)]),
            curve("Head", "LocalRotation", [(0, (0, 0, 0))]), curve("Hand", "LocalPosition", [(0, HAND_REST)])]
    bob = lambda base, h: [(0, base), (0.15, (base[0], base[1] + h, base[2])), (0.3, base),
                           (0.45, (base[0], base[1] + h, base[2])), (0.6, base)]
    states = [
        {"name": "Idle", "length": 1, "loop": True, "curves": rest},
        {"name": "Walk", "length": 0.6, "loop": True,
         "curves": [curve("Body", "LocalPosition", bob(BODY_REST, 0.05)),
                    curve("Head", "LocalPosition", bob(HEAD_REST, 0.05)),
                    curve("Hand", "LocalPosition", [(0, HAND_REST), (0.3, (0.27, 1.13, 0.24)), (0.6, HAND_REST)])]},
        {"name": "Looking", "length": 2, "loop": True,
         "curves": [curve("Head", "LocalRotation", [(0, (0, 0, 0)), (0.5, (0, 25, 0)), (1.5, (0, -25, 0)),
                                                     (2, (0, 0, 0))])]},
        {"name": "Photo", "length": 2.5, "loop": False,
         "curves": [curve("Hand", "LocalPosition", [(0, HAND_REST), (0.4, (0.1, 1.55, 0.32)), (2.1, (0.1, 1.55, 0.32)),
                                                    (2.5, HAND_REST)])]},
    ]
    transitions = [
        {"from": "Any State", "to": "Walk", "conditions": [{"mode": "If", "parameter": "Move"}]},
        {"from": "Any State", "to": "Looking", "conditions": [{"mode": "If", "parameter": "Looking"}]},
        {"from": "Any State", "to": "Photo", "conditions": [{"mode": "If", "parameter": "Photo"}]},
        # Half a step first: a walk starts from a standstill (the agent gets its path in the frame after
        # "Move"), and without it the figure dropped back to standing before it set off.
        {"from": "Walk", "to": "Idle", "hasExitTime": True, "exitTime": 0.5,
         "conditions": [{"mode": "Less", "parameter": "Movement Magnitude", "threshold": 0.01}]},
        {"from": "Photo", "to": "Idle", "hasExitTime": True, "exitTime": 1},
    ]
    params = [{"name": "Movement Magnitude", "type": "Float"}] + [
        {"name": n, "type": "Trigger"} for n in ("Move", "Looking", "Photo")]
    return {"type": "Animator", "parameters": params, "states": states, "transitions": transitions,
            "defaultState": "Idle"}


def visitor_template(name, shirt, trousers, face_texture):
    cams = []
    for i, col in enumerate(CAMERA_COLOURS):
        flash = obj("Flash", (0, 0, 0.6), [{"type": "Light", "lightType": "Spot", "range": 0, "spotAngle": 70,
                                             "intensity": 4, "color": colour(1, 0.98, 0.92)}], active=False)
        lens = obj("Lens", (0, 0, 0.55), [renderer("cylinder", colour(0.15, 0.15, 0.18))], rotation=[90, 0, 0],
                   scale=[0.5, 0.2, 0.5])
        cams.append(obj(f"Camera{i + 1}", (0, 0, 0.05), [renderer("box", col),
                                                          {"type": "PhotoCameraController",
                                                           "spotLight": f"Hand/Camera{i + 1}/Flash"}],
                        [lens, flash], active=False, scale=[0.18, 0.12, 0.1]))
    path = "UI/Panel"
    return obj(name, (0, 0, 0), [
        {"type": "VisitorController", "maxSpeed": 7, "reactionDuration": 2,
         "waitingTimeProgress": path + "/Progress/Back/Fill", "sadEmoji": path + "/Bubble/Sad",
         "loveEmoji": path + "/Bubble/Love", "photoCameras": [f"Hand/Camera{i + 1}" for i in range(len(cams))]},
        {"type": "NavMeshAgent", "speed": 3.5, "stoppingDistance": 0.05, "radius": 0.3},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.6, 1.8, 0.6]},
        visitor_animator(),
    ], [
        obj("Legs", (0, 0.42, 0), [renderer("capsule", trousers)], scale=[0.38, 0.42, 0.3]),
        obj("Body", BODY_REST, [renderer("capsule", shirt)], scale=[0.52, 0.36, 0.36]),
        obj("Head", HEAD_REST, [renderer("sphere", colour(0.96, 0.8, 0.66))], [face(face_texture)],
            scale=[0.36, 0.36, 0.36]),
        obj("Hand", HAND_REST, children=[obj("Palm", (0, 0, 0), [renderer("sphere", colour(0.96, 0.8, 0.66))],
                                             scale=[0.12, 0.12, 0.12])] + cams),
        visitor_overlay(),
    ], layer="Visitor")


ARM_REST = (0.3, 1.05, 0)


def staff_figure(name, controller, position, yaw, uniform, trousers, face_texture, actions):
    """A staff figure idling at its post: "Action" with "ActionIndex" 0 or 1 plays one of two short
    gestures, then it stands again."""
    states = [{"name": "Idle", "length": 1, "loop": True,
               "curves": [curve("Body", "LocalRotation", [(0, (0, 0, 0))]),
                          curve("Arm", "LocalRotation", [(0, (0, 0, 0))]),
                          curve("Head", "LocalRotation", [(0, (0, 0, 0))])]}]
    transitions = []
    for i, (length, curves) in enumerate(actions):
        states.append({"name": f"Action{i}", "length": length, "loop": False, "curves": curves})
        transitions.append({"from": "Any State", "to": f"Action{i}",
                            "conditions": [{"mode": "If", "parameter": "Action"},
                                           {"mode": "Equals", "parameter": "ActionIndex", "threshold": i}]})
        transitions.append({"from": f"Action{i}", "to": "Idle", "hasExitTime": True, "exitTime": 1})
    animator = {"type": "Animator", "parameters": [{"name": "ActionIndex", "type": "Int"},
                                                   {"name": "Action", "type": "Trigger"}],
                "states": states, "transitions": transitions, "defaultState": "Idle"}
    components = [{"type": controller}, animator] if controller else []
    return obj(name, position, components, [
        obj("Legs", (0, 0.42, 0), [renderer("capsule", trousers)], scale=[0.38, 0.42, 0.3]),
        obj("Body", (0, 0.9, 0), children=[
            obj("Torso", (0, 0.15, 0), [renderer("capsule", uniform)], scale=[0.52, 0.36, 0.36])]),
        obj("Head", HEAD_REST, [renderer("sphere", colour(0.96, 0.8, 0.66))], [face(face_texture)],
            scale=[0.36, 0.36, 0.36]),
        obj("Arm", ARM_REST, children=[obj("Sleeve", (0, -0.2, 0), [renderer("capsule", uniform)],
                                           scale=[0.13, 0.25, 0.13])]),
    ], rotation=[0, yaw, 0])


def secretary_actions():
    bow = curve("Body", "LocalRotation", [(0, (0, 0, 0)), (0.4, (18, 0, 0)), (0.9, (18, 0, 0)), (1.3, (0, 0, 0))])
    nod = curve("Head", "LocalRotation", [(0, (0, 0, 0)), (0.25, (15, 0, 0)), (0.5, (0, 0, 0)), (0.75, (15, 0, 0)),
                                          (1.0, (0, 0, 0))])
    wave = curve("Arm", "LocalRotation", [(0, (0, 0, 0)), (0.3, (0, 0, 150)), (0.6, (0, 0, 120)), (0.9, (0, 0, 150)),
                                          (1.2, (0, 0, 120)), (1.6, (0, 0, 0))])
    return [(1.3, [bow, nod]), (1.6, [wave])]


def soldier_actions():
    salute = curve("Arm", "LocalRotation", [(0, (0, 0, 0)), (0.3, (-20, 0, 140)), (1.5, (-20, 0, 140)),
                                            (1.8, (0, 0, 0))])
    look = curve("Head", "LocalRotation", [(0, (0, 0, 0)), (0.6, (0, 40, 0)), (1.4, (0, -40, 0)), (2.0, (0, 0, 0))])
    return [(1.8, [salute]), (2.0, [look])]


def ui_text(text, size, col=(1, 1, 1, 1), align="MiddleCenter", bold=True):
    return {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": list(col),
            "fontStyle": "Bold" if bold else "Normal", "raycastTarget": False}


def office_manager_panel():
    """The office manager's floating panel (placed under /UI/Canvas by the interface's template): the
    current entrance price and a button that raises it. OfficerManagerUIController moves the root to
    the desk's screen point every frame it shows; the pivot at the bottom centre keeps the panel above
    the desk. The "hide" trigger shrinks the content away."""
    dark = (0.25, 0.2, 0.15, 1)
    coin = lambda name, x, y=0: ui_obj(name, ui_rect((0.5, 0.5), (0.5, 0.5), (x, y), (30, 30)),
                                       [ui_image("Icons/coin")])
    button = ui_obj("IncreaseButton", ui_rect((0.5, 0), (0.5, 0), (0, 48), (220, 80)), [
        {"type": "Image", "sprite": "Buttons/button_green"},
        {"type": "Button", "onClick": [{"target": ".", "method": "IncreasePrice"}]},
    ], [
        # The title under the sprite's light strip (its top fifth), where white reads; the coin beside
        # the price on the row under it.
        ui_obj("IncreaseTitle", ui_rect((0, 0.5), (1, 1), (0, -6), (0, 0)), [ui_text("INCREASE", 24)]),
        ui_obj("IncreasePrice", ui_rect((0, 0), (1, 0.5), (12, 4), (-24, 0)), [ui_text("100", 24)]),
        coin("IncreaseCoin", -40, -16),
    ])
    scale = lambda keys: [curve("", "LocalScale", keys)]
    animator = {"type": "Animator", "parameters": [{"name": "hide", "type": "Trigger"}],
                "states": [{"name": "Show", "length": 0.2, "loop": False,
                            "curves": scale([(0, (0.8, 0.8, 1)), (0.12, (1.05, 1.05, 1)), (0.2, (1, 1, 1))])},
                           {"name": "Hide", "length": 0.15, "loop": False,
                            "curves": scale([(0, (1, 1, 1)), (0.15, (0, 0, 1))])}],
                "transitions": [{"from": "Any State", "to": "Hide",
                                 "conditions": [{"mode": "If", "parameter": "hide"}]}],
                "defaultState": "Show"}
    content = ui_obj("Content", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [
        ui_image("UI/panel"), animator,
    ], [
        ui_obj("Title", ui_rect((0, 1), (1, 1), (0, -30), (-20, 40)), [ui_text("OFFICE MANAGER", 24, dark)]),
        ui_obj("EntrancePriceLabel", ui_rect((0, 1), (1, 1), (0, -66), (-20, 30)),
               [ui_text("Entrance price", 20, dark, bold=False)]),
        ui_obj("EntrancePrice", ui_rect((0.5, 1), (0.5, 1), (14, -102), (80, 40)), [ui_text("1", 32, dark)]),
        coin("EntranceCoin", 0) | {"components": [ui_rect((0.5, 1), (0.5, 1), (-26, -102), (30, 30)),
                                                 ui_image("Icons/coin")]},
        button,
    ])
    path = "Content"
    return ui_obj("OfficeManager", ui_rect((0, 0), (0, 0), (270, 480), (300, 240), (0.5, 0)), [
        {"type": "OfficerManagerUIController", "entrancePriceText": path + "/EntrancePrice",
         "increasePriceText": path + "/IncreaseButton/IncreasePrice",
         "increaseTitleText": path + "/IncreaseButton/IncreaseTitle",
         "increasePriceButton": path + "/IncreaseButton"},
    ], [content], active=False)


# What litter meets: floors, walls and tables, other litter and the player's and the robot's volumes, but
# not the visitors. Thrown from a visitor's hip into a packed crowd, an item pushed about by every
# visitor near it cost a contact test with each of them each step (ten times as many at ten times the
# crowd, and as many items), and was squeezed out of the building or wedged off the floor.
GARBAGE_TOUCHES = ["Default", "NavMeshSurface", "ArtistTable"]


def garbage_template():
    return obj("GarbageItem", (0, 0, 0), [
        renderer("box", colour(0.55, 0.5, 0.3)),
        {"type": "Rigidbody", "mass": 1, "drag": 0.5, "angularDrag": 0.5},
        {"type": "MeshCollider", "touchLayers": GARBAGE_TOUCHES},
        {"type": "SphereCollider", "enabled": False, "radius": 0.8, "touchLayers": GARBAGE_TOUCHES},
        {"type": "GarbageItemController"},
    ], tag="Garbage", scale=[0.25, 0.1, 0.2])


def cash_template():
    """A banknote of the cash stack. Stack places lie 0.25 apart along the stack's right, 0.38 along
    its forward and 0.11 up: the note (0.2 x 0.06 x 0.34) and its trigger (0.24 x 0.1 x 0.36, raised
    clear of the floor) stay inside one place, so neighbouring pickups never touch. Only the player
    collects one: on a layer of their own, the pickups meet only the player's layer, so a stack, whose
    boxes overlap within the physics' margins, and the floor and crowd around it form no pairs at all."""
    note = renderer("box", colour(1, 1, 1))
    # The green note and its paper band are in the texture; the controller gives the renderer the
    # note's own shape, whose texture coordinates lay the band across the middle quarter.
    note["material"]["texture"] = "Museum/banknote"
    return obj("Cash", (0, 0, 0), [
        note,
        {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.6, 1.05], "center": [0, 1.0, 0],
         "touchLayers": ["Default"]},
        {"type": "CashController"},
    ], scale=[0.2, 0.06, 0.34], layer="Pickup")


def museum_template():
    rooms, counts = [], {}
    for r in sorted(ROOM_CENTRES):
        o, n = room_object(r)
        rooms.append(o)
        counts[r] = n
    for o in rooms:
        r = o["components"][0]["roomId"]
        o["components"][0]["paintingLocationControllers"] = [
            f"Rooms/Room{r}/{c['name']}" for c in o["children"] if c["name"].startswith("Location_")]
        if r != 1:
            o["active"] = False
    doors = [doorway(c, a, b) for c, a, b in DOORWAYS]

    forecourt = floor("Forecourt", 0, -11.5, 22, 9, colour(0.8, 0.8, 0.78), "ground", 3)
    # Desks carve the walkable floor like walls do.
    entrance_desk = box("EntranceDesk", (ENTRANCE_DESK[0][0], 0.5, ENTRANCE_DESK[0][1]),
                        (ENTRANCE_DESK[1][0], 1.0, ENTRANCE_DESK[1][1]), colour(0.35, 0.25, 0.2), layer=NAV)
    # Served visitors look along -right(180) = +x: at the desk and the player on the entrance square.
    # The line runs along right(90) = -z, out through the entrance door into the forecourt.
    entrance = queue("Queues/EntranceQueue", ENTRANCE_SPOT, 180, "Entrance", (0, -5.5), 90, spot_size=(1.4, 1.0, 1.4),
                     cash_at=(3.6, -5.6))
    exits = [queue(f"Queues/ExitQueue{i + 1}", e, 90, "Exit", e, 90, spot_size=(0.5, 1, 0.5), spot=False)
             for i, e in enumerate(EXITS)]

    wx, wz = WAREHOUSE["centre"]
    sx, sz = WAREHOUSE["size"]
    px, pz = PASSAGE["centre"]
    psx, psz = PASSAGE["size"]
    warehouse = obj("Warehouse", (0, 0, 0), children=[
        floor("Floor", wx, wz, sx, sz, colour(0.4, 0.38, 0.36)),
        floor("PassageFloor", px, pz, psx, psz, colour(0.5, 0.47, 0.44)),
        *wall_with_gap("WallSouth", wz - sz / 2, "x", wx - sx / 2, wx + sx / 2, 0),
        wall("WallNorth", wx, wz + sz / 2, sx, WALL_T),
        wall("WallEast", wx + sx / 2, wz, WALL_T, sz),
        wall("WallWest", wx - sx / 2, wz, WALL_T, sz),
        wall("PassageEast", px + psx / 2, pz, WALL_T, psz),
        wall("PassageWest", px - psx / 2, pz, WALL_T, psz),
        obj("WarehouseDoor", (0, 1, 7.2), [
            {"type": "BoxCollider", "isTrigger": True, "size": [2.6, 1.6, 2.5], "touchLayers": PLAYER_ONLY},
            {"type": "WarehouseDoorController", "open": "Warehouse/WarehouseDoor/Open",
             "closed": "Warehouse/WarehouseDoor/Closed"},
        ], [
            obj("Open", (0, -0.99, 0), [renderer("plane", colour(0.6, 0.55, 0.5))], scale=[0.3, 1, 0.03]),
            box("Closed", (0, 0.5, 0.1), (DOOR_W, WALL_H, 0.2), colour(0.35, 0.3, 0.28), active=False),
        ]),
        # Inside the passage walls and short of the two walls it joins.
        obj("WarehousePassage", (px, 1, pz), [
            {"type": "BoxCollider", "isTrigger": True, "size": [psx - 0.4, 1.6, psz - 0.4], "touchLayers": PLAYER_ONLY},
            {"type": "WarehouseTransitionController"},
        ]),
    ])

    bx, bz = BIN
    bin_obj = obj("GarbageBin", (bx, 0.5, bz), [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, TRIGGER_H, 1.6], "center": [0, TRIGGER_Y - 0.5, 0],
         "touchLayers": PLAYER_ONLY},
        {"type": "GarbageController", "garbageHoleTransform": "GarbageBin/Hole"},
    ], [
        obj("Can", (0.85, 0.1, -0.85), [renderer("cylinder", colour(0.25, 0.45, 0.3))], scale=[0.7, 0.6, 0.7]),
        obj("Hole", (0.85, 0.8, -0.85)),
        obj("Spot", (0, -0.49, 0), [renderer("plane", colour(0.2, 0.6, 0.95))], scale=[0.12, 1, 0.12]),
    ])
    rx, rz = ROBOT_BASE
    robot = obj("VacuumCleaner", (rx, 0, rz), [
        {"type": "VacuumCleanerController", "wheelsTransform": "VacuumCleaner/Wheels",
         "vacuumTransform": "VacuumCleaner/Nozzle"},
        {"type": "NavMeshAgent", "speed": 2.5, "stoppingDistance": 0.1, "radius": 0.35},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        # Clear of the floor, low enough for garbage lying on it.
        {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.65, 0], "radius": 0.55, "touchLayers": PLAYER_ONLY},
    ], [
        obj("Body", (0, 0.15, 0), [renderer("cylinder", colour(0.85, 0.85, 0.9))], scale=[0.7, 0.1, 0.7]),
        obj("Wheels", (0, 0.05, 0), [renderer("cylinder", colour(0.1, 0.1, 0.1))], rotation=[0, 0, 90],
            scale=[0.1, 0.38, 0.1]),
        obj("Nozzle", (0, 0.2, 0.3)),
        box("Base", (0, 0.01, 0), (0.9, 0.02, 0.9), colour(0.3, 0.3, 0.35), solid=False),
    ], active=False)
    robot_base = box("VacuumCleanerBase", (rx, 0.01, rz), (0.9, 0.02, 0.9), colour(0.3, 0.3, 0.35), solid=False)

    ox, oz = OFFICE_DESK
    manager_figure = staff_figure("Figure", None, (-1.35, -0.5, 0), 90, colour(0.2, 0.2, 0.25), colour(0.15, 0.15, 0.18),
                                  "Visitors/face_1", [])
    office = obj("OfficeManager", (0, 0, 0), children=[
        # Far enough west that the carved floor keeps room for the picture line at x = -4.5.
        box("Desk", (ox + 0.6, 0.5, oz), (0.7, 1.0, 2.0), colour(0.35, 0.25, 0.2), layer=NAV),
        # The hire spot shows the manager; its volume in front of the desk is where the player stands
        # to see the entrance price panel.
        obj("Manager", (ox + 1.2, 0.5, oz), [
            {"type": "BoxCollider", "isTrigger": True, "size": [1.4, TRIGGER_H, 2.0], "center": [0, TRIGGER_Y - 0.5, 0],
             "touchLayers": PLAYER_ONLY},
            {"type": "OfficerManagerController"},
        ], [manager_figure], active=False),
    ])
    staff = obj("Staff", (0, 0, 0), children=[
        # Behind the entrance desk, looking out at the line; the receptionist's hire spot shows her.
        staff_figure("Secretary", "SecretaryController", (1.8, 0, -3.4), 180, colour(0.7, 0.2, 0.4),
                     colour(0.25, 0.2, 0.3), "Visitors/face_3", secretary_actions()) | {"active": False},
        # On guard beside the entrance door, facing the forecourt.
        staff_figure("Soldier", "SoldierController", (-2.2, 0, -7.6), 180, colour(0.2, 0.3, 0.15),
                     colour(0.15, 0.2, 0.1), "Visitors/face_2", soldier_actions()),
    ])
    volumes = obj("Volumes", (0, 0, 0), children=[
        # A band at chest height inside the outer walls: it meets every visitor inside and little else.
        obj("InsideMuseum", (0, 1.5, 0), [{"type": "BoxCollider", "isTrigger": True, "size": [69.2, 0.6, 13.2]}],
            tag="InsideMuseum"),
        obj("InsideMuseumTuto", (0, 1.5, 0), [{"type": "BoxCollider", "isTrigger": True, "size": [13.2, 0.6, 13.2]}],
            tag="InsideMuseumTuto"),
    ])
    bounds = obj("MuseumBounds", (0, 2, 2.5), [{"type": "MeshRenderer", "mesh": "box",
                                                "material": {"color": colour(1, 1, 1, 0), "alpha": 0}}],
                 scale=[72, 8, 40])
    layout_names = [f"Doorway_{a}_{b} ({c[0]}, 0, {c[1]})" for c, a, b in DOORWAYS]
    layout_names += [f"Room{r} centre ({c[0]}, 0, {c[1]})" for r, c in ROOM_CENTRES.items()]
    layout_names += [f"EntranceSquare ({ENTRANCE_SPOT[0]}, 0, {ENTRANCE_SPOT[1]})", f"GarbageBin ({BIN[0]}, 0, {BIN[1]})",
                     f"RobotBase ({ROBOT_BASE[0]}, 0, {ROBOT_BASE[1]})",
                     f"OfficeManagerDesk ({OFFICE_DESK[0]}, 0, {OFFICE_DESK[1]})"]
    layout = obj("Layout", (0, 0, 0), children=[obj(n) for n in layout_names])

    manager = {"type": "MuseumManager",
               "museumRoomControllers": [f"Rooms/Room{r}" for r in sorted(ROOM_CENTRES)],
               "museumBounds": "MuseumBounds", "warehouseDoorController": "Warehouse/WarehouseDoor",
               "customSpotControllers": [SPOTS + name for name in HIRE_SPOTS] if PLAYER_SPOTS else []}
    population = {"type": "VisitorManager", "visitorPrefabs": [v[0] for v in VISITORS], "visitorsTransform": "Visitors",
                  "itemsTransform": "Garbage", "itemPrefabs": ["museum_garbage", "museum_garbage_can",
                                                              "museum_garbage_paper"],
                  "entranceQueueController": "Queues/EntranceQueue",
                  "exitQueueControllers": [f"Queues/ExitQueue{i + 1}" for i in range(len(EXITS))],
                  "vacuumCleanerController": "VacuumCleaner"}
    museum = obj("Museum", (0, 0, 0), [manager, population], [
        obj("Rooms", (0, 0, 0), children=rooms),
        obj("Doors", (0, 0, 0), children=doors),
        forecourt,
        wall("ForecourtWallWest", -11, -11.5, WALL_T, 9), wall("ForecourtWallEast", 11, -11.5, WALL_T, 9),
        wall("ForecourtWallSouth", 0, -16, 22, WALL_T),
        entrance_desk,
        obj("Queues", (0, 0, 0), children=[entrance] + exits),
        warehouse, bin_obj, robot, robot_base, office, staff, volumes, bounds,
        obj("Visitors"), obj("Garbage"), layout, grounds(), decor_spot_labels(),
    ])
    museum["components"].append({"type": "WallFadeController", "walls": fading_walls(museum),
                                 "fadedAlpha": 0.15, "fadeSeconds": 0.2})
    return museum, counts


def grounds():
    """What the camera sees around the building: lawn to the horizon, a paved square before the
    entrance, and a bare slab where each room not yet open will stand (its floor covers it later).
    Drawn only: nothing here is solid or walkable."""
    lawn = obj("Lawn", (0, -0.03, 0), [renderer("plane", colour(0.42, 0.56, 0.32))], scale=[40, 1, 40])
    square = obj("Square", (0, -0.02, -22), [{"type": "MeshRenderer", "mesh": "plane", "material": textured(
        {"color": colour(0.66, 0.64, 0.6)}, "ground", 3)}], scale=[3.2, 1, 1.2])
    slabs = [obj(f"Lot{r}", (c[0], -0.01, c[1]), [renderer("plane", colour(0.6, 0.58, 0.55))],
                 scale=[ROOM / 10, 1, ROOM / 10]) for r, c in ROOM_CENTRES.items() if r != 1]
    # Trees along the long sides of the building, clear of the forecourt (south, |x| < 12), the
    # warehouse (north, |x| < 6) and of the east end, where the camera stands when the player is in
    # the last room. Only north and south of the building can they never stand between the two.
    trees = []
    for i, x in enumerate(range(-40, 33, 6)):
        for side, z in (("N", 10.5 + (i % 2) * 1.5), ("S", -10.0 - (i % 2) * 1.5)):
            if (side == "S" and abs(x) < 14) or (side == "N" and abs(x) < 8):
                continue
            h = 2.6 + (i * 7 % 5) * 0.3
            leaf = colour(0.22 + (i % 3) * 0.05, 0.45 + (i % 2) * 0.08, 0.22)
            trees.append(obj(f"Tree{side}{i}", (x + (i % 3) - 1, 0, z), children=[
                obj("Trunk", (0, h / 2, 0), [renderer("cylinder", colour(0.42, 0.3, 0.2))], scale=[0.3, h / 2, 0.3]),
                obj("Crown", (0, h + 0.6, 0), [renderer("sphere", leaf)], scale=[2.2, 2.0, 2.2]),
            ]))
    return obj("Grounds", (0, 0, 0), children=[lawn, square] + slabs + trees)


def garbage_variant(name, mesh, col, scale):
    t = garbage_template()
    t["name"] = name
    t["components"][0] = renderer(mesh, col)
    t["scale"] = scale
    return t


def write(name, data):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    museum, counts = museum_template()
    write("museum", museum)
    for name, shirt, trousers, face_texture in VISITORS:
        write(name, visitor_template(name, shirt, trousers, face_texture))
    write("museum_garbage", garbage_template())
    write("museum_garbage_can", garbage_variant("GarbageCan", "cylinder", colour(0.8, 0.2, 0.2), [0.12, 0.1, 0.12]))
    write("museum_garbage_paper", garbage_variant("GarbagePaper", "sphere", colour(0.95, 0.95, 0.9), [0.2, 0.2, 0.2]))
    write("museum_cash", cash_template())
    write("ui_officer_manager", office_manager_panel())
    print("painting locations per room:", counts)


if __name__ == "__main__":
    main()
