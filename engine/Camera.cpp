#include "engine/Camera.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {

// Cameras in the order they were enabled; Camera::main takes the first one marked main.
std::vector<Handle<Camera>>& EnabledCameras() {
    static std::vector<Handle<Camera>> cameras;
    return cameras;
}

Vec2& Screen() {
    static Vec2 size{540, 960};
    return size;
}

} // namespace

void Camera::Describe(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("backgroundColor", backgroundColor);
    v.Field("depth", depth);
    v.Field("isMainCamera", isMainCamera);
    v.Field("viewportRect", viewportRect);
}

void Camera::OnEnable() {
    EnabledCameras().push_back(Handle<Camera>(this));
}

void Camera::OnDisable() {
    // Entries whose handle has gone empty are dropped in the same pass.
    std::erase_if(EnabledCameras(), [this](const Handle<Camera>& h) { return !h || h.get() == this; });
}

Camera* Camera::main() {
    for (const Handle<Camera>& h : EnabledCameras()) {
        Camera* c = h.get();
        if (c && c->isActiveAndEnabled() && (c->isMainCamera || c->gameObject().CompareTag("MainCamera")))
            return c;
    }
    return nullptr;
}

Vec2 Camera::ScreenSize() {
    return Screen();
}
void Camera::SetScreenSize(Vec2 pixels) {
    Screen() = pixels;
}

float Camera::aspect() const {
    Vec2 s = ScreenSize();
    float w = s.x * viewportRect.z;
    float h = s.y * viewportRect.w;
    // A full rectangle on 540 x 960 gives 0.5625; a zero height falls back to 1 instead of
    // dividing by it.
    return h > 0 ? w / h : 1.0f;
}

// The camera's matrix is a turn and a shift, so its inverse is the opposite turn after the opposite
// shift: no general 4 x 4 inverse, which projecting every visitor's bubble each frame paid for.
Mat4 Camera::ViewMatrix() const {
    return glm::mat4_cast(glm::inverse(transform().rotation())) *
           glm::translate(Mat4(1), -transform().position());
}

Mat4 Camera::ProjectionMatrix() const {
    // LH matches a camera looking along +z; NO puts clip depth in -1..1.
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

// Worked in camera space rather than through the projection matrix, so that depth is the plain
// distance along the view axis and points behind the camera keep a negative z.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 p = glm::inverse(transform().rotation()) * (world - transform().position());
    float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    float z = std::abs(p.z) < 1e-12f ? 1e-12f : p.z;
    float ndcX = p.x / (z * t * aspect());
    float ndcY = p.y / (z * t);
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, p.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Vec2 s = ScreenSize();
    return {(viewportRect.x + v.x * viewportRect.z) * s.x, (viewportRect.y + v.y * viewportRect.w) * s.y,
            v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    float z = viewport.z;
    // Undoes WorldToViewportPoint: at depth z the view reaches z * t above and below the axis. A z
    // of 0 collapses to the camera's own position.
    Vec3 p{(viewport.x * 2 - 1) * z * t * aspect(), (viewport.y * 2 - 1) * z * t, z};
    return transform().position() + transform().rotation() * p;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 s = ScreenSize();
    float vx = viewportRect.z > 0 ? (screen.x / s.x - viewportRect.x) / viewportRect.z : 0;
    float vy = viewportRect.w > 0 ? (screen.y / s.y - viewportRect.y) / viewportRect.w : 0;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

// The ray starts on the near plane, as picking expects: nothing between the eye and the near
// plane can be hit.
Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 eye = transform().position();
    Vec3 dir = glm::normalize(ViewportToWorldPoint({viewport, 1}) - eye);
    // The cosine between the ray and the view axis. Dividing by it lands the origin on the flat
    // near plane: 60 degrees off axis, a near distance of 0.1 becomes 0.2 along the ray.
    float along = glm::dot(dir, transform().forward());
    return Ray{eye + dir * (nearClipPlane / along), dir};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 w = ScreenToWorldPoint({screen, 1});
    Vec3 eye = transform().position();
    Vec3 dir = glm::normalize(w - eye);
    float along = glm::dot(dir, transform().forward());
    return Ray{eye + dir * (nearClipPlane / along), dir};
}

} // namespace engine
