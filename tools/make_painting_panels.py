#!/usr/bin/python3
"""Writes the paintings' interface panels under assets/templates/: the workshop screen with its two
result panels (ui_workshop.json), the examination screen (ui_examination.json), the bonus chest's
floating panel (ui_bonus_chest.json) and a painting's floating panel (ui_painting_panel.json).

Interface coordinates are pixels on a 540 x 960 reference screen, origin bottom-left. Paths inside a
template are from its root. Run from the repository root, or through tools/make_paintings.py.
"""
import json
import os

TEMPLATES = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")

WHITE = [1, 1, 1, 1]
DARK = [0.12, 0.1, 0.14, 1]
GOLD = [1, 0.84, 0.3, 1]


def rect(anchor=(0.5, 0.5), position=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(position), "sizeDelta": list(size), "pivot": list(pivot)}
    if stretch:
        r["anchorMin"], r["anchorMax"] = list(stretch[0]), list(stretch[1])
    return r


def node(name, rect_t, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    o["components"] = [rect_t] + (components or [])
    if children:
        o["children"] = children
    return o


def image(sprite, colour=WHITE, **extra):
    c = {"type": "Image", "sprite": sprite, "color": colour}
    c.update(extra)
    return c


def text(value, size=32, colour=WHITE, bold=True, align="MiddleCenter", rich=True):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour,
            "fontStyle": "Bold" if bold else "Normal", "alignment": align, "richText": rich,
            "raycastTarget": False}


def label(name, value, position, size, font=32, colour=WHITE, anchor=(0.5, 0.5), **extra):
    return node(name, rect(anchor, position, size), [text(value, font, colour, **extra)])


def button(name, position, size, caption, target, method, sprite="Buttons/button_green", anchor=(0.5, 0.5),
           font=34, extra_children=None):
    return node(name, rect(anchor, position, size), [
        image(sprite),
        {"type": "Button", "onClick": [{"target": target, "method": method}]},
    ], [label("Label", caption, (0, 0), size, font)] + (extra_children or []))


def pop_animator(end_operation=None, length=1.1):
    """Pops in from nothing, overshoots and settles; optionally reports its end."""
    state = {"name": "Pop", "length": length, "curves": [{"property": "LocalScale", "keys": [
        {"time": 0, "value": [0.2, 0.2, 1]}, {"time": 0.18, "value": [1.25, 1.25, 1]},
        {"time": 0.3, "value": [1, 1, 1]}, {"time": length, "value": [1, 1, 1]}]}]}
    if end_operation:
        state["endOperation"] = end_operation
    return {"type": "Animator", "states": [state]}


def save(name, data):
    with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# Workshop screen ------------------------------------------------------------------------------------

# The width the workshop's and the examination room's panels keep to: the narrowest screen we lay out
# for is 480 pixels wide.
PANEL_WIDTH = 440


# On a landscape screen (960 x 540 of the interface's units) the painting fills the middle third: the
# titles and the bar go to the upper left at this size, the rewards to the upper right.
LANDSCAPE_SCALE = 0.7


def landscape(anchor, pivot, position):
    return {"type": "LandscapeLayout", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(position), "scale": LANDSCAPE_SCALE}


def title(name, caption, active):
    return node(name, rect((0.5, 1), (0, -92), (PANEL_WIDTH, 84)),
                [image("UI/panel", [0.14, 0.12, 0.2, 0.85]), landscape((0, 1), (0, 1), (16, -16))],
                [label("Text", caption, (0, 0), (PANEL_WIDTH - 20, 80), 40)], active=active)


