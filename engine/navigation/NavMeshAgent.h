#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/navigation/NavMeshAgentState.h"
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
    bool pathPending() const { return state().pathPending; }
    bool hasPath() const { return state().hasPath; }
    bool isOnNavMesh() const { return state().onMesh; }
    bool isPathStale() const { return state().stale; }
    // Distance left along the path's corners; 0 while pending or without a path.
    float remainingDistance() const;
    Vec3 velocity() const { return state().velocity; }
    void SetVelocity(Vec3 v) { state().velocity = v; }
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

    // Every agent is placed kHotOffset bytes past the start of a cache line (see below).
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    // Ask for what a reading of the agent's state touches: first the agent's own lines (given the
    // address alone, so that it can be asked before a handle to it is checked: a prefetch reads
    // nothing and never faults), then, once they came, its entry in the system's table.
    static void PrefetchAt(const void* agent);
    void PrefetchState() const;

private:
    friend class NavigationSystem;
    // The walk reads the component's destroyed flag and the settings above every frame; they lie from
    // 42 to 100 bytes into it. Placed 24 bytes past a cache line, all of them share the line that
    // starts 40 bytes in, not two.
    static constexpr size_t kHotOffset = 24;
    static constexpr size_t kHotLine = 64 - kHotOffset; // where that line begins, from the object's start
    // The walking state lives in the system's array while registered, here otherwise.
    NavMeshAgentState& state();
    const NavMeshAgentState& state() const;
    void RequestPath();
    void SetYaw(float degrees);
    NavigationSystem* system() const;
    NavMeshPath path_;
    Vec3 destination_{0, 0, 0};
    NavigationSystem* nav_ = nullptr; // while registered
    int slot_ = -1;                   // index in the system's state array while registered
    NavMeshAgentState parked_;
};

} // namespace engine
