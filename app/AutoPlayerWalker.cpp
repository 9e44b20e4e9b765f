#include "app/AutoPlayerWalker.h"

#include "core/ClickManager.h"
#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/widgets/EventSystem.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "player/PlayerController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace app {

namespace {

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

constexpr float kReplanSeconds = 1.0f;
// Less movement than kStillMetres in kWedgedSeconds of walking counts as wedged; each try of another
// way lasts kJiggleSeconds.
constexpr float kStillMetres = 0.05f;
constexpr float kWedgedSeconds = 1.5f;
constexpr float kJiggleSeconds = 0.6f;
// The walker feels ahead for obstacles at knee height, a little beyond the character's body.
constexpr float kFeelerMetres = 1.0f;
constexpr float kFeelerHeight = 0.5f;
constexpr float kBodyRadius = 0.4f;
constexpr float kShoulderMetres = 0.3f;
// The way felt out holds until the character has gone kFeelAgainMetres, the corner has turned by more
// than kFeelAgainDegrees or kFeelAgainSeconds have passed: the rays a walk casts are the costliest
// thing the player does in a full museum, and a step of a few centimetres changes nothing they see.
constexpr float kFeelAgainMetres = 0.3f;
constexpr float kFeelAgainDegrees = 10.0f;
constexpr float kFeelAgainSeconds = 0.25f;
// How far before the head of the entrance line a walk round it passes.
constexpr float kLineClearance = 1.1f;
constexpr float kCornerReached = 0.35f;
// Frames a pressed finger may go unnoticed by the character before it is lifted and pressed again (a
// popup switched touches off and on in the meantime).
constexpr int kUnnoticedPressFrames = 4;

// The building as the museum's layout publishes it: rooms 1 to 5 along x, the forecourt on -z, the
// passage and warehouse on +z, and the doorways between them (two points each, one on either side).
struct Region {
    int id;
    float x0, x1, z0, z1;
};
constexpr std::array<Region, 7> kRegions{{{1, -7, 7, -7, 7},
                                          {2, 7, 21, -7, 7},
                                          {3, -21, -7, -7, 7},
                                          {4, 21, 35, -7, 7},
                                          {5, -35, -21, -7, 7},
                                          {6, -11, 11, -16, -7},
                                          {7, -5, 5, 7, 21}}};
struct Doorway {
    int a, b;
    engine::Vec3 nearA, nearB;
};
const std::array<Doorway, 6> kDoorways{{{1, 2, {6, 0, 0}, {8, 0, 0}},
                                        {1, 3, {-6, 0, 0}, {-8, 0, 0}},
                                        {2, 4, {20, 0, 0}, {22, 0, 0}},
                                        {3, 5, {-20, 0, 0}, {-22, 0, 0}},
                                        {1, 6, {0, 0, -6}, {0, 0, -8}},
                                        {1, 7, {0, 0, 6}, {0, 0, 12}}}};

// The store's free-standing racks, each a wall along z at x from z0 to z1, passed at z = pass beyond
// its open north end (their south ends leave no gap the character fits through).
struct Rack {
    float x, z0, z1, pass;
};
constexpr std::array<Rack, 2> kRacks{{{2.6f, 11.7f, 19.1f, 19.95f}, {-1.2f, 11.9f, 19.7f, 20.3f}}};
constexpr float kRackClearance = 1.0f;

int RegionOf(engine::Vec3 p) {
    for (const auto& r : kRegions)
        if (p.x >= r.x0 && p.x <= r.x1 && p.z >= r.z0 && p.z <= r.z1) return r.id;
    return 0;
}

engine::Vec3 RegionMiddle(engine::Vec3 p) {
    for (const auto& r : kRegions)
        if (p.x >= r.x0 && p.x <= r.x1 && p.z >= r.z0 && p.z <= r.z1)
            return {(r.x0 + r.x1) / 2, 0, (r.z0 + r.z1) / 2};
    return {0, 0, 0};
}

} // namespace

std::vector<engine::Vec3> AutoPlayerWalker::DoorwayRoute(engine::Vec3 from, engine::Vec3 to) {
    const int start = RegionOf(from), goal = RegionOf(to);
    std::vector<engine::Vec3> route;
    if (start != 0 && goal != 0 && start != goal) {
        // Breadth first over the regions; the graph is a tree, so the first route found is the only one.
        std::map<int, int> via; // region -> index of the doorway that reached it
        std::deque<int> open{start};
        via[start] = -1;
        while (!open.empty() && !via.count(goal)) {
            int r = open.front();
            open.pop_front();
            for (int i = 0; i < static_cast<int>(kDoorways.size()); ++i) {
                const auto& d = kDoorways[i];
                int next = d.a == r ? d.b : d.b == r ? d.a : 0;
                if (next == 0 || via.count(next)) continue;
                via[next] = i;
                open.push_back(next);
            }
        }
        std::vector<engine::Vec3> back;
        for (int r = goal; via.count(r) && via[r] >= 0;) {
            const auto& d = kDoorways[via[r]];
            bool forward = d.b == r; // walked from a to b
            back.push_back(forward ? d.nearB : d.nearA);
            back.push_back(forward ? d.nearA : d.nearB);
            r = forward ? d.a : d.b;
        }
        route.assign(back.rbegin(), back.rend());
    }
    route.push_back(to);
    return route;
}

