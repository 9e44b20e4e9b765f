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

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsRootCanvas() const {
    Canvas* c = gameObject().GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size() : Camera::ScreenSize();
}

// Without a parent rectangle the parent is the screen, whose frame starts at its bottom-left corner.
Vec2 RectTransform::ParentPivot() const {
    RectTransform* p = parentRect();
    return p ? p->pivot() : Vec2(0, 0);
}

Rect RectTransform::rect() const {
    Vec2 size = IsRootCanvas() ? Camera::ScreenSize() : (anchorMax_ - anchorMin_) * ParentSize() + sizeDelta_;
    Vec2 min = -pivot_ * size;
    return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    Vec2 parentSize = ParentSize();
    Vec2 parentMin = -ParentPivot() * parentSize;
    return parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::SyncTransform() const {
    Transform& t = transform();
    if (IsRootCanvas()) {
        Vec3 want(pivot_ * Camera::ScreenSize(), 0);
        if (t.position() != want) t.SetPosition(want);
        return;
    }
    Vec2 ref = AnchorReference();
    Vec3 local = t.localPosition();
    if (Vec2(local) != written_) anchoredPosition_ = Vec2(local) - ref; // moved through the Transform
    Vec2 want = ref + anchoredPosition_;
    if (Vec2(local) != want) t.SetLocalPosition({want, local.z});
    written_ = want;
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

namespace {

void SyncChain(const RectTransform& rt) {
    for (const GameObject* o = &rt.gameObject(); o; o = o->parent())
        if (auto* r = o->GetComponent<RectTransform>()) r->SyncTransform();
}

} // namespace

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