def restoration_panel():
    badges = []
    # Deep enough under the white names for 4.5:1 and more: the lighter grey, blue and gold read at
    # under 3:1.
    colours = [[0.4, 0.44, 0.48, 1], [0.15, 0.4, 0.78, 1], [0.55, 0.22, 0.8, 1], [0.6, 0.38, 0.02, 1]]
    for i, name in enumerate(("Normal", "Rare", "Epic", "Legendary")):
        badges.append(node(f"Rarity{name}", rect((0.5, 0.5), (0, -10), (220, 50)), [image("UI/panel", colours[i])],
                           [label("Text", name.upper(), (0, 0), (220, 50), 28)], active=False))
    return node("RestorationCompleted", rect(stretch=((0, 0), (1, 1)), size=(0, 0)), [
        image("UI/white", [0, 0, 0, 0.55]),
    ], [
        node("Panel", rect((0.5, 0.5), (0, 20), (470, 700)), [image("UI/panel", [0.97, 0.95, 0.9, 1]),
                                                                  {"type": "FitToScreen"}], [
            label("Title", "Restored!", (0, 295), (440, 70), 50, [0.25, 0.2, 0.15, 1]),
            node("BeforeAfter", rect((0.5, 0.5), (0, 140), (380, 240)), [
                image("Paintings/painting_01_before_after", preserveAspect=True)]),
            *badges,
            label("VisitorLabel", "per visitor", (-100, -75), (200, 40), 26, [0.35, 0.3, 0.25, 1]),
            node("CashIcon", rect((0.5, 0.5), (-140, -125), (54, 54)), [image("Icons/coin", preserveAspect=True)]),
            label("CashReward", "+1", (-70, -125), (110, 60), 44, [0.25, 0.2, 0.15, 1]),
            label("XpLabel", "when hung", (100, -75), (200, 40), 26, [0.35, 0.3, 0.25, 1]),
            node("XpIcon", rect((0.5, 0.5), (60, -125), (54, 54)), [image("Icons/star", preserveAspect=True)]),
            label("XpReward", "+5", (130, -125), (110, 60), 44, [0.25, 0.2, 0.15, 1]),
            button("Continue", (0, -250), (300, 96), "Continue", "Workshop", "ExitWorkshop"),
        ]),
    ], active=False)


def cleaning_panel():
    path = "Workshop/Cleaning"
    return node("Cleaning", rect(stretch=((0, 0), (1, 1)), size=(0, 0)), [
        image("UI/white", [0, 0, 0, 0.55]),
        {"type": "CleaningUIController", "arrowImage": f"{path}/Panel/Dial/Pointer",
         "rewardText": f"{path}/Panel/Collect/Reward", "bonusRewardText": f"{path}/Panel/Bonus/Reward"},
    ], [
        node("Panel", rect((0.5, 0.5), (0, 20), (470, 620)), [image("UI/panel", [0.97, 0.95, 0.9, 1]),
                                                                  {"type": "FitToScreen"}], [
            label("Title", "Clean as new!", (0, 250), (440, 70), 46, [0.25, 0.2, 0.15, 1]),
            node("Dial", rect((0.5, 0.5), (0, 60), (340, 170)), [image("Icons/dial", preserveAspect=True)], [
                # Stands on the hub at the middle of the dial's flat lower edge and swings over its sectors.
                node("Pointer", rect((0.5, 0), (0, 8), (12, 150), pivot=(0.5, 0)),
                     [image("UI/white", [0.15, 0.12, 0.1, 1])]),
            ]),
            label("Hint", "Take the bonus!", (0, -60), (440, 50), 30, [0.35, 0.3, 0.25, 1]),
            button("Bonus", (0, -140), (320, 96), "", "Workshop/Cleaning", "CloseUIWithBonus",
                   extra_children=[node("Star", rect((0.5, 0.5), (-60, 0), (50, 50)),
                                        [image("Icons/star", preserveAspect=True)]),
                                   label("Reward", "+8", (30, 0), (160, 70), 46)]),
            button("Collect", (0, -250), (220, 70), "", "Workshop/Cleaning", "CloseUI", sprite="Buttons/button_blue",
                   extra_children=[label("Reward", "+2", (0, 0), (200, 60), 34)]),
        ]),
    ], active=False)


def result_panel():
    """Speed result labels; the workshop flow never shows this panel."""
    path = "Workshop/Result"
    return node("Result", rect(stretch=((0, 0), (1, 1)), size=(0, 0)), [
        {"type": "ResultUIController", "distanceText": f"{path}/Distance", "distanceTextEnd": f"{path}/DistanceEnd",
         "distanceTitleText": f"{path}/DistanceTitle", "distanceTitleTextEnd": f"{path}/DistanceTitleEnd",
         "bestText": f"{path}/Best", "betterThanText": f"{path}/BetterThan", "collectCointText": f"{path}/Coins"},
    ], [
        label("DistanceTitle", "Speed", (-300, 200), (300, 60), 40),
        node("DistanceTitleEnd", rect((0.5, 0.5), (0, 200), (10, 10))),
        label("Distance", "0", (-300, 120), (300, 80), 60),
        node("DistanceEnd", rect((0.5, 0.5), (0, 120), (10, 10))),
        label("Best", "", (0, 40), (300, 60), 36),
        label("BetterThan", "", (0, -20), (440, 50), 30),
        label("Coins", "1", (0, -100), (200, 60), 40),
    ], active=False)


