#pragma once
// The two reference loops the agent figures are measured against, over the same paths as the agents:
//  - the corner loop: a hand-written follower over flat arrays doing exactly our agents' arithmetic
//    (speed, acceleration, braking, turning, the same facing test) with none of the engine around it,
//    the cheapest loop that does the job;
//  - the Detour corridor loop: Detour's own path following, as DetourCrowd does it without avoidance
//    (`dtPathCorridor::findCorners` and `movePosition` for every agent every frame).
#include "engine/Math.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bench {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// The agents' speed rule: speed up towards full speed, never faster than allows braking to a stop
// within the distance allowed.
inline float NextSpeed(float current, float speed, float acceleration, float allowed, float dt) {
    float wanted = std::min(speed, std::sqrt(2 * acceleration * allowed));
    return wanted > current ? std::min(wanted, current + acceleration * dt) : wanted;
}

struct BareAgent {
    std::vector<Vec3> corners;
    size_t next = 1;
    float restAfterNext = 0;
    Vec3 position{0};
    Vec3 velocity{0};
    float yaw = 0;
    Vec2 heading{0, 1};
    float speed = 3.5f, acceleration = 8, angularSpeed = 120, stopping = 0.5f;
    bool walking = true;

    // Starts at the first corner, heading for the second.
    static BareAgent Along(std::vector<Vec3> corners, float stopping) {
        BareAgent a;
        a.corners = std::move(corners);
        a.stopping = stopping;
        a.position = a.corners.front();
        a.next = a.corners.size() > 1 ? 1 : 0;
        for (size_t k = a.next + 1; k < a.corners.size(); ++k)
            a.restAfterNext += glm::length(a.corners[k] - a.corners[k - 1]);
        return a;
    }
};

struct BareOut {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

inline void BareStep(std::vector<BareAgent>& agents, std::vector<BareOut>& out, float dt) {
    for (size_t i = 0; i < agents.size(); ++i) {
        BareAgent& a = agents[i];
        if (!a.walking) continue;
        Vec3 p = a.position;
        float remaining = glm::length(a.corners[a.next] - p) + a.restAfterNext;
        float allowed = remaining - a.stopping;
        if (allowed <= 1e-4f) {
            a.velocity = Vec3(0);
            a.walking = false;
            continue;
        }
        float step =
            std::min(NextSpeed(glm::length(a.velocity), a.speed, a.acceleration, allowed, dt) * dt, allowed);
        Vec3 start = p;
        while (step > 0) {
            Vec3 to = a.corners[a.next] - p;
            float d = glm::length(to);
            if (step < d) {
                p += to * (step / d);
                break;
            }
            p = a.corners[a.next];
            step -= d;
            if (a.next + 1 >= a.corners.size()) break;
            ++a.next;
            a.restAfterNext =
                std::max(0.0f, a.restAfterNext - glm::length(a.corners[a.next] - a.corners[a.next - 1]));
        }
        a.position = p;
        a.velocity = (p - start) / dt;
        out[i].position = p;
        if (a.velocity.x != 0 || a.velocity.z != 0) {
            // Already facing the way it walks: nothing to turn (the same test as the agents').
            const Vec3 v = a.velocity;
            const float across = v.x * a.heading.y - v.z * a.heading.x;
            const float along = v.x * a.heading.x + v.z * a.heading.y;
            if (along > 0 && across * across <= 3e-8f * (v.x * v.x + v.z * v.z)) continue;
            float target = std::atan2(v.x, v.z) * engine::math::kRad2Deg;
            float delta = std::remainder(target - a.yaw, 360.0f);
            float turn = a.angularSpeed * dt;
            a.yaw += std::clamp(delta, -turn, turn);
            a.heading = {std::sin(a.yaw * engine::math::kDeg2Rad), std::cos(a.yaw * engine::math::kDeg2Rad)};
            out[i].rotation = engine::math::AngleAxis(a.yaw, {0, 1, 0});
        }
    }
}

struct CorridorAgent {
    dtPathCorridor corridor;
    Vec3 velocity{0};
    float yaw = 0;
    Vec2 heading{0, 1};
    float speed = 3.5f, acceleration = 8, angularSpeed = 120, stopping = 0.5f;
    bool walking = true;
};

class CorridorFollowers {
public:
    // One agent for each path, from its first corner to its last.
    CorridorFollowers(const dtNavMesh& mesh, const std::vector<std::vector<Vec3>>& paths, float stopping)
        : agents_(paths.size()) {
        query_->init(&mesh, 4096);
        const float ext[3] = {1, 2, 1};
        std::vector<dtPolyRef> polys(512);
        for (size_t i = 0; i < paths.size(); ++i) {
            CorridorAgent& a = agents_[i];
            a.stopping = stopping;
            a.corridor.init(512);
            dtPolyRef from = 0, to = 0;
            float start[3], end[3];
            query_->findNearestPoly(&paths[i].front().x, ext, &filter_, &from, start);
            query_->findNearestPoly(&paths[i].back().x, ext, &filter_, &to, end);
            int n = 0;
            query_->findPath(from, to, start, end, &filter_, polys.data(), &n, 512);
            a.corridor.reset(from, start);
            a.corridor.setCorridor(end, polys.data(), n);
        }
    }

