/*
 * Switches a RectTransform between the upright placement saved in Awake and the landscape one held
 * in the fields. Placement is written only when the orientation differs from the one last applied,
 * while the scale is settled anew in every LateUpdate. Awake has to come before the first Apply,
 * or the upright side would hold only defaults.
 */
#include "ui/LandscapeLayout.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(LandscapeLayout);

void LandscapeLayout::Describe(engine::FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("scale", scale);
}

void LandscapeLayout::Awake() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        uprightAnchorMin_ = rect->anchorMin();
        uprightAnchorMax_ = rect->anchorMax();
        uprightPivot_ = rect->pivot();
        uprightPosition_ = rect->anchoredPosition();
    }
}

// Placed before the first frame it is drawn in, not one frame late.
void LandscapeLayout::OnEnable() {
    Apply(IsLandscape());
    ApplyScale(IsLandscape());
}

void LandscapeLayout::Update() {
    Apply(IsLandscape());
}

// After the animations, which scale the element too.
void LandscapeLayout::LateUpdate() {
    ApplyScale(IsLandscape());
}

bool LandscapeLayout::IsLandscape() {
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    // A square screen counts as upright.
    return screen.x > screen.y;
}

void LandscapeLayout::Apply(bool landscape) {
    if (applied_ == static_cast<int>(landscape)) return;
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Recorded only once a RectTransform is found, so an element without one is tried again next
    // frame.
    applied_ = landscape;
    rect->SetAnchors(landscape ? anchorMin : uprightAnchorMin_, landscape ? anchorMax : uprightAnchorMax_);
    rect->SetPivot(landscape ? pivot : uprightPivot_);
    rect->SetAnchoredPosition(landscape ? anchoredPosition : uprightPosition_);
}

void LandscapeLayout::ApplyScale(bool landscape) {
    const float factor = landscape && scale > 0 ? scale : 1;
    // With no factor now or before, the scale is left alone. On turning upright factor_ still
    // holds the old value, so one more pass takes it off.
    if (factor == 1 && factor_ == 1) return;
    const engine::Vec3 now = transform().localScale();
    // Unchanged since we set it: the scale asked for is ours taken off again; changed, it is new.
    const engine::Vec3 asked = now == written_ ? now / engine::Vec3(factor_, factor_, 1) : now;
    factor_ = factor;
    // With factor 0.8, an animation's 1.2 is written as 0.96; if nothing changes it, the next
    // frame divides back to 1.2 and arrives at 0.96 again.
    written_ = asked * engine::Vec3(factor, factor, 1);
    if (written_ != now) transform().SetLocalScale(written_);
}

} // namespace curator