def workshop_ui():
    rewards = []
    for word, colour in (("Great!", [1, 0.85, 0.3, 1]), ("Perfect!", [0.5, 1, 0.6, 1]),
                         ("Awesome!", [0.5, 0.85, 1, 1]), ("Wonderful!", [1, 0.6, 0.8, 1])):
        # On a dark plate: the confetti behind it comes in every colour, the words' own too.
        # Under the progress bar and its hint on every screen height, over the painting's top edge.
        rewards.append(node(f"Reward{word.strip('!')}", rect((0.5, 1), (0, -310), (PANEL_WIDTH, 110)), [
            image("UI/panel", [0.1, 0.08, 0.14, 0.92]), pop_animator("HideReward"),
            {"type": "WorkshopRewardController"}, landscape((1, 1), (1, 1), (-16, -16))], [label("Word", word, (0, 0), (440, 110), 76, colour)],
            active=False))
    reward_paths = [f"Workshop/{r['name']}" for r in rewards]
    # The bar and its figure make one row of PANEL_WIDTH, centred; the figure sits on a dark plate, as
    # the floor and the confetti behind it can be light.
    # In landscape under the title: the row reaches 138 left of the bar's middle (its own end) and 294
    # right (the figure's plate), the plate 30 above it and the hint 74 below.
    bar_x = 16 + 138 * LANDSCAPE_SCALE
    bar_y = -(16 + 84 * LANDSCAPE_SCALE + 10 + 30 * LANDSCAPE_SCALE)
    bar = node("ProgressBar", rect((0.5, 1), (-80, -175), (276, 34)),
               [image("UI/bar_back"), landscape((0, 1), (0.5, 0.5), (round(bar_x, 1), round(bar_y, 1)))], [
        node("Fill", rect(stretch=((0, 0), (1, 1)), size=(-8, -8)),
             [image("UI/bar_fill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
        node("ProgressPlate", rect((1, 0.5), (81, 0), (150, 60)), [image("UI/panel", [0.14, 0.12, 0.2, 0.9])], [
            node("ProgressText", rect((0.5, 0.5), (0, 0), (150, 60)), [text("0<size=55>%</size>", 46)])]),
        # With the bar, so that the result panels hide both; right under it, where every screen height
        # shows it, on a plate of its own over the light floor, a few pixels clear of the figure's plate
        # (which reaches 30 below the bar's middle).
        node("Hint", rect((0.5, 0.5), (80, -55), (PANEL_WIDTH - 40, 38)), [image("UI/panel", [0.14, 0.12, 0.2, 0.8])],
             [node("Text", rect((0.5, 0.5), (0, 0), (PANEL_WIDTH - 40, 38)),
                   [text("Drag the tool over the painting", 24, WHITE, bold=False)])]),
    ])
    comps = [
        rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
        {"type": "WorkshopUIController", "suctionTitle": "Workshop/SuctionTitle",
         "coloringTitle": "Workshop/ColoringTitle", "protectingTitle": "Workshop/ProtectingTitle",
         "progressImage": "Workshop/ProgressBar/Fill",
         "progressText": "Workshop/ProgressBar/ProgressPlate/ProgressText",
         "rewards": reward_paths, "restorationCompleted": "Workshop/RestorationCompleted",
         "beforeAfterImage": "Workshop/RestorationCompleted/Panel/BeforeAfter",
         "paintingRarityTransforms": [f"Workshop/RestorationCompleted/Panel/Rarity{n}"
                                      for n in ("Normal", "Rare", "Epic", "Legendary")],
         "paintingRewardText": "Workshop/RestorationCompleted/Panel/CashReward",
         "xpRewardText": "Workshop/RestorationCompleted/Panel/XpReward",
         "cleaningUIController": "Workshop/Cleaning"},
    ]
    root = {"name": "Workshop", "active": False, "components": comps, "children": [
        title("SuctionTitle", "Vacuum the dust", True),
        title("ColoringTitle", "Sand the old varnish", False),
        title("ProtectingTitle", "Spray the new varnish", False),
        bar, *rewards, restoration_panel(), cleaning_panel(), result_panel(),
    ]}
    save("ui_workshop", strip(root, "Workshop/"))


def strip(node_, prefix, key=None):
    """References are written from the panel's name for reading's sake; inside the template they
    start below its root, and the root itself is "."."""
    if isinstance(node_, dict):
        return {k: strip(v, prefix, k) for k, v in node_.items()}
    if isinstance(node_, list):
        return [strip(v, prefix, key) for v in node_]
    if isinstance(node_, str) and key not in ("name", "text"):
        if node_ == prefix.rstrip("/"):
            return "."
        if node_.startswith(prefix):
            return node_[len(prefix):]
    return node_


# Examination screen ---------------------------------------------------------------------------------

def examination_ui():
    root = {"name": "ExaminationRoom", "active": False, "components": [
        rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
        {"type": "ExaminationRoomUIController", "buyButton": "ExaminationRoom/Bottom/Buy",
         "pricetext": "ExaminationRoom/Bottom/Price/Value"},
    ], "children": [
        # The heads-up display keeps the top of the screen: the title and hint head the bottom card.
        # Low and no taller than it must be, so that the painting's wall label above it shows whole.
        # On a landscape screen the foot's middle is where the picture is: the card goes to the lower
        # left corner, under the display's left column, small enough to end left of the painting's
        # frame (which starts at about 0.4 of the window's width).
        node("Bottom", rect((0.5, 0), (0, 124), (PANEL_WIDTH + 20, 232)),
             [image("UI/panel", [0.97, 0.95, 0.9, 0.95]),
              {"type": "LandscapeLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [16, 16], "scale": LANDSCAPE_SCALE}], [
            label("Title", "Examine the painting", (0, 84), (PANEL_WIDTH, 42), 32, [0.25, 0.2, 0.15, 1]),
            label("Hint", "Drag to turn it", (0, 52), (PANEL_WIDTH, 28), 22, [0.35, 0.3, 0.25, 1], bold=False),
            # The figure starts a little right of the coin; the pair stands about the card's middle.
            node("Price", rect((0.5, 0.5), (0, 10), (300, 52)), [], [
                node("Coin", rect((0.5, 0.5), (-52, 0), (46, 46)), [image("Icons/coin", preserveAspect=True)]),
                label("Value", "100", (62, 0), (160, 52), 40, [0.25, 0.2, 0.15, 1], align="MiddleLeft"),
            ]),
            button("Buy", (95, -62), (220, 84), "Buy", "ExaminationRoom", "BuyPainting"),
            button("Exit", (-125, -62), (170, 84), "Back", "ExaminationRoom", "ExitRoom",
                   sprite="Buttons/button_orange"),
        ]),
    ]}
    save("ui_examination", strip(root, "ExaminationRoom/"))


# Floating panels --------------------------------------------------------------------------------------

def bonus_chest_ui():
    animator = {"type": "Animator", "parameters": [{"name": "hide", "type": "Trigger"}], "states": [
        {"name": "Show", "length": 0.25, "curves": [{"property": "LocalScale", "keys": [
            {"time": 0, "value": [0.3, 0.3, 1]}, {"time": 0.15, "value": [1.1, 1.1, 1]},
            {"time": 0.25, "value": [1, 1, 1]}]}]},
        {"name": "Hide", "length": 0.15, "curves": [{"property": "LocalScale", "keys": [
            {"time": 0, "value": [1, 1, 1]}, {"time": 0.15, "value": [0, 0, 1]}]}]},
    ], "transitions": [{"from": "Any State", "to": "Hide", "conditions": [{"mode": "If", "parameter": "hide"}]}],
        "defaultState": "Show"}
    root = {"name": "BonusChest", "active": False, "components": [
        rect((0, 0), (0, 0), (240, 150), pivot=(0.5, 0)),
        {"type": "BonusChestUIController", "chestButton": "BonusChest/Body/Open"},
    ], "children": [
        node("Body", rect((0.5, 0.5), (0, 0), (240, 150)), [animator], [
            node("Back", rect((0.5, 0.5), (0, 0), (240, 150)), [image("UI/panel", [0.14, 0.12, 0.2, 0.9])]),
            label("Title", "Mystery painting", (0, 45), (230, 40), 26, GOLD),
            button("Open", (0, -22), (200, 80), "", "BonusChest", "OpenChest", extra_children=[
                node("Coin", rect((0.5, 0.5), (-45, 0), (44, 44)), [image("Icons/coin", preserveAspect=True)]),
                label("Price", "800", (25, 0), (110, 60), 36),
            ]),
        ]),
    ]}
    save("ui_bonus_chest", strip(root, "BonusChest/"))


def painting_panel():
    root = {"name": "PaintingPanel", "components": [
        rect((0, 0), (0, 0), (260, 120), pivot=(0.5, 0)),
        {"type": "PaintingUIController", "buyButton": "PaintingPanel/Buy", "examineButton": "PaintingPanel/Examine",
         "restoreButton": "PaintingPanel/Restore", "cleanButton": "PaintingPanel/Clean",
         "cleanButtonPriceText": "PaintingPanel/Clean/Price", "dustImage": "PaintingPanel/Dust",
         "healthProgress": "PaintingPanel/Health"},
    ], "children": [
        # A stalk from the buttons down to the painting's point, shown when neighbours' buttons had to
        # move off their own paintings, so each still says which one it belongs to. First, so that the
        # buttons are drawn over its end; the museum's panel host sets its place and length.
        # White edged in the display's indigo, so that it shows on a light wall and on a dark rack.
        node("Pointer", rect((0.5, 0), (0, 0), (10, 20), pivot=(0.5, 0)),
             [image("UI/white", [0.14, 0.12, 0.2, 0.95], raycastTarget=False)], [
                 node("Core", rect(stretch=((0, 0), (1, 1)), size=(-6, 0)),
                      [image("UI/white", WHITE, raycastTarget=False)]),
                 node("Tip", rect((0.5, 0), (0, 0), (22, 22)),
                      [image("UI/pill", [0.14, 0.12, 0.2, 0.95], raycastTarget=False)], [
                          node("Core", rect((0.5, 0.5), (0, 0), (13, 13)),
                               [image("UI/pill", WHITE, raycastTarget=False)])])]),
        button("Buy", (0, 0), (200, 80), "Take", "PaintingPanel", "DidTapBuyButton", font=36),
        button("Examine", (0, 0), (200, 80), "Examine", "PaintingPanel", "DidTapExamineButton",
               sprite="Buttons/button_blue", font=34),
        button("Restore", (0, 0), (200, 80), "Restore", "PaintingPanel", "DidTapRestoreButton", font=34),
        # The price starts right of the coin and runs towards the edge: "Free" is wider than "50".
        button("Clean", (0, 0), (240, 84), "", "PaintingPanel", "DidTapCleanButton", sprite="Buttons/button_green",
               extra_children=[
                   label("Caption", "Clean", (-54, 0), (108, 60), 32),
                   node("Coin", rect((0.5, 0.5), (19, 0), (34, 34)), [image("Icons/coin", preserveAspect=True)]),
                   label("Price", "50", (80, 0), (76, 60), 28, align="MiddleLeft"),
               ]),
        node("Dust", rect((0.5, 0.5), (0, 0), (86, 86)), [image("Paintings/dust_sign", preserveAspect=True,
                                                                raycastTarget=False)]),
        # The health slider is the fill itself: showing it shows the whole slider.
        node("Health", rect((0.5, 0.5), (0, -55), (180, 18)),
             [image("UI/bar_fill", imageType="Filled", fillMethod="Horizontal", fillAmount=1)]),
    ]}
    # Every element starts hidden; the panel shows the ones the painting's state asks for.
    for child in root["children"]:
        child["active"] = False
    save("ui_painting_panel", strip(root, "PaintingPanel/"))


def main():
    workshop_ui()
    examination_ui()
    bonus_chest_ui()
    painting_panel()


if __name__ == "__main__":
    main()
