#!/usr/bin/python3
"""Writes the interface canvas, assets/templates/ui.json, and the floating "+xp" text ui_xp_reward.json.

Layout in screen pixels of a phone held upright (540 x 960), origin bottom-left, y up. Elements of the
top bar are anchored to the top edge and the keyboard to the bottom one, so a taller screen keeps
them at its edges. Every graphic that is only decoration lets touches through (raycastTarget false):
a touch that hits a graphic never reaches the full-screen receiver under it, and the joystick starts
there. Labels do not wrap, so long texts carry their own line breaks.

Run:  /usr/bin/python3 tools/make_ui.py            (writes the templates)
      /usr/bin/python3 tools/make_ui.py --preview DIR
          also writes scenes that show one panel each over the real game, for screenshots.
"""
import json
import os
import sys
import textwrap

TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")

INK = "#4a3526"       # text on the light panels
# Lighter inks on the light panels, each still 4.5:1 or more against them.
STEP_INK = "#8a6430"
TITLE_ORANGE = "#a85a10"
CREAM = "#fff8ec"
GOLD = "#ffd45a"
WHITE = "#ffffff"
DIM = "#0a0814b4"     # the shade behind full-screen panels
# Full-screen panels taller than a landscape window shrink to fit it.
FIT = {"type": "FitToScreen"}

# Panels of the other subsystems, placed under the canvas by their own templates (file stem, root
# name). A line is only written once its file exists, so that a missing one never breaks the load.
SUB_TEMPLATES = ["ui_joystick", "ui_officer_manager", "ui_bonus_chest", "ui_workshop", "ui_examination"]
# Root names the sub-templates publish, for the references below.
JOYSTICK, OFFICE_MANAGER, BONUS_CHEST, WORKSHOP, EXAMINATION = (
    "Joystick", "OfficeManager", "BonusChest", "Workshop", "ExaminationRoom")
PAINTING_PANEL = "ui_painting_panel"
LOCKED_SPOT_PANEL = "ui_locked_spot_panel"
GUIDE = "ui_guide"


# ---- building blocks -------------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [-2 * inset, -2 * inset], "pivot": [0.5, 0.5]}


