/*
 * Walks a canvas tree depth first and hands the visitor one element per active object, with its
 * rectangle and its matrix to the screen. Both build on the parent's element, so a parent is
 * always resolved before its children. Elements live on the stack of the recursion: a visitor that
 * wants to keep one must copy it.
 */
#include "engine/widgets/CanvasWalk.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Applied right to left: scale, then rotation, then translation.
Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1), t.localScale());
}

void Visit(GameObject* o, const CanvasElement* parent,
           const std::function<bool(const CanvasElement&)>& visit) {
    if (!o->activeInHierarchy()) return;
    CanvasElement e;
    e.object = o;
    e.depth = parent ? parent->depth + 1 : 0;
    // The first component of each kind is taken. A disabled graphic is still reported, so the
    // visitor has to check that itself.
    for (auto& c : o->components()) {
        if (c->destroyed()) continue;
        if (!e.rectTransform) e.rectTransform = dynamic_cast<RectTransform*>(c.get());
        if (!e.graphic) e.graphic = dynamic_cast<Graphic*>(c.get());
        if (!e.mask) e.mask = dynamic_cast<RectMask2D*>(c.get());
    }
    if (e.mask && !e.mask->isActiveAndEnabled()) e.mask = nullptr;
    Vec2 screen = Camera::ScreenSize();
    e.localRect = {0, 0, screen.x, screen.y};
    // The root has no parent rectangle and is resolved against the whole screen.
    if (e.rectTransform)
        e.localRect = e.rectTransform->ResolveUnder(parent ? parent->localRect : e.localRect, !parent);
    // The root starts from its full world matrix; below it, one local matrix is added per level.
    e.toScreen = parent ? parent->toScreen * LocalMatrix(o->transform()) : o->transform().localToWorld();
    if (!visit(e)) return;
    for (GameObject* child : o->children())
        Visit(child, &e, visit);
}

} // namespace

bool CanvasElement::Contains(Vec2 screen) const {
    // Takes the point back into the element's own space, where the rectangle is upright however it
    // is turned on screen. An element scaled to zero has no inverse; the non-finite results are
    // refused.
    Vec4 local = glm::inverse(toScreen) * Vec4(screen, 0, 1);
    return std::isfinite(local.x) && std::isfinite(local.y) && localRect.Contains({local.x, local.y});
}

Rect CanvasElement::ScreenBounds() const {
    const Vec2 corners[4] = {localRect.min(),
                             {localRect.xMin(), localRect.yMax()},
                             localRect.max(),
                             {localRect.xMax(), localRect.yMin()}};
    // Starts inside out so that the first corner sets both ends. A 100 x 50 rectangle turned by 90
    // degrees comes out 50 wide and 100 high.
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 c : corners) {
        Vec2 p(toScreen * Vec4(c, 0, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

void CanvasWalk::Walk(Canvas& root, const std::function<bool(const CanvasElement&)>& visit) {
    Visit(&root.gameObject(), nullptr, visit);
}

} // namespace engine
