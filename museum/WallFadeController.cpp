#include "museum/WallFadeController.h"

#include "core/TagManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace curator {

ENGINE_REGISTER_COMPONENT(WallFadeController);

namespace {

// Heights above the feet that must stay in sight: the shoes, the middle and the cap.
constexpr float kSightHeights[] = {0.15f, 0.9f, 1.6f};
// A wall the line only grazes (its top edge, a corner) hides nothing worth fading for.
constexpr float kGrazeMargin = 0.05f;

bool WorldBox(engine::GameObject& wall, engine::Vec3& lo, engine::Vec3& hi) {
    auto* renderer = wall.GetComponent<engine::MeshRenderer>();
    if (!renderer) return false;
    std::shared_ptr<engine::Mesh> mesh = renderer->ResolvedMesh();
    if (!mesh || mesh->vertices.empty()) return false;
    engine::Vec3 mn, mx;
    mesh->Bounds(mn, mx);
    const engine::Mat4 m = wall.transform().localToWorld();
    lo = engine::Vec3(1e30f);
    hi = engine::Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        engine::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        engine::Vec3 w(m * engine::Vec4(c, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return true;
}

} // namespace

void WallFadeController::Describe(engine::FieldVisitor& v) {
    v.Field("walls", walls);
    v.Field("fadedAlpha", fadedAlpha);
    v.Field("fadeSeconds", fadeSeconds);
}

void WallFadeController::Start() {
    if (auto* player = world().FindObjectOfType<PlayerController>()) player_ = &player->gameObject();
    levels_.assign(walls.size(), 1.0f);
}

bool WallFadeController::SegmentCrossesBox(engine::Vec3 a, engine::Vec3 b, engine::Vec3 lo, engine::Vec3 hi) {
    float t0 = 0, t1 = 1;
    const engine::Vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float near = (lo[axis] - a[axis]) / d[axis];
        float far = (hi[axis] - a[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

bool WallFadeController::Hides(engine::Vec3 eye, engine::Vec3 feet, engine::Vec3 lo, engine::Vec3 hi) {
    const engine::Vec3 margin(kGrazeMargin);
    for (float h : kSightHeights)
        if (SegmentCrossesBox(eye, feet + engine::Vec3(0, h, 0), lo + margin, hi - margin)) return true;
    return false;
}

void WallFadeController::Apply(engine::GameObject& wall, float level) {
    for (auto* renderer : wall.GetComponentsInChildren<engine::MeshRenderer>())
        renderer->material.alpha = level;
}

void WallFadeController::LateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* player = player_.get();
    if (levels_.size() != walls.size()) levels_.assign(walls.size(), 1.0f);
    const float step = fadeSeconds > 0 ? (1.0f - fadedAlpha) * engine::Time::deltaTime() / fadeSeconds : 1.0f;
    for (size_t i = 0; i < walls.size(); ++i) {
        engine::GameObject* wall = walls[i].get();
        if (!wall || !wall->activeInHierarchy()) continue;
        engine::Vec3 lo, hi;
        bool hides = camera && player && camera->isActiveAndEnabled() && WorldBox(*wall, lo, hi) &&
                     Hides(camera->transform().position(), player->transform().position(), lo, hi);
        const float target = hides ? fadedAlpha : 1.0f;
        float& level = levels_[i];
        if (level == target) continue;
        level = level < target ? std::min(target, level + step) : std::max(target, level - step);
        Apply(*wall, level);
    }
}

} // namespace curator
