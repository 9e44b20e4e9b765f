#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/navigation/NavMeshPath.h"

#include <cstdint>

namespace engine {

class NavigationSystem;

// An object walking on the navigation surface along the corners of its path. SetDestination asks for
// a path; it is computed in the navigation step (pathPending until then). Switching the component off
// drops the path; switching it on places the agent on the surface again.
class NavMeshAgent : public Component {
    ENGINE_COMPONENT(NavMeshAgent)
public:
    int agentTypeID = 0;
    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120; // degrees per second
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false; // keeps the path but stands still

    // False when the agent is off, not on the surface, or the destination is nowhere near it.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    bool isOnNavMesh() const { return onMesh_; }
    bool isPathStale() const { return stale_; }
    // Distance left along the path's corners; 0 while pending or without a path.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 v) { velocity_ = v; }
    Vec3 steeringTarget() const;
    const NavMeshPath& path() const { return path_; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    // Moves to the nearest surface point of the position at once, dropping the path.
    bool Warp(Vec3 position);
    void ResetPath();
    bool CalculatePath(Vec3 target, NavMeshPath& out) const;

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    void RequestPath();
    NavigationSystem* system() const;
    NavMeshPath path_;
    Vec3 destination_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    Vec3 position_{0, 0, 0}; // simulated position on the surface
    Vec3 written_{0, 0, 0};  // the transform position we last wrote or saw
    void SetYaw(float degrees);
    float yaw_ = 0;
    Vec2 heading_{0, 1};               // sine and cosine of the yaw: the facing on the ground
    Quat writtenRotation_{0, 0, 0, 0}; // the rotation last written; none at first
    size_t nextCorner_ = 0;
    // A copy of the next corner: a frame on a straight stretch then reads the agent alone, not the
    // path's corners somewhere else on the heap.
    Vec3 corner_{0, 0, 0};
    float remainingAfterNext_ = 0; // path length from the next corner to the end
    uint64_t dataVersion_ = 0;
    int slot_ = -1;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool onMesh_ = false;
    bool stale_ = false;
    bool placed_ = false;
    bool atStop_ = false; // standing where its stopping distance begins, path kept
};

} // namespace engine
