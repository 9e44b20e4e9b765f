#include "engine/widgets/RectTransform.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/Canvas.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::Describe(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("pivot", pivot_);
}

namespace {

void SyncChain(const RectTransform& rt) {
    for (const GameObject* o = &rt.gameObject(); o; o = o->parent())
        if (auto* r = o->GetComponent<RectTransform>()) r->SyncTransform();
}

} // namespace

// Laid out at once, parents included: a child moved to screen pixels before anything has been drawn
// (a floating panel placed in its first frame, every frame of a headless run) is converted through
// its parents' Transforms, which must already stand at their pivots.
void RectTransform::Awake() {
    SyncChain(*this);
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsRootCanvas() const {
    Canvas* c = gameObject().GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

// Without a parent rectangle the parent is the screen, whose frame starts at its bottom-left corner.
Vec2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size() : Camera::ScreenSize();
}

Vec2 RectTransform::pivot() const {
    return IsRootCanvas() ? Vec2(0, 0) : pivot_;
}

Rect RectTransform::rect() const {
    // Anchors that span nothing (a laid-out key, a floating panel) take nothing of the parent's size:
    // the walk up the parents for it is skipped.
    const Vec2 span = anchorMax_ - anchorMin_;
    Vec2 size = IsRootCanvas()       ? Camera::ScreenSize() / Canvas::ScaleFactor()
                : span == Vec2(0, 0) ? sizeDelta_
                                     : span * ParentSize() + sizeDelta_;
    Vec2 min = -pivot() * size;
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::ResolveUnder(const Rect& parent, bool rootCanvas) const {
    Transform& t = transform();
    if (rootCanvas) {
        if (t.position() != Vec3(0, 0, 0)) t.SetPosition({0, 0, 0});
        // The factor is set as the local scale: root canvases hang from unscaled objects (the UI
        // object, a visitor), so it is their world scale too.
        const float k = Canvas::ScaleFactor();
        if (t.localScale() != Vec3(k, k, 1)) t.SetLocalScale({k, k, 1});
        const Vec2 units = Camera::ScreenSize() / k;
        return {0, 0, units.x, units.y};
    }
    Vec2 parentSize = parent.size();
    Vec2 ref = parent.min() + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    Vec3 local = t.localPosition();
    if (Vec2(local) != written_) anchoredPosition_ = Vec2(local) - ref; // moved through the Transform
    Vec2 want = ref + anchoredPosition_;
    if (Vec2(local) != want) t.SetLocalPosition({want, local.z});
    written_ = want;
    Vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    Vec2 min = -pivot_ * size;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::SyncTransform() const {
    if (IsRootCanvas()) {
        ResolveUnder({}, true);
        return;
    }
    RectTransform* p = parentRect();
    Vec2 screen = Camera::ScreenSize();
    ResolveUnder(p ? p->rect() : Rect{0, 0, screen.x, screen.y}, false);
}

Vec2 RectTransform::anchoredPosition() const {
    SyncTransform();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    SyncTransform();
    anchoredPosition_ = v;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    sizeDelta_[i] = size - (anchorMax_[i] - anchorMin_[i]) * ParentSize()[i];
}

Vec2 RectTransform::position() const {
    SyncChain(*this);
    return Vec2(transform().position());
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    SyncChain(*this);
    Rect r = rect();
    const Vec2 local[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    Mat4 m = transform().localToWorld();
    for (int i = 0; i < 4; ++i)
        corners[i] = Vec3(m * Vec4(local[i], 0, 1));
}

Rect RectTransform::ScreenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vec2(c[i]));
        hi = glm::max(hi, Vec2(c[i]));
    }
    return Rect::MinMax(lo, hi);
}

// Tested in the element's own frame, so turned and scaled elements hit where they are drawn; a
// scale of zero (a panel tweened shut) hits nothing.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    SyncChain(*this);
    Vec3 local = transform().InverseTransformPoint({screen, 0});
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    return rect().Contains(Vec2(local));
}

} // namespace engine