engine::Vec2 AutoPlayerWalker::DragFor(engine::Vec3 direction, float speed) {
    // The character's yaw is atan2(-drag.y, drag.x) and it walks along (sin yaw, 0, cos yaw), so a
    // floor direction (x, z) is the drag (z, -x).
    float length = std::hypot(direction.x, direction.z);
    if (length < 1e-6f) return {0, 0};
    float full = curator::PlayerController::GetFullSpeedDrag(engine::Camera::ScreenSize());
    float scale = full * std::clamp(speed, 0.0f, 1.0f) / length;
    return {direction.z * scale, -direction.x * scale};
}

void AutoPlayerWalker::Plan(engine::Vec3 from, engine::Vec3 target) {
    corners_.clear();
    corner_ = 0;
    engine::NavMeshPath path;
    // A path that ends a little short of the target (a square at a wall's foot, off the surface) is
    // finished in a straight line; one that ends far from it is no route at all.
    if (engine::NavMesh::CalculatePath(from, target, path) &&
        path.status != engine::NavMeshPathStatus::PathInvalid && !path.corners.empty() &&
        FlatDistance(path.corners.back(), target) < 1.5f)
        corners_ = path.corners;
    if (!corners_.empty() && FlatDistance(corners_.back(), target) > 0.05f) corners_.push_back(target);
    if (corners_.empty()) corners_ = DoorwayRoute(from, target);
    AvoidRacks(from);
    AvoidEntranceLine(from);
    plannedTarget_ = target;
    plannedAt_ = engine::Time::time();
}

