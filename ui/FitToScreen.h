#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/widgets/Rect.h"

namespace curator {

// Shrinks a panel laid out for a phone held upright until it fits a screen that is shorter or
// narrower (a landscape window), keeping a margin; on a screen it fits it is left alone. It runs after
// the animations, which scale the panel too (popping it in): their scale is multiplied, not replaced.
class FitToScreen : public engine::Component {
    ENGINE_COMPONENT(FitToScreen)
public:
    float margin = 12; // interface units, each side

    void Describe(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    // The factor a panel takes on a screen of `screen`: its own rectangle about its pivot, and the
    // pivot's screen point. At most 1.
    static float Factor(const engine::Rect& own, engine::Vec2 pivot, engine::Vec2 screen, float margin);

private:
    void Fit();
    engine::Vec3 written_{1, 1, 1}; // the scale this component last set
    float factor_ = 1;
};

} // namespace curator
