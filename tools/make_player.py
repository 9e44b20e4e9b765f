#!/usr/bin/python3
"""Writes the player's templates: player.json (the figure, the camera rig, the guiding arrow, the
tutorial viewpoints and the unlock spots), player_banknote.json, and the interface pieces
ui_joystick.json and ui_locked_spot_panel.json.

World: metres, y up, +z towards the warehouse, +x east. The camera looks west (yaw -90), so that
screen right is +z, the direction a character faces at yaw 0: dragging right walks right.
Run from the repository root: tools/make_player.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")

# The layer of what the player's volumes here can meet: the player's. Visitors, on a layer of their
# own, never react to them, and a crowd standing in them cost a contact test per visitor and step.
PLAYER_ONLY = ["Default"]

# Where the figure starts: room 1, a little in front of its centre, facing the warehouse.
PLAYER_START = (0.0, 0.0, -1.0)
# The rig looks down at the figure from the east; the view keeps this offset while following. At 50
# degrees the pictures on the west walls, which face the camera, keep two thirds of their height on
# screen (about 90 x 75 pixels from where the player hangs them), while a diagonal drag still walks
# within 8 degrees of the finger's way on screen; steeper flattens the pictures, shallower hides
# more floor behind the walls.
CAMERA_PITCH = 50.0
CAMERA_DISTANCE = 20.0
CAMERA_FOV = 40.0
CAMERA_YAW = -90.0
# The rig aims this far beyond (west of) the figure, so that the screen shows more of the way ahead,
# the walls with the pictures, than of what lies behind, under the heads-up display's top bar.
CAMERA_LOOK_AHEAD = 3.0

# Rooms open in this order, each dearer and later than the one before. A spot stands inside the room
# it is bought from; east of the figure it keeps 2 m from the doorway, where the 3 m walls nearer the
# camera would hide it.
ROOM_SPOTS = [
    # name, from, to, doorway, spot centre (inside the "from" room, before the doorway), price, level
    ("NewRoom_1_2", 1, 2, "Door_1_2", (4.9, 0, 0), 250, 2),
    ("NewRoom_1_3", 1, 3, "Door_1_3", (-5.6, 0, 0), 600, 3),
    ("NewRoom_2_4", 2, 4, "Door_2_4", (18.9, 0, 0), 2500, 7),
    ("NewRoom_3_5", 3, 5, "Door_3_5", (-19.6, 0, 0), 3500, 10),
]

HIRE_SPOTS = [
    # name, identifier, description, reward type, position, price, level, activable, activate items
    ("Receptionist", "receptionist", "the receptionist", "ReceptionistUnlocked", (-0.5, 0, -3.8), 150, 2,
     "/Game/Museum/Queues/EntranceQueue", ["/Game/Museum/Staff/Secretary"]),
    ("Robot", "robot", "the cleaner robot", "CleanerUnlocked", (3.8, 0, -2.2), 400, 3,
     "/Game/Museum/VacuumCleaner", []),
    ("OfficeManager", "officeManager", "the office manager", "ManagerUnlocked", (2.8, 0, 2.0), 500, 4,
     "/Game/Museum/OfficeManager/Manager", []),
]

SKIN = [0.96, 0.8, 0.66, 1]
SHIRT = [0.95, 0.45, 0.2, 1]
TROUSERS = [0.2, 0.25, 0.4, 1]
CAP = [0.15, 0.35, 0.75, 1]
DARK = [0.1, 0.1, 0.12, 1]
GOLD = [1.0, 0.82, 0.2, 1]
WHITE = [1, 1, 1, 1]


def obj(name, position=(0, 0, 0), components=None, children=None, rotation=None, scale=None, **extra):
    o = {"name": name, "position": [round(float(c), 4) for c in position]}
    if rotation is not None:
        o["rotation"] = [round(float(c), 4) for c in rotation]
    if scale is not None:
        o["scale"] = [round(float(c), 4) for c in scale]
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, color, texture=None, alpha=None):
    material = {"color": color}
    if texture:
        material["texture"] = texture
    if alpha is not None:
        material["alpha"] = alpha
    return {"type": "MeshRenderer", "mesh": kind, "material": material}


def keys(*frames):
    return [{"time": t, "value": list(v)} for t, v in frames]


def limb_curves(arms, legs_swing, feet_swing):
    """Curves for one animator state: arms a fixed pitch or a swing, feet stepping or standing."""
    curves = []
    for side, sign in (("Left", 1), ("Right", -1)):
        if arms == "carry":
            arm = keys((0, (-80, 0, 0)), (1, (-80, 0, 0)))
        elif legs_swing:
            arm = keys((0, (-25 * sign, 0, 0)), (0.25, (25 * sign, 0, 0)), (0.5, (-25 * sign, 0, 0)))
        else:
            arm = keys((0, (0, 0, 0)), (1, (0, 0, 0)))
        curves.append({"path": "Arm" + side, "property": "LocalRotation", "keys": arm})
        x = -0.16 if side == "Left" else 0.16
        if feet_swing:
            foot = keys((0, (x, 0.06, 0.16 * sign)), (0.25, (x, 0.1, -0.16 * sign)), (0.5, (x, 0.06, 0.16 * sign)))
        else:
            foot = keys((0, (x, 0.06, 0.02)), (1, (x, 0.06, 0.02)))
        curves.append({"path": "Foot" + side, "property": "LocalPosition", "keys": foot})
    return curves


def player_animator():
    moving = {"mode": "Greater", "parameter": "Movement Magnitude", "threshold": 0.02}
    still = {"mode": "Less", "parameter": "Movement Magnitude", "threshold": 0.02}
    items = {"mode": "If", "parameter": "CarryingItems"}
    painting = {"mode": "If", "parameter": "CarryingPainting"}
    free = [{"mode": "IfNot", "parameter": "CarryingItems"}, {"mode": "IfNot", "parameter": "CarryingPainting"}]
    transitions = []
    for a, b, conds in [("Idle", "Walk", [moving]), ("Walk", "Idle", [still]),
                        ("CarryIdle", "CarryWalk", [moving]), ("CarryWalk", "CarryIdle", [still])]:
        transitions.append({"from": a, "to": b, "conditions": conds})
    for hands_free, carrying in (("Idle", "CarryIdle"), ("Walk", "CarryWalk")):
        for what in (items, painting):
            transitions.append({"from": hands_free, "to": carrying, "conditions": [what]})
        transitions.append({"from": carrying, "to": hands_free, "conditions": free})
    return {
        "type": "Animator",
        "parameters": [
            {"name": "Movement Magnitude", "type": "Float"},
            {"name": "CarryingItems", "type": "Bool"},
            {"name": "CarryingPainting", "type": "Bool"},
        ],
        "states": [
            {"name": "Idle", "length": 1, "loop": True, "curves": limb_curves("free", False, False)},
            {"name": "Walk", "length": 0.5, "loop": True, "curves": limb_curves("free", True, True)},
            {"name": "CarryIdle", "length": 1, "loop": True, "curves": limb_curves("carry", False, False)},
            {"name": "CarryWalk", "length": 0.5, "loop": True, "curves": limb_curves("carry", True, True)},
        ],
        "transitions": transitions,
        "defaultState": "Idle",
    }


def player_figure():
    # The body comes first among the children: its height (1.6) sets where carried garbage stacks
    # (0.3 of it, in front of the belly, where the arms hold it).
    arm = lambda side, x: obj("Arm" + side, (x, 1.05, 0), children=[
        obj("Sleeve", (0, -0.25, 0), [mesh("capsule", SHIRT)], scale=(0.15, 0.25, 0.15)),
        obj("Hand", (0, -0.52, 0), [mesh("sphere", SKIN)], scale=(0.14, 0.14, 0.14)),
    ])
    foot = lambda side, x: obj("Foot" + side, (x, 0.06, 0.02), [mesh("box", TROUSERS)], scale=(0.2, 0.12, 0.32))
    children = [
        obj("Body", (0, 0.8, 0), [mesh("capsule", SHIRT)], scale=(0.62, 0.8, 0.52)),
        obj("Belt", (0, 0.62, 0), [mesh("cylinder", TROUSERS)], scale=(0.63, 0.06, 0.53)),
        obj("Face", (0, 1.22, 0.2), [mesh("sphere", SKIN)], scale=(0.42, 0.36, 0.2)),
        obj("EyeLeft", (-0.09, 1.27, 0.29), [mesh("sphere", DARK)], scale=(0.06, 0.08, 0.04)),
        obj("EyeRight", (0.09, 1.27, 0.29), [mesh("sphere", DARK)], scale=(0.06, 0.08, 0.04)),
        obj("Cap", (0, 1.56, 0), [mesh("sphere", CAP)], scale=(0.58, 0.3, 0.5)),
        obj("Peak", (0, 1.52, 0.27), [mesh("box", CAP)], scale=(0.4, 0.04, 0.22)),
        arm("Left", -0.36),
        arm("Right", 0.36),
        foot("Left", -0.16),
        foot("Right", 0.16),
        # A carried painting becomes this anchor's child, held upright in front of the chest.
        obj("PaintingTarget", (0, 0.95, 0.62)),
        # Shown only in the dark warehouse.
        obj("FlashLight", (0, 1.3, 0.3), [
            {"type": "Light", "lightType": "Spot", "color": [1, 0.95, 0.8, 1], "intensity": 2.5,
             "range": 12, "spotAngle": 60},
        ], rotation=(12, 0, 0), active=False),
    ]
    components = [
        # The controller is the figure's solid capsule: walls, rays and rigid bodies meet it.
        {"type": "CharacterController", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0],
         "stepOffset": 0.3, "slopeLimit": 45,
         # Visitors walk into the player; meeting them as solid wedged the figure between them and
         # the desk or a wall.
         "ignoreLayers": ["Visitor"]},
        # The trigger volume that meets garbage and painting locations. Resting garbage is solid and
        # stops the controller a skin's width short, so the volume reaches a little further.
        {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.55, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        player_animator(),
        {"type": "PlayerController", "maxSpeed": 7, "paintingTarget": "Player/PaintingTarget",
         "flashLightTarget": "Player/FlashLight"},
    ]
    return obj("Player", PLAYER_START, components, children, tag="Player")


def camera_offset(pitch=CAMERA_PITCH, distance=CAMERA_DISTANCE):
    p = math.radians(pitch)
    return (distance * math.cos(p) - CAMERA_LOOK_AHEAD, distance * math.sin(p), 0.0)


def look_from(eye, aim):
    """Euler angles (x pitch, y yaw) of a camera at eye looking at aim."""
    d = [aim[i] - eye[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.atan2(d[1], math.hypot(d[0], d[2])))
    return (pitch, yaw, 0)


def viewpoint(index, aim, height, side):
    """A tutorial viewpoint east of and above aim, so the screen keeps the rig's orientation."""
    eye = (aim[0] + side, aim[1] + height, aim[2])
    return obj("Viewpoint%d" % index, eye, rotation=look_from(eye, aim))


