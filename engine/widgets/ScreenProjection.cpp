#include "engine/widgets/ScreenProjection.h"

#include "engine/Camera.h"

namespace engine {

ScreenProjection ScreenProjection::Through(const Camera& camera, Vec3 world) {
    // The point goes through the camera's matrix once; the pixels follow from the viewport point.
    const Vec3 viewport = camera.WorldToViewportPoint(world);
    return {viewport, camera.ViewportToScreenPoint(viewport)};
}

std::optional<ScreenProjection> ScreenProjection::OfWorldPoint(Vec3 world) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return Through(*cam, world);
}

} // namespace engine
