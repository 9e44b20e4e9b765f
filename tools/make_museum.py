#!/usr/bin/env python3
"""Writes the museum building and its run-time templates under assets/templates/.

World: metres, y up, +z forward, +x right. Room 1 is 14 x 14 centred on the origin; rooms 2 and 4
continue east, rooms 3 and 5 west; the entrance forecourt lies on room 1's -z side and the warehouse
behind it on the +z side. Run from the repository root: python3 tools/make_museum.py
"""
import json
import math
import os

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
BIN = (-5.0, -5.0)
ROBOT_BASE = (5.0, -5.0)
OFFICE_DESK = (-5.0, 4.5)
ENTRANCE_SPOT = (1.8, -5.0)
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


def floor(name, cx, cz, sx, sz, col):
    return box(name, (cx, -0.1, cz), (sx, 0.2, sz), col, layer=NAV)


def wall(name, cx, cz, sx, sz, col=colour(0.93, 0.9, 0.84)):
    return box(name, (cx, WALL_H / 2, cz), (sx, WALL_H, sz), col, layer=NAV)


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


def queue(path, position, yaw, kind, line_start, line_yaw, spot_size=(1.4, 1.0, 1.4), max_visitors=5,
          tag=None, cash_at=None, extra_components=None, extra_children=None):
    """A waiting queue: its object is the player's spot (trigger); "Queue" gives the first slot and the
    line's axis (its right vector); "Cash" anchors the cash stack. path: from the template's root."""
    name = path.split("/")[-1]
    pos = [position[0], 0.5, position[1]]
    line = [line_start[0], 0, line_start[1]]
    cash = [cash_at[0], 0.05, cash_at[1]] if cash_at else [position[0], 0.05, position[1]]
    comps = [
        {"type": "BoxCollider", "isTrigger": True, "size": list(spot_size)},
        {"type": "WaitingQueueController", "waitingQueueType": kind, "spacing": 1.0,
         "maxWaitingVisitors": max_visitors, "cashPrefab": "museum_cash", "cashTransform": path + "/Cash"},
    ] + (extra_components or [])
    children = [
        obj("Queue", local(pos, yaw, line), rotation=[0, line_yaw - yaw, 0]),
        obj("Cash", local(pos, yaw, cash), rotation=[0, 0, 0]),
        obj("Spot", [0, -0.49, 0], [renderer("plane", colour(0.2, 0.6, 0.95))], scale=[0.12, 1, 0.12]),
    ] + (extra_children or [])
    o = obj(name, pos, comps, children, rotation=[0, yaw, 0])
    if tag:
        o["tag"] = tag
    return o


def painting_locations(room, cx, cz, count):
    """Spread along the north and south walls (and east/west for larger rooms), facing into the room."""
    half = ROOM / 2 - WALL_T / 2
    # (wall point, the way the painting faces into the room)
    slots = []
    xs = [-4.0, 4.0, 0.0]
    for x in xs:
        slots.append(((cx + x, cz + half), (0, -1)))
        slots.append(((cx + x, cz - half), (0, 1)))
    out = []
    used = 0
    for (wx, wz), (fx, fz) in slots:
        if used == count:
            break
        # The entrance door sits in room 1's south wall at x = 0, the passage in its north wall.
        if room == 1 and abs(wx) < 1 and True:
            continue
        used += 1
        facing_yaw = math.degrees(math.atan2(fx, fz))  # yaw that looks along (fx, fz)
        # The served visitor looks along -right of the location: towards the wall.
        yaw = facing_yaw - 90 + 180
        front = (wx + fx * 2.2, wz + fz * 2.2)
        pos = [wx + fx * 0.2, 0.5, wz + fz * 0.2]
        line_start = front
        line_yaw = facing_yaw + 90  # line runs along the wall
        name = f"Location_{room}_{used}"
        frame = obj("Frame", local(pos, yaw, [wx + fx * 0.18, 1.7, wz + fz * 0.18]),
                    [renderer("box", colour(0.55, 0.4, 0.2))], rotation=[0, facing_yaw - yaw, 0],
                    scale=[1.4, 1.1, 0.05])
        arrow = obj("Arrow", local(pos, yaw, [front[0], 0.05, front[1]]),
                    [renderer("plane", colour(1, 0.85, 0.1))], active=False, scale=[0.08, 1, 0.08])
        loc = queue(f"Rooms/Room{room}/{name}", (pos[0], pos[2]), yaw, "Painting", line_start, line_yaw, spot_size=(1.6, 1.0, 1.6),
                    tag="PaintingLocation", cash_at=(front[0] - fz * 1.2, front[1] + fx * 1.2),
                    extra_children=[frame, arrow])
        # The location's trigger sits on the wall where the player hangs a carried painting.
        loc["position"][1] = 0.5
        out.append(loc)
    return out