def camera_rig():
    offset = camera_offset()
    rig_position = tuple(PLAYER_START[i] + offset[i] for i in range(3))
    viewpoints = ["Viewpoints/Viewpoint%d" % i for i in range(7)]
    return obj("CameraRig", rig_position, [
        {"type": "CameraController", "target": "Player", "tutorialCameras": viewpoints},
    ], [
        obj("MainCamera", (0, 0, 0), [
            {"type": "Camera", "isMainCamera": True, "fieldOfView": CAMERA_FOV, "nearClipPlane": 0.3,
             "farClipPlane": 200, "backgroundColor": [0.55, 0.66, 0.5, 1]},
        ]),
    ], rotation=(CAMERA_PITCH, CAMERA_YAW, 0))


def viewpoints():
    # One for every tutorial step that zooms (0 to 6); 0 and 5 are aimed again at run time at the
    # tutorial painting and at the thrown garbage, the others look at fixed places.
    return obj("Viewpoints", children=[
        viewpoint(0, (0, 1, 16), 6, 6),        # the tutorial painting in the warehouse
        viewpoint(1, (-3, 1.5, 0), 12, 11),    # room 1 with its free painting locations
        viewpoint(2, (1.8, 0.5, -5.5), 7, 7),  # the entrance line and its desk
        # Room 1's west wall, whichever of its places the tutorial's picture took, seen as the rig
        # sees the museum (its pitch), from far enough for all four.
        viewpoint(3, (-6.5, 1.8, 0), 23.5 * math.sin(math.radians(CAMERA_PITCH)),
                  23.5 * math.cos(math.radians(CAMERA_PITCH))),
        viewpoint(4, (-2, 1.0, -4), 8, 8),     # the entrance side: cash piles up by the queues
        viewpoint(5, (0, 0, -2), 6, 6),        # the garbage item, aimed when it lands
        viewpoint(6, (5.6, 0.5, -5.6), 6, 6),  # the garbage bin
    ])