def image(sprite=None, color=WHITE, touch=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": touch}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def bar_fill(sprite="UI/bar_fill", amount=0.25):
    return image(sprite, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=amount)


def label(text, size, color=WHITE, align="MiddleCenter", bold=False, italic=False, spacing=1):
    style = "BoldAndItalic" if bold and italic else "Bold" if bold else "Italic" if italic else "Normal"
    return {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
            "fontStyle": style, "raycastTarget": False, "lineSpacing": spacing}


def button(target, method):
    return {"type": "Button", "onClick": [{"target": target, "method": method}]}


def node(name, transform, components=(), children=(), active=True, **extra):
    o = {"name": name, "components": [transform] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def text_node(name, transform, text, size, color=WHITE, align="MiddleCenter", bold=False, italic=False,
              active=True):
    return node(name, transform, [label(text, size, color, align, bold, italic)], active=active)


def push_button(name, transform, sprite, caption, size, target, method, caption_color=WHITE, children=()):
    return node(name, transform, [image(sprite, touch=True), button(target, method)],
                # A little below the middle: the sprite's top carries a highlight strip.
                [text_node("Label", rect((0.5, 0.5), (0, -4), (0, 0), anchor_max=None) | {
                    "anchorMin": [0, 0], "anchorMax": [1, 1]}, caption, size, caption_color, bold=True)]
                + list(children))


def scale_keys(*pairs):
    return [{"time": t, "value": [s, s, 1]} for t, s in pairs]


def pop_animator(show_keys, hide_keys, hide_length):
    """Pops the panel in when it is shown; the trigger "hide" shrinks it away (the object stays on)."""
    return {"type": "Animator",
            "parameters": [{"name": "hide", "type": "Trigger"}],
            "states": [
                {"name": "show", "length": show_keys[-1][0],
                 "curves": [{"path": "", "property": "LocalScale", "keys": scale_keys(*show_keys)}]},
                {"name": "hidden", "length": hide_length,
                 "curves": [{"path": "", "property": "LocalScale", "keys": scale_keys(*hide_keys)}]}],
            "transitions": [{"from": "show", "to": "hidden",
                             "conditions": [{"mode": "If", "parameter": "hide"}]}]}


# ---- heads-up display ------------------------------------------------------------------------

# The display's two columns: the level and popularity rows on the left, the counters and the settings
# button on the right. Both fit side by side on the narrowest screen we lay out for (480 wide).
LEFT_WIDTH = 284
RIGHT_WIDTH = 156


def hud():
    H = "Canvas/HUD"
    level = node("Level", rect((0, 1), (16, -16), (LEFT_WIDTH, 96), (0, 1)), children=[
        node("Bar", rect((0, 0.5), (70, 0), (LEFT_WIDTH - 70, 46), (0, 0.5)), [image("UI/bar_back")], [
            # Indigo under the white figures, which keep 4.5:1 over it as over the empty bar.
            node("Fill", stretch(4), [bar_fill("UI/bar_fill_blue") | {"color": [1, 0.45, 0.85, 1]}]),
            # Right of the badge, which covers the bar's first 26 pixels.
            text_node("Progress", rect((0.5, 0.5), (13, 0), (LEFT_WIDTH - 96, 46)), "0<size=30>/20</size>", 38,
                      WHITE, bold=True),
        ]),
        node("Badge", rect((0, 0.5), (48, 0), (96, 96)), [image("UI/level_badge")], [
            text_node("Level", stretch(), "1", 44, WHITE, bold=True),
        ]),
    ])
    # On a dark pill: the label would otherwise lie on whatever the camera sees behind it.
    popularity = node("Popularity", rect((0, 1), (16, -122), (LEFT_WIDTH, 44), (0, 1)), [image("UI/pill")],
                      children=[
        node("Star", rect((0, 0.5), (22, 0), (44, 44)), [image("Icons/star")]),
        node("Bar", rect((0, 0.5), (52, 0), (LEFT_WIDTH - 136, 26), (0, 0.5)), [image("UI/bar_back")], [
            node("Fill", stretch(3), [bar_fill("UI/bar_fill_blue", 0.5)]),
        ]),
        text_node("Label", rect((0, 0.5), (LEFT_WIDTH - 76, 0), (66, 30), (0, 0.5)), "Popularity", 20, WHITE,
                  "MiddleLeft", bold=True),
    ])

    def counter(name, y, icon, text):
        return node(name, rect((1, 1), (-16, y), (RIGHT_WIDTH, 56), (1, 1)), [image("UI/pill")], [
            node("Icon", rect((0, 0.5), (28, 0), (46, 46)), [image(icon)]),
            text_node("Value", rect((0, 0.5), (58, 0), (92, 56), (0, 0.5)), text, 32, WHITE, "MiddleLeft",
                      bold=True),
        ])

    settings = node("SettingsButton", rect((1, 1), (-16, -148), (64, 64), (1, 1)),
                    [image("UI/pill", touch=True), button(H, "OpenSettings")], [
                        node("Icon", stretch(8), [image("Icons/settings")])])
    toast = node("Toast", rect((0.5, 1), (0, -250), (460, 64)), [image("UI/toast")], [
        text_node("Text", stretch(), "", 26, WHITE, bold=True)], active=False)
    components = [{"type": "GameUIController",
                   "levelProgressImage": H + "/Level/Bar/Fill", "levelText": H + "/Level/Badge/Level",
                   "levelProgressText": H + "/Level/Bar/Progress",
                   "popularityProgressImage": H + "/Popularity/Bar/Fill",
                   "popularityProgressText": H + "/Popularity/Label",
                   "cashText": H + "/Cash/Value", "visitorText": H + "/Visitors/Value",
                   "settingsUIController": "Canvas/Settings", "toastText": H + "/Toast/Text",
                   "minImageFillAmount": 0.25},
                  # What floats over the museum keeps out of these (the next-goal line is the guide's).
                  {"type": "HudLayout",
                   "topElements": [H + "/" + n for n in ("Level", "Popularity", "Cash", "Visitors", "SettingsButton")],
                   "bottomElements": [H + "/Guide/NextGoal"] if guide_present() else []}]
    # The guide (tools/make_guide_ui.py) lies over the display's own elements and under its toast.
    guide = [{"template": GUIDE}] if guide_present() else []
    return node("HUD", stretch(), components, [
        level, popularity, counter("Cash", -16, "Icons/coin", "0"), counter("Visitors", -80, "Icons/visitor", "0"),
        settings] + guide + [toast], active=False)


def guide_present():
    return os.path.exists(os.path.join(TEMPLATES, GUIDE + ".json"))


# ---- floating panels host --------------------------------------------------------------------

def museum(sub):
    marker = node("UnlockNewRoom", rect((0, 0), (270, 480), (220, 92)), [image("UI/toast")], [
        node("Lock", rect((0, 0.5), (40, 0), (56, 56)), [image("Icons/lock")]),
        text_node("Text", rect((0, 0.5), (76, 0), (140, 80), (0, 0.5)), "Walls full!\nOpen a room", 22, WHITE,
                  "MiddleLeft", bold=True),
    ], active=False)
    # Floating panels keep out of the heads-up display's areas (its HudLayout), column by column.
    c = {"type": "MuseumUIController", "unlockNewRoomTransform": "Canvas/Museum/UnlockNewRoom"}
    if os.path.exists(os.path.join(TEMPLATES, PAINTING_PANEL + ".json")):
        c["paintingUIPrefab"] = PAINTING_PANEL
    if os.path.exists(os.path.join(TEMPLATES, LOCKED_SPOT_PANEL + ".json")):
        c["lockedSpotUIPrefab"] = LOCKED_SPOT_PANEL
    if "ui_officer_manager" in sub:
        c["officeManagerUIController"] = "Canvas/" + OFFICE_MANAGER
    if "ui_bonus_chest" in sub:
        c["bonusChestUIController"] = "Canvas/" + BONUS_CHEST
    # Panels made later go first among their siblings, so the oldest stay on top.
    return node("Museum", stretch(), [c], [
        node("Paintings", stretch()), node("LockedSpots", stretch()), marker], active=False)


# ---- tutorial --------------------------------------------------------------------------------

# Title, text, button caption and the picture on the popup's badge.
TUTORIAL = [
    ("Welcome, curator!", "A painting waits on the stand.\nWalk up to it and take it\nto the workshop.",
     "Let's go", "Icons/frame"),
    ("Good as new!", "Now hang it on a free wall.\nThe markers show you where.", "Got it", "Icons/arrow"),
    ("Open for visitors!", "Visitors pay at the entrance.\nStand on the desk square\nto let them in.",
     "Got it", "Icons/visitor"),
    ("Dusty already?", "Every look leaves some dust.\nStand by the dirty painting\nand tap Clean.", "OK",
     "Icons/dust"),
    ("Spotless!", "Clean paintings keep\nvisitors paying.\nKeep an eye on the dust.", "Got it", "Icons/star"),
    ("Litter!", "A visitor dropped garbage.\nWalk over it to pick it up.", "OK", "Icons/garbage"),
    ("Into the bin", "Carry the garbage to the bin\nand drop it there.", "OK", "Icons/bin"),
    ("Well done!", "The museum is yours now.\nOpen rooms, hire staff\nand hang more paintings.", "Play",
     "Icons/trophy"),
]


# Where the tutorial's popups and hint stand. The camera keeps the character a little below the middle
# of an upright screen (its feet at about a third of the height, its head at about four tenths) and in
# the middle of a landscape one: a popup over it would hide the player and what lies around them, the
# things the popup talks about. Upright, a popup hangs from under the display's right column (its foot
# is 212 from the top) with its badge clear of it and of the gap the display keeps around it; in
# landscape it stands in the lower left corner, under the display's left column, small enough to end
# left of the character.
POPUP_SIZE = (480, 278)
POPUP_BADGE = 44          # how far the badge stands above the popup's top edge
POPUP_TOP = 212 + 10 + POPUP_BADGE
LANDSCAPE_POPUP_SCALE = 0.85


def tutorial():
    T = "Canvas/Tutorial"
    popups = []
    corner = {"type": "LandscapeLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [16, 16], "scale": LANDSCAPE_POPUP_SCALE}
    for i, (title, body, ok, picture) in enumerate(TUTORIAL):
        method = "EndTutorial" if i == len(TUTORIAL) - 1 else "StartTutorialStep%d" % i
        popups.append(node("Popup%d" % i, rect((0.5, 1), (0, -POPUP_TOP), POPUP_SIZE, (0.5, 1)), [
            image("UI/popup", touch=True),
            pop_animator([(0, 0.6), (0.18, 1.06), (0.26, 1)], [(0, 1), (0.2, 0)], 0.2), corner], [
            text_node("Step", rect((1, 1), (-22, -18), (90, 30), (1, 1)), "%d/8" % (i + 1), 20, STEP_INK,
                      "MiddleRight", bold=True),
            node("Badge", rect((0.5, 1), (0, 0), (2 * POPUP_BADGE, 2 * POPUP_BADGE)), [image("UI/level_badge")], [
                node("Picture", stretch(14), [image(picture, preserveAspect=True)])]),
            text_node("Title", rect((0.5, 1), (0, -67), (440, 48)), title, 36, INK, bold=True),
            text_node("Body", rect((0.5, 1), (0, -138), (440, 92)), body, 25, INK),
            push_button("Confirm", rect((0.5, 0), (0, 51), (200, 72)), "Buttons/button_green", ok, 30, T,
                        method),
        ], active=False))
    # Shown while the player is to walk, under the character's feet; in landscape in the same corner.
    hold = node("HoldMove", rect((0.5, 0), (0, 200), (420, 170)), [corner | {"scale": 1}], children=[
        node("Hand", rect((0.5, 1), (0, -56), (70, 92)), [
            image("Icons/hand"),
            {"type": "Animator", "states": [{"name": "sway", "length": 1.6, "loop": True, "curves": [
                {"path": "", "property": "LocalPosition", "keys": [
                    {"time": 0, "value": [-60, 25, 0]}, {"time": 0.8, "value": [60, 25, 0]},
                    {"time": 1.6, "value": [-60, 25, 0]}]}]}]}]),
        node("Back", rect((0.5, 0), (0, 30), (420, 56)), [image("UI/toast")], [
            text_node("Text", stretch(), "Hold and move to walk", 28, WHITE, bold=True)]),
    ], active=False)
    shadow = node("Shadow", stretch(), [image("UI/shade")])
    c = {"type": "TutorialUIController", "shadowTransform": T + "/Shadow",
         "tutorialPopups": [T + "/Popup%d" % i for i in range(len(TUTORIAL))], "holdMoveTransform": T + "/HoldMove"}
    return node("Tutorial", stretch(), [c], [shadow] + popups + [hold], active=False)


# ---- level-up and experience panels ----------------------------------------------------------

def dial(name_prefix):
    return node("Dial", rect((0.5, 0), (0, 170), (360, 190), (0.5, 0)), [image("Icons/dial")], [
        # Pivot at the foot of the needle, on the dial's centre.
        node("Arrow", rect((0.5, 0), (0, 10), (34, 110), (0.5, 0)), [image("Icons/needle")]),
    ])


def claim_buttons(target, icon):
    def reward_row(text):
        return node("Reward", rect((0.5, 0), (0, 24), (180, 40)), children=[
            node("Icon", rect((0.5, 0.5), (-48, 0), (34, 34)), [image(icon)]),
            text_node("Value", rect((0.5, 0.5), (22, 0), (100, 40)), text, 30, WHITE, "MiddleLeft", bold=True),
        ])
    plain = node("Claim", rect((0.5, 0), (-112, 84), (200, 108)),
                 [image("Buttons/button_blue", touch=True), button(target, "CloseWithoutBonus")], [
                     text_node("Label", rect((0.5, 1), (0, -34), (190, 40)), "Claim", 30, WHITE, bold=True),
                     reward_row("+0")])
    bonus = node("ClaimBonus", rect((0.5, 0), (112, 84), (200, 108)),
                 [image("Buttons/button_green", touch=True), button(target, "CloseWithBonus")], [
                     text_node("Label", rect((0.5, 1), (0, -34), (190, 40)), "Bonus!", 30, WHITE, bold=True),
                     reward_row("+0")])
    return [plain, bonus]


def level_completed():
    P = "Canvas/LevelCompleted/Panel"
    panel = node("Panel", rect((0.5, 0.5), (0, 0), (480, 720)), [
        image("UI/reward_panel", touch=True), pop_animator([(0, 0.7), (0.2, 1.05), (0.28, 1)], [(0, 1)], 0.1),
        FIT], [
        text_node("Title", rect((0.5, 1), (0, -62), (440, 70)), "LEVEL UP!", 56, TITLE_ORANGE, bold=True),
        node("Badge", rect((0.5, 1), (0, -170), (120, 120)), [image("UI/level_badge")], [
            text_node("Level", stretch(), "2", 56, WHITE, bold=True)]),
        node("Bar", rect((0.5, 1), (0, -270), (380, 50)), [image("UI/bar_back")], [
            # The display's indigo: white figures on the yellow fill read at 1.6:1.
            node("Fill", stretch(4), [bar_fill("UI/bar_fill_blue") | {"color": [1, 0.45, 0.85, 1]}]),
            text_node("Progress", stretch(), "0<size=30>/40</size>", 40, WHITE, bold=True)]),
        text_node("Spin", rect((0.5, 0), (0, 392), (440, 36)), "Your lucky bonus", 28, INK, bold=True),
        dial("Level"),
    ] + claim_buttons("Canvas/LevelCompleted", "Icons/coin"))
    c = {"type": "LevelCompletedUIController", "arrowImage": P + "/Dial/Arrow", "rewardText": P + "/Claim/Reward/Value",
         "bonusRewardText": P + "/ClaimBonus/Reward/Value", "levelProgressImage": P + "/Bar/Fill",
         "levelText": P + "/Badge/Level", "levelProgressText": P + "/Bar/Progress", "minImageFillAmount": 0.25}
    return node("LevelCompleted", stretch(), [image(color=DIM, touch=True), c], [panel], active=False)


def xp_reward():
    P = "Canvas/XpReward/Panel"
    panel = node("Panel", rect((0.5, 0.5), (0, 0), (480, 720)), [
        image("UI/reward_panel", touch=True), pop_animator([(0, 0.7), (0.2, 1.05), (0.28, 1)], [(0, 1)], 0.1),
        FIT], [
        node("Title", rect((0.5, 1), (0, -80), (420, 110)), [image("Texts/room", preserveAspect=True)]),
        node("Star", rect((0.5, 1), (0, -180), (100, 100)), [image("Icons/star")]),
        text_node("Text", rect((0.5, 1), (0, -270), (440, 40)), "Experience earned", 30, INK, bold=True),
        text_node("Spin", rect((0.5, 0), (0, 392), (440, 36)), "Your lucky bonus", 28, INK, bold=True),
        dial("Xp"),
    ] + claim_buttons("Canvas/XpReward", "Icons/star"))
    c = {"type": "XpRewardUIController", "titleImage": P + "/Title", "arrowImage": P + "/Dial/Arrow",
         "rewardText": P + "/Claim/Reward/Value", "bonusRewardText": P + "/ClaimBonus/Reward/Value"}
    return node("XpReward", stretch(), [image(color=DIM, touch=True), c], [panel], active=False)


# ---- loading screen --------------------------------------------------------------------------

QUOTES = [
    ("The Curator", "A wall without a painting\nis a question nobody\nhas answered yet."),
    ("The Receptionist", "Every ticket I sell is\nsomebody's first look\nat something new."),
    ("The Restorer", "Dust is only time\nthat sat down to rest.\nI help it get up again."),
    ("The Office Manager", "Raise the price when\nthe walls are worth it,\nnot a day before."),
    ("The Cleaner Robot", "Beep. Wrapper found.\nBeep. Wrapper binned.\nThe floor thanks me."),
    ("A Visitor", "I came in for the rain\nand stayed for\nthe third room."),
    ("The Night Guard", "At closing time the\nportraits look back.\nI always say good night."),
    ("The Secretary", "Three new frames arrived.\nThe curator smiled.\nThat means more work."),
    ("The Art Critic", "A museum is judged by\nthe paintings it hangs\nand the ones it dares to."),
    ("The Warehouse Keeper", "Every crate back here\nis a room out there\nwaiting to be opened."),
    ("A Young Visitor", "Why is the lady in the\nlittle frame smiling?\nShe knows something."),
    ("The Curator", "Clean it, hang it,\nlet them look.\nThen do it all again."),
]


def loading():
    L = "Canvas/Loading"
    quotes = [{"author": "- " + a, "quote": q} for a, q in QUOTES]
    for _, q in QUOTES:
        assert all(len(line) <= 26 for line in q.split("\n")), q
    # The backdrop keeps its aspect on every screen, cropped to fill it; a landscape window has a
    # picture of its own, with the frames spread along its foot.
    c = {"type": "LoadingUIController", "quotes": quotes, "loadingImage": L + "/Bar/Fill",
         "quoteText": L + "/Quote", "quoteAuthorText": L + "/Author", "background": L,
         "landscapeBackground": "UI/loading_bg_wide"}
    # A landscape window (960 x 540 of the interface's units) has no room for the column: the name and
    # the bar stand on the left, the quote on the right, all above the frames along the foot.
    def landscape(anchor, pos):
        return {"type": "LandscapeLayout", "anchorMin": list(anchor), "anchorMax": list(anchor),
                "pivot": [0.5, 0.5], "anchoredPosition": list(pos)}

    def placed(node_, anchor, pos):
        node_["components"].append(landscape(anchor, pos))
        return node_

    return node("Loading", stretch(), [image("UI/loading_bg", touch=True, cropToFill=True), c], [
        placed(text_node("Title", rect((0.5, 1), (0, -170), (500, 100)), "CURATOR", 80, GOLD, bold=True),
               (0.27, 1), (0, -140)),
        placed(text_node("Subtitle", rect((0.5, 1), (0, -245), (500, 40)), "an art museum of your own", 26,
                         CREAM, italic=True), (0.27, 1), (0, -210)),
        placed(text_node("Quote", rect((0.5, 0.5), (0, 130), (500, 170)), QUOTES[0][1], 32, WHITE, italic=True),
               (0.73, 0.5), (0, 75)),
        placed(text_node("Author", rect((0.5, 0.5), (0, 20), (500, 40)), "- " + QUOTES[0][0], 26, GOLD,
                         bold=True), (0.73, 0.5), (0, -35)),
        placed(text_node("Loading", rect((0.5, 0), (0, 380), (400, 36)), "Loading...", 26, CREAM, bold=True),
               (0.27, 0), (0, 250)),
        placed(node("Bar", rect((0.5, 0), (0, 334), (400, 40)), [image("UI/bar_back")], [
            node("Fill", stretch(5), [bar_fill(amount=0)])]), (0.27, 0), (0, 204)),
    ])


# ---- settings panel --------------------------------------------------------------------------

def settings():
    S = "Canvas/Settings"
    P = S + "/Panel"

    def row(name, caption, y, method):
        return node(name, rect((0.5, 1), (0, y), (400, 80)), children=[
            text_node("Label", rect((0, 0.5), (0, 0), (220, 60), (0, 0.5)), caption, 34, INK, "MiddleLeft",
                      bold=True),
            node("Switch", rect((1, 0.5), (-60, 0), (120, 60)),
                 [image("Settings/SwitchOn", touch=True), button(S, method),
                  {"type": "SwitchUIController", "backgroundImage": P + "/" + name + "/Switch",
                   "buttonImage": P + "/" + name + "/Switch/Knob", "isEnabled": True}],
                 # The knob rests at -30 (off) or +30 (on); the switch flips the sign of its x.
                 [node("Knob", rect((0.5, 0.5), (30, 0), (54, 54)), [image("Settings/Knob")])]),
        ])

    developer = node("Developer", rect((0.5, 0), (0, -70), (460, 64)), children=[
        push_button("GiveCash", rect((0.5, 0.5), (-155, 0), (140, 56)), "Buttons/button_orange", "+200", 24,
                    "Canvas/HUD", "GiveCash"),
        push_button("ResetPrefs", rect((0.5, 0.5), (0, 0), (140, 56)), "Buttons/button_orange", "Reset", 24,
                    "Canvas/HUD", "ResetPrefs"),
        push_button("RebuildNavMesh", rect((0.5, 0.5), (155, 0), (140, 56)), "Buttons/button_orange", "NavMesh",
                    24, "Canvas/HUD", "RebuildNavMesh"),
    ], active=False)
    panel = node("Panel", rect((0.5, 0.5), (0, 20), (460, 610)), [
        image("UI/settings_panel", touch=True),
        pop_animator([(0, 0.7), (0.16, 1.05), (0.22, 1)], [(0, 1), (0.25, 0.6)], 0.25), FIT], [
        text_node("Title", rect((0.5, 1), (0, -56), (420, 60)), "Settings", 46, INK, bold=True),
        row("Music", "Music", -150, "SwitchMusicState"),
        row("Sounds", "Sounds", -240, "SwitchSoundState"),
        row("Vibrations", "Vibrations", -330, "SwitchVibrationState"),
        row("Pointers", "Pointers", -420, "SwitchEdgePointersState"),
        push_button("Close", rect((0.5, 0), (0, 60), (220, 76)), "Buttons/button_green", "Close", 32,
                    "Canvas/HUD", "CloseSettings"),
        developer,
    ])
    c = {"type": "SettingsUIController", "musicSwitchController": P + "/Music/Switch",
         "soundSwitchController": P + "/Sounds/Switch", "vibrationSwitchController": P + "/Vibrations/Switch",
         "edgePointersSwitchController": P + "/Pointers/Switch"}
    return node("Settings", stretch(), [image(color=DIM, touch=True), c], [panel], active=False)


# ---- on-screen keyboard ----------------------------------------------------------------------

KEY_ROWS = ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"]
KEYBOARD_HEIGHT = 300


def keyboard():
    K = "Canvas/Keyboard"

    def row(i, y, x, width):
        return node("Row%d" % (i + 1), rect((0, 1), (x, y), (width, 56), (0, 1)),
                    [{"type": "HorizontalLayoutGroup", "padding": {"left": 6, "right": 6}, "spacing": 12,
                      "childAlignment": "MiddleCenter"}])

    def key(name, x, y, w, caption, method, size=24, sprite="UI/key"):
        return push_button(name, rect((0, 1), (x, y), (w, 56), (0, 1)), sprite, caption, size, K, method, INK)

    prototype = node("Key", rect((0.5, 0.5), (0, 0), (42, 56)),
                     [image("UI/key", touch=True), {"type": "Button"}],
                     [text_node("Label", stretch(), "A", 28, INK, bold=True)], active=False)
    floating = node("FloatingLetter", rect((0.5, 0.5), (0, 0), (64, 80)), [image("UI/key")],
                    [text_node("Label", stretch(), "", 40, INK, bold=True)], active=False)
    c = {"type": "KeyboardController", "keyboardButton": K + "/Key",
         "keyboardRows": [K + "/Row1", K + "/Row2", K + "/Row3"], "keyboardLetters": KEY_ROWS,
         "infosText": K + "/Infos", "floattingLetter": K + "/FloatingLetter", "isUpperCase": True}
    # Rests just below the bottom edge; each slide moves it by its own height.
    return node("Keyboard", rect((0.5, 0), (0, -KEYBOARD_HEIGHT), (540, KEYBOARD_HEIGHT), (0.5, 0)),
                [image("UI/keyboard", touch=True), c], [
                    text_node("Infos", rect((0.5, 1), (0, 26), (520, 40)), "", 26, WHITE, bold=True),
                    row(0, -14, 0, 540), row(1, -82, 0, 540), row(2, -150, 82, 376),
                    key("Shift", 8, -150, 70, "Shift", "DidTapShiftButton", 20, "UI/key"),
                    key("Erase", 462, -150, 70, "Del", "DidTapEraseButton", 22),
                    key("Space", 120, -218, 300, "space", "DidTapSpaceButton", 24),
                    key("Enter", 432, -218, 100, "Enter", "DidTapEnterButton", 22),
                    prototype, floating,
                ])


# ---- the rest --------------------------------------------------------------------------------

def top():
    T = "Canvas/Top"
    return node("Top", rect((0.5, 1), (0, -200), (500, 90), (0.5, 1)), [
        image("UI/toast"), {"type": "TopUIController", "fakeTransform": T + "/Fake",
                            "ballsTransform": T + "/Balls", "ballsText": T + "/Balls/Text",
                            "currentText": T + "/Current"}], [
        node("Fake", rect((0, 0.5), (50, 0), (60, 60)), [image("Icons/star")]),
        text_node("Current", rect((0.5, 0.5), (-20, 0), (220, 80)), "0<size=65>/10", 60, WHITE, bold=True),
        node("Balls", rect((1, 0.5), (-70, 0), (120, 80)), [], [
            text_node("Text", stretch(), "0<size=56>/3</size>", 50, GOLD, bold=True)]),
    ], active=False)


def xp_reward_text():
    # The floating "+xp": the screen flow sets the label, scales, lifts and fades it, then removes it.
    return node("XpRewardText", rect((0, 0), (0, 0), (160, 60)), [], [
        text_node("Text", stretch(), "+0", 40, GOLD, bold=True)])


def ui(sub):
    canvas_children = [museum(sub)]
    for stem in ("ui_officer_manager", "ui_bonus_chest", "ui_joystick"):
        if stem in sub:
            canvas_children.append({"template": stem})
    canvas_children += [hud(), top()]
    for stem in ("ui_workshop", "ui_examination"):
        if stem in sub:
            canvas_children.append({"template": stem})
    canvas_children += [xp_reward(), level_completed(), tutorial(), settings(), loading(), keyboard()]
    main = {"type": "MainUIController", "tutorialUIController": "Canvas/Tutorial",
            "loadingUIController": "Canvas/Loading", "museumUIController": "Canvas/Museum",
            "gameUIController": "Canvas/HUD", "levelCompletedUIController": "Canvas/LevelCompleted",
            "xpRewardUIController": "Canvas/XpReward", "xpRewardPrefab": "ui_xp_reward",
            "logtext": "Canvas/Log"}
    if "ui_joystick" in sub:
        main["joystickController"] = "Canvas/" + JOYSTICK
    if "ui_workshop" in sub:
        main["workshopUIController"] = "Canvas/" + WORKSHOP
    if "ui_examination" in sub:
        main["examinationRoomUIController"] = "Canvas/" + EXAMINATION
    canvas_children.append(text_node("Log", rect((0, 0), (8, 8), (524, 24), (0, 0)), "", 14, "#ffffffa0",
                                     "LowerLeft"))
    return {"name": "UI", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 0}, main,
        {"type": "UIController", "clickManager": "TouchArea", "inGameUI": "Canvas",
         "keyboardController": "Canvas/Keyboard"}],
        "children": [
            # The full-screen receiver of game touches, under everything else. It has an object of its
            # own so that switching touches off leaves the interface on screen.
            node("TouchArea", stretch(), [image(color="#00000000", touch=True), {"type": "ClickManager"}]),
            node("Canvas", stretch(), children=canvas_children)]}


def present_sub_templates():
    return [s for s in SUB_TEMPLATES if os.path.exists(os.path.join(TEMPLATES, s + ".json"))]


def write(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def preview(directory, sub):
    """Scenes with the real game and one panel forced on, for looking at the layout. The canvas of each
    goes to a template "preview_<panel>" next to ui.json (references inside a template are relative to
    it); delete those files after looking."""
    os.makedirs(directory, exist_ok=True)
    base = json.load(open(os.path.join(TEMPLATES, "..", "scenes", "main.json")))
    for panel in ("HUD", "Settings", "LevelCompleted", "XpReward", "Keyboard", "Tutorial", "Top"):
        tree = ui(sub)
        canvas = tree["children"][1]
        for child in canvas["children"]:
            name = child.get("name")
            if name == "Loading":
                child["active"] = False
            if name == panel or (panel != "HUD" and name == "HUD"):
                child.pop("active", None)
            if panel == "Keyboard" and name == "Keyboard":
                child["components"][0]["anchoredPosition"] = [0, 0]
                for c in child["children"]:
                    if c.get("name") == "Infos":
                        c["components"][1]["text"] = "Type a name for your museum"
            if panel == "Tutorial" and name == "Tutorial":
                child["children"][1].pop("active", None)
            if panel == "HUD" and name == "HUD":
                for c in child["children"]:
                    if c.get("name") == "Toast":
                        c.pop("active", None)
                        c["children"][0]["components"][1]["text"] = "200 cashs have been added"
        write(os.path.join(TEMPLATES, "preview_%s.json" % panel), tree)
        scene = {"objects": [o if o.get("template") != "ui" else {"template": "preview_" + panel}
                             for o in base["objects"]]}
        write(os.path.join(directory, "preview_%s.json" % panel), scene)


def main():
    sub = present_sub_templates()
    write(os.path.join(TEMPLATES, "ui.json"), ui(sub))
    write(os.path.join(TEMPLATES, "ui_xp_reward.json"), xp_reward_text())
    if len(sys.argv) > 2 and sys.argv[1] == "--preview":
        preview(sys.argv[2], sub)
    print("ui.json written with", ", ".join(sub) if sub else "no sub-templates")


if __name__ == "__main__":
    main()
