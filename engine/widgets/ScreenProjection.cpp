#include "engine/widgets/ScreenProjection.h"

#include "engine/Camera.h"

namespace engine {

ScreenProjection ScreenProjection::Through(const Camera& camera, Vec3 world) {
    return {camera.WorldToViewportPoint(world), camera.WorldToScreenPoint(world)};
}

std::optional<ScreenProjection> ScreenProjection::OfWorldPoint(Vec3 world) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return Through(*cam, world);
}

} // namespace engine