def arrow():
    # The guiding arrow: the game state puts it where the player should walk to next, already a metre
    # above the thing; the tip bobs just over that point.
    bob = {"type": "Animator", "states": [{"name": "Bob", "length": 1, "loop": True, "curves": [
        {"path": "Head", "property": "LocalPosition",
         "keys": keys((0, (0, 0.3, 0)), (0.5, (0, 0.65, 0)), (1, (0, 0.3, 0)))},
        {"path": "Head", "property": "LocalRotation",
         "keys": keys((0, (0, 0, 180)), (0.5, (0, 180, 180)), (1, (0, 360, 180)))},
    ]}], "defaultState": "Bob"}
    return obj("Arrow", (0, 0, 0), [bob], [
        obj("Head", (0, 0.3, 0), children=[
            obj("Tip", (0, 0.25, 0), [mesh("box", [1, 0.35, 0.25, 1])], rotation=(45, 0, 45), scale=(0.45, 0.45, 0.45)),
            obj("Shaft", (0, 0.75, 0), [mesh("cylinder", [1, 0.35, 0.25, 1])], scale=(0.22, 0.35, 0.22)),
        ], rotation=(0, 0, 180)),
    ], active=False)


def spot_floor(path):
    """The square on the floor; each piece holds the image the spot shows, hides or lights up."""
    image = {"type": "Image", "raycastTarget": False}
    return [
        obj("Border", (0, 0.012, 0), [mesh("plane", [1, 0.85, 0.3, 1], "Spot/spot_outer", 0.99), image],
            scale=(0.17, 1, 0.17)),
        obj("Body", (0, 0.011, 0), [mesh("plane", [0.1, 0.15, 0.2, 1], alpha=0.45), image],
            scale=(0.16, 1, 0.16)),
        obj("Inner", (0, 0.014, 0), [mesh("plane", WHITE, "Spot/spot_inner", 0.99),
                                    dict(image, sprite="Spot/spot_inner")], scale=(0.13, 1, 0.13)),
        obj("Lock", (0, 0.02, 0), [mesh("plane", WHITE, "Icons/lock", 0.99), image],
            scale=(0.08, 1, 0.08), active=False),
    ]