namespace {

// Whether the floor segments a-b and c-d cross.
bool Crosses(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d) {
    auto side = [](engine::Vec3 p, engine::Vec3 q, engine::Vec3 r) {
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

} // namespace

void AutoPlayerWalker::AvoidRacks(engine::Vec3 from) {
    // The navigation data knows nothing of the racks in the warehouse (no visitor walks there): a
    // stretch that would cross one goes round its open end instead, from one side to the other.
    for (const auto& rack : kRacks)
        for (size_t i = 0; i < corners_.size(); ++i) {
            engine::Vec3 a = i == 0 ? from : corners_[i - 1], b = corners_[i];
            if (!Crosses(a, b, {rack.x, 0, rack.z0}, {rack.x, 0, rack.z1})) continue;
            const float side = a.x < rack.x ? -1.0f : 1.0f;
            const engine::Vec3 near{rack.x + side * kRackClearance, 0, rack.pass},
                far{rack.x - side * kRackClearance, 0, rack.pass};
            corners_.insert(corners_.begin() + static_cast<std::ptrdiff_t>(i), {near, far});
            break;
        }
}

void AutoPlayerWalker::AvoidEntranceLine(engine::Vec3 from) {
    // The entrance line stands across the way between the two halves of the first room, visitors
    // shoulder to shoulder: a walk that would cut through it goes round its head instead.
    auto* visitors = curator::VisitorManager::Instance;
    auto* entrance = visitors ? visitors->GetEntranceQueueController() : nullptr;
    if (!entrance || corners_.empty()) return;
    const int waiting = entrance->GetWaitingVisitors();
    if (waiting < 2) return;
    const engine::Vec3 head = entrance->GetDestination(0), tail = entrance->GetDestination(waiting);
    // The navigation path starts where the character stands: look at its first real stretch.
    size_t next = 0;
    while (next + 1 < corners_.size() && FlatDistance(from, corners_[next]) < kCornerReached)
        ++next;
    if (!Crosses(from, corners_[next], head, tail)) return;
    engine::Vec3 along = tail - head;
    along.y = 0;
    float length = glm::length(along);
    if (length < 1e-3f) return;
    corners_.insert(corners_.begin() + static_cast<std::ptrdiff_t>(next),
                    head - along / length * kLineClearance);
}

engine::Vec3 AutoPlayerWalker::NextCorner(engine::Vec3 from) {
    while (corner_ + 1 < corners_.size() && FlatDistance(from, corners_[corner_]) < kCornerReached)
        ++corner_;
    return corners_[corner_];
}

engine::Vec2 AutoPlayerWalker::JoystickStart(engine::World& world) {
    // The gesture has to begin on the full-screen receiver, not on a button or panel over it. A thumb
    // rests low on the screen, below the character (who stands a third of the way up): the stick
    // drawn under the finger must not hide the figure it steers.
    engine::Vec2 size = engine::Camera::ScreenSize();
    static constexpr std::array<engine::Vec2, 8> candidates{engine::Vec2{0.5f, 0.17f},
                                                            {0.5f, 0.3f},
                                                            {0.5f, 0.45f},
                                                            {0.3f, 0.25f},
                                                            {0.7f, 0.25f},
                                                            {0.5f, 0.6f},
                                                            {0.3f, 0.5f},
                                                            {0.7f, 0.5f}};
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
    // A press the character never heard of (touches were switched off under the finger) is let go,
    // so that the next frame presses anew.
    auto* game = curator::GameManager::Instance;
    auto* player = game ? game->GetPlayerController() : nullptr;
    if (pointer_.isDown() && !pointer_.isBusy() && pointer_.framesSinceDown() > kUnnoticedPressFrames &&
        player && !player->hasTouchDown) {
        Stop();
        return false;
    }
    engine::Vec3 corner = NextCorner(from);
    engine::Vec3 direction = Steer(from, corner - from);
    // A character that has not moved at all for a while under a held finger is wedged (on a corner,
    // an item on the floor): a person would jiggle the stick, so it tries other ways for a moment.
    if (glm::length(from - stillAt_) > kStillMetres || !pointer_.isDown()) {
        stillAt_ = from;
        stillSince_ = now;
    } else if (now - stillSince_ > kWedgedSeconds) {
        ++jiggle_;
        stillSince_ = now - kWedgedSeconds + kJiggleSeconds;
        jiggleUntil_ = now + kJiggleSeconds;
    }
    if (jiggleUntil_ > now)
        direction =
            engine::math::AngleAxis(135.0f * static_cast<float>(jiggle_), engine::math::Up()) * direction;
    // Slow down on the last stretch so the character stops on small squares instead of running past.
    float speed = corner_ + 1 == corners_.size() ? std::clamp(distance / 1.5f, 0.35f, 1.0f) : 1.0f;
    engine::Vec2 start = pointer_.isDown() ? pointer_.start() : JoystickStart(world);
    pointer_.Hold(start, DragFor(direction, speed));
    return false;
}

engine::Vec3 AutoPlayerWalker::Steer(engine::Vec3 from, engine::Vec3 towards) {
    towards.y = 0;
    const float distance = glm::length(towards);
    if (distance < 1e-4f) return towards;
    const engine::Vec3 d = towards / distance;
    const float now = engine::Time::time();
    if (FlatDistance(from, feltAt_) < kFeelAgainMetres && now - feltTime_ < kFeelAgainSeconds &&
        glm::dot(d, feltTowards_) > std::cos(glm::radians(kFeelAgainDegrees)))
        return feltWay_;
    // From inside the body, which rays do not see, so that an obstacle the body already touches is seen.
    feltWay_ = Feel(from, d, std::min(distance, kFeelerMetres) + kBodyRadius);
    feltAt_ = from;
    feltTowards_ = d;
    feltTime_ = now;
    return feltWay_;
}

engine::Vec3 AutoPlayerWalker::Feel(engine::Vec3 from, engine::Vec3 d, float reach) {
    // Only what can stop the character: it walks through visitors, so they are not felt for.
    uint32_t layers = engine::Physics::DefaultRaycastLayers;
    auto* game = curator::GameManager::Instance;
    auto* player = game ? game->GetPlayerController() : nullptr;
    if (auto* body = player ? player->gameObject().GetComponent<engine::CharacterController>() : nullptr)
        layers &= body->CollisionMask();
    // Three feelers, the middle one and one at either shoulder, so that the body's width passes too.
    auto free = [&](engine::Vec3 v) {
        engine::RaycastHit hit;
        const engine::Vec3 side{v.z * kShoulderMetres, 0, -v.x * kShoulderMetres};
        for (engine::Vec3 offset : {engine::Vec3{0, 0, 0}, side, -side})
            if (engine::Physics::Raycast(from + engine::Vec3{0, kFeelerHeight, 0} + offset, v, hit, reach,
                                         layers))
                return false;
        return true;
    };
    if (free(d)) {
        detourSide_ = 0;
        return d;
    }
    // Something the navigation data does not know of stands in the way (a desk, a wall it lets
    // through): turn along it, keeping to one side until the way ahead is free again.
    // The first side tried is the one the walk's end lies on, else the one towards the middle of
    // the room, where lines of visitors and the building's edges are not.
    int preferred = 1;
    {
        engine::Vec3 left = engine::math::AngleAxis(90.0f, engine::math::Up()) * d;
        engine::Vec3 end = plannedTarget_ - from;
        float lean = glm::dot(left, end);
        if (std::abs(lean) < 0.5f) lean = glm::dot(left, RegionMiddle(from) - from);
        if (lean < 0) preferred = -1;
    }
    for (float angle : {30.0f, 60.0f, 90.0f, 120.0f})
        for (int side : {preferred, -preferred}) {
            int s = detourSide_ != 0 ? detourSide_ : side;
            engine::Vec3 v = engine::math::AngleAxis(angle * static_cast<float>(s), engine::math::Up()) * d;
            if (free(v)) {
                detourSide_ = s;
                return v;
            }
        }
    return d;
}

void AutoPlayerWalker::Stop() {
    pointer_.Release();
}

float AutoPlayerWalker::SecondsWithoutProgress() const {
    return engine::Time::time() - progressAt_;
}

} // namespace app
