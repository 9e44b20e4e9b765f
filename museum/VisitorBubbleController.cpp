#include "museum/VisitorBubbleController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/widgets/ScreenProjection.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(VisitorBubbleController);

namespace {
// Far beyond any screen: the panel's images are neither drawn nor touched there.
const engine::Vec3 kParked{-100000, -100000, 0};
} // namespace

void VisitorBubbleController::Describe(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("panel", panel);
    v.Field("height", height);
}

void VisitorBubbleController::Wake() {
    SetEnabled(true);
}

bool VisitorBubbleController::IsShowingAnything() const {
    for (const engine::GameObject* child : panel->children())
        if (child->activeSelf()) return true;
    return false;
}

void VisitorBubbleController::LateUpdate() {
    if (!panel || !target) return;
    // Most visitors show nothing most of the time: parked once, they cost nothing until woken.
    if (!IsShowingAnything()) {
        if (panel->transform().position() != kParked) panel->transform().SetPosition(kParked);
        SetEnabled(false);
        return;
    }
    transform().SetRotation(engine::Quat(1, 0, 0, 0));
    auto point =
        engine::ScreenProjection::OfWorldPoint(target->transform().position() + engine::Vec3(0, height, 0));
    if (!point || !point->Visible()) {
        panel->transform().SetPosition(kParked);
        return;
    }
    panel->transform().SetPosition(engine::Vec3(point->screen.x, point->screen.y, 0));
}

} // namespace curator