def room_object(room):
    cx, cz = ROOM_CENTRES[room]
    half = ROOM / 2
    floor_col = colour(0.78, 0.74, 0.68) if room == 1 else colour(0.72, 0.7, 0.66)
    children = [floor(f"Floor", cx, cz, ROOM, ROOM, floor_col)]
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
    children += painting_locations(room, cx, cz, LOCATIONS_PER_ROOM[room])
    locs = [c for c in children if c["name"].startswith("Location_")]
    comp = {"type": "MuseumRoomController", "roomId": room, "actionSpotControllers": [],
            "paintingLocationControllers": []}
    return obj(f"Room{room}", (0, 0, 0), [comp], children), len(locs)


def doorway(centre, a, b):
    x, z = centre
    name = f"Door_{a}_{b}"
    sides = []
    for i, r in enumerate((a, b)):
        sides.append(obj(f"Side{i + 1}", (0, 0, 0), [{"type": "MuseumRoomDoorController", "open": f"Open",
                                                       "closed": f"Closed", "room": f"Rooms/Room{r}"}]))
    # Paths inside a template are from its root: refer to this doorway's children through the root.
    for s in sides:
        s["components"][0]["open"] = f"Doors/{name}/Open"
        s["components"][0]["closed"] = f"Doors/{name}/Closed"
    closed = box("Closed", (x, WALL_H / 2, z), (WALL_T * 1.5, WALL_H, DOOR_W), colour(0.45, 0.35, 0.3), layer=NAV)
    opened = obj("Open", (x, 0, z), [renderer("plane", colour(0.8, 0.75, 0.6))], scale=[0.03, 1, 0.3],
                 active=False)
    comp = {"type": "MuseumDoorController", "door1": f"Doors/{name}/Side1", "door2": f"Doors/{name}/Side2"}
    return obj(name, (0, 0, 0), [comp], sides + [closed, opened])


def visitor_template():
    states = [{"name": n, "length": 1, "loop": True} for n in ("Idle", "Walk", "Looking", "Photo")]
    transitions = [
        {"from": "Any State", "to": "Walk", "conditions": [{"mode": "If", "parameter": "Move"}]},
        {"from": "Any State", "to": "Looking", "conditions": [{"mode": "If", "parameter": "Looking"}]},
        {"from": "Any State", "to": "Photo", "conditions": [{"mode": "If", "parameter": "Photo"}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"mode": "Less", "parameter": "Movement Magnitude",
                                                         "threshold": 0.01}]},
        {"from": "Photo", "to": "Idle", "hasExitTime": True, "exitTime": 1},
    ]
    params = [{"name": "Movement Magnitude", "type": "Float"}] + [
        {"name": n, "type": "Trigger"} for n in ("Move", "Looking", "Photo")]
    cams = []
    for i, col in enumerate((colour(0.1, 0.1, 0.1), colour(0.8, 0.1, 0.1), colour(0.9, 0.9, 0.9))):
        flash = obj("Flash", (0, 0, 0.1), [{"type": "Light", "lightType": "Spot", "range": 0, "spotAngle": 60}], active=False)
        cams.append(obj(f"Camera{i + 1}", (0, 0, 0), [renderer("box", col),
                                                      {"type": "PhotoCameraController",
                                                       "spotLight": f"Hand/Camera{i + 1}/Flash"}],
                        [flash], active=False, scale=[0.18, 0.12, 0.1]))
    return obj("Visitor", (0, 0, 0), [
        {"type": "VisitorController", "maxSpeed": 7, "reactionDuration": 2,
         "photoCameras": [f"Hand/Camera{i + 1}" for i in range(3)]},
        {"type": "NavMeshAgent", "speed": 3.5, "stoppingDistance": 0.05, "radius": 0.3},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.6, 1.8, 0.6]},
        {"type": "Animator", "parameters": params, "states": states, "transitions": transitions,
         "defaultState": "Idle"},
    ], [
        obj("Body", (0, 0.75, 0), [renderer("capsule", colour(0.3, 0.45, 0.75))], scale=[0.55, 0.6, 0.4]),
        obj("Head", (0, 1.62, 0), [renderer("sphere", colour(0.96, 0.8, 0.66))], scale=[0.36, 0.36, 0.36]),
        obj("Hand", (0.25, 1.2, 0.25), children=cams),
    ])


