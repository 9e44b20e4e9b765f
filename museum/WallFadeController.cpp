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
// How far around the figure the floor stays in sight.
constexpr float kAroundMetres = 1.5f;
// A wall the line only grazes (its top edge, a corner) hides nothing worth fading for.
constexpr float kGrazeMargin = 0.05f;

void Grow(const engine::MeshRenderer& renderer, engine::Vec3& lo, engine::Vec3& hi) {
    std::shared_ptr<engine::Mesh> mesh = const_cast<engine::MeshRenderer&>(renderer).ResolvedMesh();
    if (!mesh || mesh->vertices.empty()) return;
    engine::Vec3 mn, mx;
    mesh->Bounds(mn, mx);
    const engine::Mat4 m = renderer.transform().localToWorld();
    for (int i = 0; i < 8; ++i) {
        engine::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        engine::Vec3 w(m * engine::Vec4(c, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

// The object's own renderer's world box, or the box around its drawn children; false when nothing
// is drawn.
bool WorldBox(engine::GameObject& o, engine::Vec3& lo, engine::Vec3& hi) {
    lo = engine::Vec3(1e30f);
    hi = engine::Vec3(-1e30f);
    if (auto* own = o.GetComponent<engine::MeshRenderer>()) {
        Grow(*own, lo, hi);
    } else {
        for (auto* r : o.GetComponentsInChildren<engine::MeshRenderer>())
            if (r->enabled()) Grow(*r, lo, hi);
    }
    return lo.x <= hi.x;
}

// The camera looks along -x from the player's own z: an object with no renderer of its own (a
// picture's place) can only hide the player when it lies near that z. Cheaper than its children.
constexpr float kNearZ = 2.5f;

} // namespace

void WallFadeController::Describe(engine::FieldVisitor& v) {
    v.Field("walls", walls);
    v.Field("fadedAlpha", fadedAlpha);
    v.Field("fadeSeconds", fadeSeconds);
}

void WallFadeController::Start() {
    if (auto* player = world().FindObjectOfType<PlayerController>()) player_ = &player->gameObject();
    levels_.assign(walls.size(), 1.0f);
    taken_.assign(walls.size(), {});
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
    // The floor around the figure, where the cash it walks to and the garbage it picks up lie: a
    // step towards the camera and a step to either side.
    engine::Vec3 towards(eye.x - feet.x, 0, eye.z - feet.z);
    const float length = glm::length(towards);
    if (length < 1e-3f) return false;
    towards /= length;
    const engine::Vec3 side(-towards.z, 0, towards.x);
    for (engine::Vec3 d : {towards * kAroundMetres, side * kAroundMetres, -side * kAroundMetres})
        if (SegmentCrossesBox(eye, feet + d + engine::Vec3(0, 0.2f, 0), lo + margin, hi - margin))
            return true;
    return false;
}

void WallFadeController::Apply(size_t wall, float level) {
    std::vector<Taken>& taken = taken_[wall];
    if (taken.empty() && walls[wall])
        for (auto* r : walls[wall]->GetComponentsInChildren<engine::MeshRenderer>())
            taken.push_back({r, r->material.alpha});
    for (Taken& t : taken)
        if (engine::MeshRenderer* r = t.renderer.get()) r->material.alpha = t.alpha * level;
    if (level >= 1.0f) taken.clear();
}

void WallFadeController::LateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* player = player_.get();
    if (levels_.size() != walls.size()) {
        levels_.assign(walls.size(), 1.0f);
        taken_.assign(walls.size(), {});
    }
    const float step = fadeSeconds > 0 ? (1.0f - fadedAlpha) * engine::Time::deltaTime() / fadeSeconds : 1.0f;
    const bool looking = camera && player && camera->isActiveAndEnabled();
    const engine::Vec3 eye = looking ? camera->transform().position() : engine::Vec3(0);
    const engine::Vec3 feet = looking ? player->transform().position() : engine::Vec3(0);
    for (size_t i = 0; i < walls.size(); ++i) {
        engine::GameObject* wall = walls[i].get();
        if (!wall || !wall->activeInHierarchy()) continue;
        bool hides = false;
        if (looking && (wall->GetComponent<engine::MeshRenderer>() ||
                        std::abs(wall->transform().position().z - feet.z) < kNearZ)) {
            engine::Vec3 lo, hi;
            hides = WorldBox(*wall, lo, hi) && Hides(eye, feet, lo, hi);
        }
        const float target = hides ? fadedAlpha : 1.0f;
        float& level = levels_[i];
        if (level == target) continue;
        level = level < target ? std::min(target, level + step) : std::max(target, level - step);
        Apply(i, level);
    }
}

} // namespace curator