    void Step(std::vector<BareOut>& out, float dt) {
        for (size_t i = 0; i < agents_.size(); ++i)
            StepOne(agents_[i], out[i], dt);
    }

    CorridorAgent& agent(size_t i) { return agents_[i]; }
    int walking() const {
        return static_cast<int>(
            std::count_if(agents_.begin(), agents_.end(), [](auto& a) { return a.walking; }));
    }

private:
    void StepOne(CorridorAgent& a, BareOut& out, float dt) {
        if (!a.walking) return;
        // The straight path starts at the agent itself, which the corridor drops: ask for a few.
        float corners[3 * 3];
        unsigned char cornerFlags[3];
        dtPolyRef refs[3];
        if (a.corridor.findCorners(corners, cornerFlags, refs, 3, query_.get(), &filter_) == 0) {
            a.walking = false;
            return;
        }
        const float* at = a.corridor.getPos();
        Vec3 p{at[0], at[1], at[2]};
        Vec3 to = Vec3(corners[0], corners[1], corners[2]) - p;
        float d = glm::length(to);
        // Braking needs the distance left; the corridor knows it only on the last stretch.
        float allowed = (cornerFlags[0] & DT_STRAIGHTPATH_END) ? d - a.stopping : 1e9f;
        if (allowed <= 1e-4f || d <= 1e-6f) {
            a.velocity = Vec3(0);
            a.walking = false;
            return;
        }
        float next = NextSpeed(glm::length(a.velocity), a.speed, a.acceleration, allowed, dt);
        Vec3 target = p + to * (std::min(next * dt, std::min(allowed, d)) / d);
        a.corridor.movePosition(&target.x, query_.get(), &filter_);
        const float* moved = a.corridor.getPos();
        Vec3 q{moved[0], moved[1], moved[2]};
        a.velocity = (q - p) / dt;
        out.position = q;
        const Vec3 v = a.velocity;
        if (v.x == 0 && v.z == 0) return;
        const float across = v.x * a.heading.y - v.z * a.heading.x;
        const float along = v.x * a.heading.x + v.z * a.heading.y;
        if (along > 0 && across * across <= 3e-8f * (v.x * v.x + v.z * v.z)) return;
        float yaw = std::atan2(v.x, v.z) * engine::math::kRad2Deg;
        float delta = std::remainder(yaw - a.yaw, 360.0f);
        a.yaw += std::clamp(delta, -a.angularSpeed * dt, a.angularSpeed * dt);
        a.heading = {std::sin(a.yaw * engine::math::kDeg2Rad), std::cos(a.yaw * engine::math::kDeg2Rad)};
        out.rotation = engine::math::AngleAxis(a.yaw, {0, 1, 0});
    }

    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_{dtAllocNavMeshQuery(),
                                                                      dtFreeNavMeshQuery};
    dtQueryFilter filter_;
    std::vector<CorridorAgent> agents_;
};

} // namespace bench
