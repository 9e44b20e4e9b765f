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
}

void LandscapeLayout::Update() {
    Apply(IsLandscape());
}

bool LandscapeLayout::IsLandscape() {
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    return screen.x > screen.y;
}

void LandscapeLayout::Apply(bool landscape) {
    if (applied_ == static_cast<int>(landscape)) return;
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    applied_ = landscape;
    rect->SetAnchors(landscape ? anchorMin : uprightAnchorMin_, landscape ? anchorMax : uprightAnchorMax_);
    rect->SetPivot(landscape ? pivot : uprightPivot_);
    rect->SetAnchoredPosition(landscape ? anchoredPosition : uprightPosition_);
}

} // namespace curator
