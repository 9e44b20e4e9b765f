#!/usr/bin/python3
"""Writes assets/templates/ui_guide.json: what helps the player read the museum, placed inside the
heads-up display (tools/make_ui.py puts the template there) so it shows and hides with it.

- A touch area over the popularity bar that opens a small panel breaking the popularity down.
- Four pointers at the screen's edge (cash, garbage, a dirty painting, a free wall while the player
  carries a painting), moved and turned by code.
- The next-goal line at the bottom of the screen, which flies the camera to the goal when tapped.

Positions are those of the display's own elements (the popularity bar sits at (16, -122) from the
top-left corner, 284 x 44); nothing here is drawn over another element of the display.
Run from the repository root: /usr/bin/python3 tools/make_guide_ui.py
"""
import json
import os

TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
INK = "#4a3526"
WHITE = "#ffffff"
LINES = 8
POPULARITY_WIDTH = 284  # the display's popularity row (tools/make_ui.py, LEFT_WIDTH)


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}


def image(sprite=None, color=WHITE, touch=False):
    c = {"type": "Image", "color": color, "raycastTarget": touch}
    if sprite:
        c["sprite"] = sprite
    return c


def label(text, size, color=WHITE, align="MiddleCenter", bold=True):
    return {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
            "fontStyle": "Bold" if bold else "Normal", "raycastTarget": False, "lineSpacing": 1}


def node(name, transform, components=(), children=(), active=True):
    o = {"name": name, "components": [transform] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def button(method):
    return {"type": "Button", "onClick": [{"target": ".", "method": method}]}


def popularity():
    tap = node("PopularityTap", rect((0, 1), (16, -122), (POPULARITY_WIDTH, 44), (0, 1)),
               [image(color="#00000000", touch=True), button("TogglePopularity")])
    # Lines and panel span the screen's width less the margins, whatever that width is.
    lines = [node(f"Line{i}", rect((0, 1), (22, -18 - 30 * i), (-44, 30), (0, 1), anchor_max=(1, 1)),
                  [label("", 24 if i == 0 else 19, INK, "MiddleLeft", bold=i == 0)]) for i in range(LINES)]
    # Below the settings button (its foot is 212 px from the top), the full width of the screen.
    panel = node("PopularityPanel", rect((0, 1), (16, -222), (-32, 36 + 30 * LINES), (0, 1), anchor_max=(1, 1)),
                 [image("UI/panel", touch=True), button("ClosePopularity")], lines, active=False)
    return [tap, panel]


POINTERS = [("Cash", "Icons/coin"), ("Garbage", "Icons/garbage"), ("Dirty", "Paintings/dust_sign"),
            ("Wall", "Icons/frame")]
COUNTED = ("Cash", "Garbage")


def pointers():
    out = []
    for name, icon in POINTERS:
        out.append(node(name + "Pointer", rect((0, 0), (0, 0), (72, 72)), [], [
            node("Arrow", rect((0.5, 0.5), (0, 0), (72, 72)), [image("Icons/arrow")]),
            node("Badge", rect((0.5, 0.5), (0, 0), (40, 40)), [image(icon)]),
            # Light floors lie behind it: the figure sits on the display's dark pill.
            node("CountBox", rect((0.5, 0.5), (0, -38), (64, 28)), [image("UI/pill")], [
                node("Count", stretch(), [label("", 20, WHITE)])], active=name in COUNTED),
        ], active=False))
    return out


def next_goal():
    return node("NextGoal", rect((0.5, 0), (0, 24), (460, 52), (0.5, 0)),
                [image("UI/toast", touch=True), button("FlyToGoal")], [
                    node("Flag", rect((0, 0.5), (30, 0), (36, 36)), [image("Icons/trophy")]),
                    node("Text", rect((0, 0.5), (58, 0), (392, 52), (0, 0.5)), [label("", 22, WHITE, "MiddleLeft")]),
                ], active=False)


def guide():
    components = [
        {"type": "PopularityPanelController", "panel": "PopularityPanel",
         "lineTexts": [f"PopularityPanel/Line{i}" for i in range(LINES)]},
        {"type": "EdgePointersUIController",
         "pointers": [n + "Pointer" for n, _ in POINTERS],
         "arrows": [n + "Pointer/Arrow" for n, _ in POINTERS],
         "countTexts": [n + "Pointer/CountBox/Count" for n, _ in POINTERS]},
        {"type": "NextGoalUIController", "line": "NextGoal", "goalText": "NextGoal/Text"},
    ]
    return node("Guide", stretch(), components, pointers() + [next_goal()] + popularity())


def main():
    with open(os.path.join(TEMPLATES, "ui_guide.json"), "w") as f:
        json.dump(guide(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