def garbage_template():
    return obj("GarbageItem", (0, 0, 0), [
        renderer("box", colour(0.55, 0.5, 0.3)),
        {"type": "Rigidbody", "mass": 1, "drag": 0.5, "angularDrag": 0.5},
        {"type": "MeshCollider"},
        {"type": "SphereCollider", "enabled": False, "radius": 0.8},
        {"type": "GarbageItemController"},
    ], tag="Garbage", scale=[0.25, 0.1, 0.2])


def cash_template():
    return obj("Cash", (0, 0, 0), [
        renderer("box", colour(0.2, 0.75, 0.3)),
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 4, 2.0]},
        {"type": "CashController"},
    ], scale=[0.34, 0.06, 0.2])


def museum_template():
    rooms, counts = [], {}
    for r in sorted(ROOM_CENTRES):
        o, n = room_object(r)
        rooms.append(o)
        counts[r] = n
    for o in rooms:
        r = o["components"][0]["roomId"]
        o["components"][0]["paintingLocationControllers"] = []
        if r != 1:
            o["active"] = False
    doors = [doorway(c, a, b) for c, a, b in DOORWAYS]

    forecourt = floor("Forecourt", 0, -11.5, 22, 9, colour(0.6, 0.62, 0.6))
    entrance_desk = box("EntranceDesk", (1.8, 0.5, -4.1), (2.2, 1.0, 0.6), colour(0.35, 0.25, 0.2))
    entrance = queue("Queues/EntranceQueue", ENTRANCE_SPOT, 90, "Entrance", (0, -5.5), 90, spot_size=(1.4, 1.0, 1.4),
                     cash_at=(3.6, -5.6))
    exits = [queue(f"Queues/ExitQueue{i + 1}", e, 90, "Exit", e, 90, spot_size=(0.5, 1, 0.5)) for i, e in enumerate(EXITS)]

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
            {"type": "BoxCollider", "isTrigger": True, "size": [3, 2, 2.5]},
            {"type": "WarehouseDoorController", "open": "Warehouse/WarehouseDoor/Open",
             "closed": "Warehouse/WarehouseDoor/Closed"},
        ], [
            obj("Open", (0, -0.99, 0), [renderer("plane", colour(0.6, 0.55, 0.5))], scale=[0.3, 1, 0.03]),
            box("Closed", (0, 0.5, 0.1), (DOOR_W, WALL_H, 0.2), colour(0.35, 0.3, 0.28), active=False),
        ]),
        obj("WarehousePassage", (px, 1, pz), [
            {"type": "BoxCollider", "isTrigger": True, "size": [psx, 2, psz]},
            {"type": "WarehouseTransitionController"},
        ]),
    ])

    bx, bz = BIN
    bin_obj = obj("GarbageBin", (bx, 0.5, bz), [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1, 1.6]},
        {"type": "GarbageController", "garbageHoleTransform": "GarbageBin/Hole"},
    ], [
        obj("Can", (0.9, 0.1, 0.9), [renderer("cylinder", colour(0.25, 0.45, 0.3))], scale=[0.7, 0.6, 0.7]),
        obj("Hole", (0.9, 0.8, 0.9)),
        obj("Spot", (0, -0.49, 0), [renderer("plane", colour(0.2, 0.6, 0.95))], scale=[0.12, 1, 0.12]),
    ])
    rx, rz = ROBOT_BASE
    robot = obj("VacuumCleaner", (rx, 0, rz), [
        {"type": "VacuumCleanerController", "wheelsTransform": "VacuumCleaner/Wheels",
         "vacuumTransform": "VacuumCleaner/Nozzle"},
        {"type": "NavMeshAgent", "speed": 2.5, "stoppingDistance": 0.1, "radius": 0.35},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.25, 0], "radius": 0.6},
    ], [
        obj("Body", (0, 0.15, 0), [renderer("cylinder", colour(0.85, 0.85, 0.9))], scale=[0.7, 0.1, 0.7]),
        obj("Wheels", (0, 0.05, 0), [renderer("cylinder", colour(0.1, 0.1, 0.1))], rotation=[0, 0, 90],
            scale=[0.1, 0.38, 0.1]),
        obj("Nozzle", (0, 0.2, 0.3)),
        box("Base", (0, 0.01, 0), (0.9, 0.02, 0.9), colour(0.3, 0.3, 0.35), solid=False),
    ], active=False)
    robot_base = box("VacuumCleanerBase", (rx, 0.01, rz), (0.9, 0.02, 0.9), colour(0.3, 0.3, 0.35), solid=False)

    ox, oz = OFFICE_DESK
    office = obj("OfficeManager", (ox, 0, oz), children=[
        box("Desk", (ox, 0.5, oz + 0.8), (2.0, 1.0, 0.7), colour(0.35, 0.25, 0.2)),
        obj("Manager", (ox, 0.5, oz - 0.0), [
            {"type": "BoxCollider", "isTrigger": True, "size": [2.0, 1.0, 1.6]},
            {"type": "OfficerManagerController"},
        ], [
            obj("Figure", (0, 0.4, 1.5), [renderer("capsule", colour(0.2, 0.2, 0.25))], scale=[0.5, 0.6, 0.4]),
        ], active=False),
    ])
    staff = obj("Staff", (0, 0, 0), children=[
        obj("Secretary", (1.8, 0, -3.4), [{"type": "SecretaryController"},
                                          {"type": "Animator", "parameters": [
                                              {"name": "ActionIndex", "type": "Int"},
                                              {"name": "Action", "type": "Trigger"}],
                                           "states": [{"name": "Idle", "length": 1, "loop": True}]}],
            [obj("Body", (0, 0.75, 0), [renderer("capsule", colour(0.7, 0.2, 0.4))], scale=[0.5, 0.6, 0.4])]),
        obj("Soldier", (-2.2, 0, -7.6), [{"type": "SoldierController"},
                                         {"type": "Animator", "parameters": [
                                             {"name": "ActionIndex", "type": "Int"},
                                             {"name": "Action", "type": "Trigger"}],
                                          "states": [{"name": "Idle", "length": 1, "loop": True}]}],
            [obj("Body", (0, 0.8, 0), [renderer("capsule", colour(0.2, 0.3, 0.15))], scale=[0.55, 0.65, 0.45])]),
    ])
    volumes = obj("Volumes", (0, 0, 0), children=[
        obj("InsideMuseum", (0, 1.5, 0), [{"type": "BoxCollider", "isTrigger": True, "size": [70, 3, 14]}],
            tag="InsideMuseum"),
        obj("InsideMuseumTuto", (0, 1.5, 0), [{"type": "BoxCollider", "isTrigger": True, "size": [14, 3, 14]}],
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
               "customSpotControllers": []}
    population = {"type": "VisitorManager", "visitorPrefabs": ["museum_visitor"], "visitorsTransform": "Visitors",
                  "itemsTransform": "Garbage", "itemPrefabs": ["museum_garbage", "museum_garbage_can",
                                                              "museum_garbage_paper"],
                  "entranceQueueController": "Queues/EntranceQueue",
                  "exitQueueControllers": [f"Queues/ExitQueue{i + 1}" for i in range(len(EXITS))],
                  "vacuumCleanerController": "VacuumCleaner"}
    return obj("Museum", (0, 0, 0), [manager, population], [
        obj("Rooms", (0, 0, 0), children=rooms),
        obj("Doors", (0, 0, 0), children=doors),
        forecourt,
        wall("ForecourtWallWest", -11, -11.5, WALL_T, 9), wall("ForecourtWallEast", 11, -11.5, WALL_T, 9),
        wall("ForecourtWallSouth", 0, -16, 22, WALL_T),
        entrance_desk,
        obj("Queues", (0, 0, 0), children=[entrance] + exits),
        warehouse, bin_obj, robot, robot_base, office, staff, volumes, bounds,
        obj("Visitors"), obj("Garbage"), layout,
    ]), counts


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
    write("museum_visitor", visitor_template())
    write("museum_garbage", garbage_template())
    write("museum_garbage_can", garbage_variant("GarbageCan", "cylinder", colour(0.8, 0.2, 0.2), [0.12, 0.1, 0.12]))
    write("museum_garbage_paper", garbage_variant("GarbagePaper", "sphere", colour(0.95, 0.95, 0.9), [0.2, 0.2, 0.2]))
    write("museum_cash", cash_template())
    print("painting locations per room:", counts)


if __name__ == "__main__":
    main()