def spot(name, position, price, level, kind_fields, kind):
    base = "Spots/" + name
    badges = "SpotLabels/" + name + "/Content"
    fields = {
        "type": kind, "price": price, "level": level,
        "borderImage": base + "/Border", "spotInnerImage": base + "/Inner", "spotImage": base + "/Body",
        "lockedImage": base + "/Lock",
        "priceText": badges + "/PriceBadge/Price", "lockedLevelText": badges + "/LockBadge/Row/Level",
        "cashPrefab": "player_banknote", "cashsTransform": "Spots/Banknotes",
    }
    fields.update(kind_fields)
    return obj(name, position, [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1.6, 1, 1.6], "touchLayers": PLAYER_ONLY},
        fields,
    ], spot_floor(base))


def spots():
    children = []
    for name, a, b, door, position, price, level in ROOM_SPOTS:
        children.append(spot(name, position, price, level, {
            "fromRoomId": a, "toRoomId": b, "museumDoorController": "/Game/Museum/Doors/" + door,
        }, "NewRoomSpotController"))
    for name, identifier, description, reward, position, price, level, activable, items in HIRE_SPOTS:
        children.append(spot(name, position, price, level, {
            "identifier": identifier, "description": description, "xpRewardType": reward,
            "activateItems": items, "deactivateItems": [], "activableController": activable,
        }, "HireSpotController"))
    # Flying banknotes live here while they fly.
    children.append(obj("Banknotes"))
    return obj("Spots", children=children)


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), position=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(position), "sizeDelta": list(size), "pivot": list(pivot)}


def screen_rect():
    """The whole screen, pivoting on its bottom-left corner. Parents of elements moved to screen
    pixels use it: their pivot sits at the screen's origin whether or not their own transform has
    been laid out yet, so a child's world position is its screen position from the first frame."""
    return rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0))


