#include "museum/VisitorBubbleController.h"

#include "engine/Camera.h"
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

bool VisitorBubbleController::IsShowingAnything(const engine::GameObject& shown) {
    if (const engine::GameObject* part = shownPart_.get();
        part && part->parent() == &shown && part->activeSelf())
        return true;
    for (engine::GameObject* child : shown.children())
        if (child->activeSelf()) {
            shownPart_ = child;
            return true;
        }
    shownPart_.reset();
    return false;
}

void VisitorBubbleController::LateUpdate() {
    // Each handle looked up once: with thousands of visitors the look-ups are misses of their own.
    engine::GameObject* shown = panel.get();
    const engine::GameObject* head = target.get();
    if (!shown || !head) return;
    engine::Transform& place = shown->transform();
    // Most visitors show nothing most of the time: parked once, they cost nothing until woken.
    if (!IsShowingAnything(*shown)) {
        if (place.position() != kParked) place.SetPosition(kParked);
        SetEnabled(false);
        return;
    }
    transform().SetRotation(engine::Quat(1, 0, 0, 0));
    const engine::Camera* eye = engine::Camera::main();
    if (!eye) {
        place.SetPosition(kParked);
        return;
    }
    // The point through the camera once: the pixels follow from the viewport point as the camera
    // maps them, where a second projection would invert the camera's matrix again.
    const engine::Vec3 viewport =
        eye->WorldToViewportPoint(head->transform().position() + engine::Vec3(0, height, 0));
    const engine::Vec4 rect = eye->viewportRect;
    const engine::Vec2 pixels = engine::Camera::ScreenSize();
    const engine::ScreenProjection point{
        viewport,
        {(rect.x + viewport.x * rect.z) * pixels.x, (rect.y + viewport.y * rect.w) * pixels.y, viewport.z}};
    if (!point.Visible()) {
        place.SetPosition(kParked);
        return;
    }
    place.SetPosition(engine::Vec3(point.screen.x, point.screen.y, 0));
}

} // namespace curator
