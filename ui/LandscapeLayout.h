#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace curator {

// An interface element that stands elsewhere while the screen is wider than tall: a card at the foot
// of a phone held upright would cover the middle of a landscape window, where the picture is. The
// RectTransform's own values are the upright ones; these replace them in landscape, and the upright
// ones come back when the window turns upright again. A landscape scale below 1 shrinks the element
// about its pivot to fit beside the picture; it multiplies the scale its animations give it (a pop).
class LandscapeLayout : public engine::Component {
    ENGINE_COMPONENT(LandscapeLayout)
public:
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 anchoredPosition{0, 0};
    float scale = 1; // in landscape; limit: > 0

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    static bool IsLandscape();

private:
    void Apply(bool landscape);
    void ApplyScale(bool landscape);
    engine::Vec2 uprightAnchorMin_{0.5f, 0.5f}, uprightAnchorMax_{0.5f, 0.5f}, uprightPivot_{0.5f, 0.5f},
        uprightPosition_{0, 0};
    int applied_ = -1;              // -1 not yet, 0 upright, 1 landscape
    engine::Vec3 written_{1, 1, 1}; // the local scale this component last set
    float factor_ = 1;
};

} // namespace curator
