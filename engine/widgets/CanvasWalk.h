#pragma once
// A walk down a root canvas in drawing order (parents before children, earlier siblings before later
// ones), resolving each rectangle from its parent's on the way: the hit test and the renderer both
// use it, so what is touched is what is drawn. Inactive objects and their subtrees are left out.
#include "engine/Math.h"
#include "engine/widgets/Rect.h"

#include <functional>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectMask2D;
class RectTransform;

struct CanvasElement {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr; // none: the element spans the screen from its corner
    Graphic* graphic = nullptr;             // the object's graphic, if it has one
    RectMask2D* mask = nullptr;             // an active mask clipping the element's descendants
    Mat4 toScreen{1};                       // maps the element's pivot-relative rectangle to pixels
    Rect localRect;                         // the element's rect(), relative to its pivot
    int depth = 0;                          // 0 for the canvas itself

    bool Contains(Vec2 screen) const; // within the drawn (scaled, turned) rectangle
    Rect ScreenBounds() const;        // the smallest screen rectangle around it
};

class CanvasWalk {
public:
    // visit returns false to leave out the element's children.
    static void Walk(Canvas& root, const std::function<bool(const CanvasElement&)>& visit);
};

} // namespace engine
