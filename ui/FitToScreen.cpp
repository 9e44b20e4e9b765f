#include "ui/FitToScreen.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(FitToScreen);

void FitToScreen::Describe(engine::FieldVisitor& v) {
    v.Field("margin", margin);
}

float FitToScreen::Factor(const engine::Rect& own, engine::Vec2 pivot, engine::Vec2 screen, float margin) {
    // The panel shrinks about its pivot: each side has the room from the pivot to the screen's edge.
    float room = 1;
    auto side = [&room](float reach, float space) {
        if (reach > 0) room = std::min(room, std::max(space, 0.0f) / reach);
    };
    side(-own.xMin(), pivot.x - margin);
    side(own.xMax(), screen.x - margin - pivot.x);
    side(-own.yMin(), pivot.y - margin);
    side(own.yMax(), screen.y - margin - pivot.y);
    return std::clamp(room, 0.1f, 1.0f);
}

// Fitted before the first frame it is drawn in.
void FitToScreen::OnEnable() {
    Fit();
}

void FitToScreen::LateUpdate() {
    Fit();
}

void FitToScreen::Fit() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vec3 now = transform().localScale();
    // Unchanged since we set it: the scale asked for is ours taken off again; changed, it is new.
    const engine::Vec3 asked = now == written_ ? now / factor_ : now;
    // Measured in pixels: the own rectangle through the parents' scale (the canvas's among them).
    const engine::Transform* parent = transform().parent();
    const float k = parent ? parent->lossyScale().x : 1;
    const engine::Rect r = rect->rect();
    const engine::Rect own{r.x * k, r.y * k, r.width * k, r.height * k};
    factor_ =
        Factor(own, rect->position(), engine::Camera::ScreenSize(), margin * engine::Canvas::ScaleFactor());
    written_ = asked * factor_;
    if (written_ != now) transform().SetLocalScale(written_);
}

} // namespace curator
