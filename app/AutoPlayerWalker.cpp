#include "app/AutoPlayerWalker.h"

#include "core/ClickManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/widgets/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

constexpr float kReplanSeconds = 1.0f;
constexpr float kCornerReached = 0.35f;

} // namespace

engine::Vec2 AutoPlayerWalker::DragFor(engine::Vec3 direction, float speed) {
    // The character's yaw is atan2(-drag.y, drag.x) and it walks along (sin yaw, 0, cos yaw), so a
    // floor direction (x, z) is the drag (z, -x).
    float length = std::hypot(direction.x, direction.z);
    if (length < 1e-6f) return {0, 0};
    float scale = AutoPlayerPointer::FULL_SPEED_DRAG * std::clamp(speed, 0.0f, 1.0f) / length;
    return {direction.z * scale, -direction.x * scale};
}

void AutoPlayerWalker::Plan(engine::Vec3 from, engine::Vec3 target) {
    corners_.clear();
    corner_ = 0;
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(from, target, path) && !path.corners.empty()) corners_ = path.corners;
    // Off the surface, or no data yet: straight at it, and the stall test takes over if a wall is in the way.
    if (corners_.empty() || path.status != engine::NavMeshPathStatus::PathComplete) corners_.push_back(target);
    plannedTarget_ = target;
    plannedAt_ = engine::Time::time();
}

engine::Vec3 AutoPlayerWalker::NextCorner(engine::Vec3 from) {
    while (corner_ + 1 < corners_.size() && FlatDistance(from, corners_[corner_]) < kCornerReached)
        ++corner_;
    return corners_[corner_];
}

engine::Vec2 AutoPlayerWalker::JoystickStart(engine::World& world) {
    // The gesture has to begin on the full-screen receiver, not on a button or panel over it.
    engine::Vec2 size = engine::Camera::ScreenSize();
    static constexpr std::array<engine::Vec2, 5> candidates{
        engine::Vec2{0.5f, 0.3f}, {0.5f, 0.45f}, {0.3f, 0.25f}, {0.7f, 0.25f}, {0.5f, 0.6f}};
    auto* events = world.FindSystem<engine::EventSystem>();
    for (auto c : candidates) {
        engine::Vec2 p{c.x * size.x, c.y * size.y};
        auto* top = events ? events->RaycastTop(p) : nullptr;
        for (auto* o = top; o; o = o->parent())
            if (o->GetComponent<curator::ClickManager>()) return p;
    }
    return {0.5f * size.x, 0.3f * size.y};
}

bool AutoPlayerWalker::WalkTo(engine::World& world, engine::Vec3 from, engine::Vec3 target, float radius) {
    float now = engine::Time::time();
    float distance = FlatDistance(from, target);
    if (FlatDistance(target, plannedTarget_) > 0.5f) {
        bestDistance_ = distance;
        progressAt_ = now;
        Plan(from, target);
    } else if (now - plannedAt_ > kReplanSeconds) {
        Plan(from, target);
    }
    if (distance < bestDistance_ - 0.5f) {
        bestDistance_ = distance;
        progressAt_ = now;
    }
    if (distance <= radius) {
        Stop();
        return true;
    }
    engine::Vec3 corner = NextCorner(from);
    engine::Vec3 direction = corner - from;
    // Slow down on the last stretch so the character stops on small squares instead of running past.
    float speed = corner_ + 1 == corners_.size() ? std::clamp(distance / 1.5f, 0.35f, 1.0f) : 1.0f;
    engine::Vec2 start = pointer_.isDown() ? pointer_.start() : JoystickStart(world);
    pointer_.Hold(start, DragFor(direction, speed));
    return false;
}

void AutoPlayerWalker::Stop() { pointer_.Release(); }

float AutoPlayerWalker::SecondsWithoutProgress() const { return engine::Time::time() - progressAt_; }

} // namespace app