def ui(name, rect_component, components=None, children=None, active=True):
    o = {"name": name, "components": [rect_component] + (components or [])}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def image(sprite, color=WHITE):
    return {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": False}


def text(value, size, color=WHITE, style="Bold"):
    return {"type": "Text", "text": value, "fontSize": size, "fontStyle": style, "alignment": "MiddleCenter",
            "color": color, "raycastTarget": False}


def spot_label(name):
    path = "SpotLabels/" + name
    return ui(name, screen_rect(), [
        {"type": "SpotLooksController", "target": "Spots/" + name, "content": path + "/Content",
         "innerImage": "Spots/" + name + "/Inner", "innerMesh": "Spots/" + name + "/Inner"},
    ], [
        # Just below the square's centre, so that a figure standing on it stays in view.
        ui("Content", rect(size=(130, 60)), children=[
            ui("PriceBadge", rect(position=(0, -18), size=(118, 44)), [image("Buttons/button_green")], [
                ui("Coin", rect(position=(-38, 0), size=(30, 30)), [image("Icons/coin")]),
                ui("Price", rect(position=(14, 0), size=(80, 40)), [text("0", 26)]),
            ]),
            ui("LockBadge", rect(position=(0, -18), size=(96, 44)), [image("Buttons/button_gray")], [
                ui("Row", rect(size=(96, 44)), children=[
                    ui("LockIcon", rect(position=(-24, 0), size=(30, 30)), [image("Icons/lock")]),
                    ui("Level", rect(position=(16, 0), size=(50, 40)), [text("1", 26)]),
                ]),
            ], active=False),
        ], active=False),
    ])


def spot_labels():
    names = [s[0] for s in ROOM_SPOTS] + [s[0] for s in HIRE_SPOTS]
    canvas = {"name": "SpotLabels", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": -1}],
              "children": [spot_label(n) for n in names]}
    return canvas


def player_template():
    return obj("Player", (0, 0, 0), children=[
        player_figure(),
        camera_rig(),
        arrow(),
        viewpoints(),
        spots(),
        spot_labels(),
    ])


def banknote():
    return obj("Banknote", scale=(0.5, 0.04, 0.25), components=[mesh("box", [0.35, 0.75, 0.35, 1])], children=[
        obj("Band", (0, 0.6, 0), [mesh("box", [0.85, 0.95, 0.8, 1])], scale=(0.3, 0.5, 1.02)),
    ])


def joystick():
    # Full screen and see-through to touches: the disc shows where the touch began, the handle
    # follows the finger. Both stay out of the event system's way so the touch reaches the game.
    return ui("Joystick", screen_rect(), [
        {"type": "JoystickUIController", "backgroundImage": "Background", "controllerImage": "Background/Handle"},
    ], [
        ui("Background", rect((0, 0), (0, 0), (270, 200), (200, 200)), [image("UI/joystick_base")], [
            # Tinted: a white handle over the floor would read as a cream popup card.
            ui("Handle", rect(size=(84, 84)), [image("UI/joystick_handle", [0.55, 0.8, 1.0, 1])]),
        ], active=False),
    ])


def locked_spot_panel():
    # Moved by its controller: the description's parent (Panel) goes to the spot's screen point.
    return ui("LockedSpotPanel", screen_rect(), [
        {"type": "LockedSpotUIController", "descriptionText": "Panel/Description"},
    ], [
        # Labels do not wrap: wide enough for "Reach level 10 to unlock the office manager".
        ui("Panel", rect((0, 0), (0, 0), (270, 480), (480, 72), (0.5, 0)), [image("UI/panel")], [
            ui("Lock", rect((0, 0.5), (0, 0.5), (30, 0), (34, 34)), [image("Icons/lock")]),
            ui("Description", rect((0, 0), (1, 1), (24, 0), (-60, -12)),
               [text("Reach level 1 to unlock this new room", 20, [0.25, 0.2, 0.15, 1], "Normal")]),
        ]),
    ])


def write(name, data):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("player", player_template())
    write("player_banknote", banknote())
    write("ui_joystick", joystick())
    write("ui_locked_spot_panel", locked_spot_panel())
