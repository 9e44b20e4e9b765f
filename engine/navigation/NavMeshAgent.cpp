/*
 * Turns an agent's requests into work for the NavigationSystem and answers questions from the
 * walking state kept there. While slot_ is 0 or more, state() is an entry of the system's array,
 * otherwise the agent's own parked_. SetDestination checks the target and queues the agent for a
 * path, and ResetPath takes it off the queue again. OnEnable has to register before it fills in
 * the state, and OnDisable drops the path before it unregisters.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ObjectArena.h"
#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

namespace engine {

NavigationSystem* NavMeshAgent::system() const {
    return nav_ ? nav_ : &world().System<NavigationSystem>();
}

void* NavMeshAgent::operator new(size_t size) {
    // The settings the walk reads must stay within the line; the component's own flags before them are
    // out of reach here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(NavMeshAgent, speed) >= kHotLine &&
                  offsetof(NavMeshAgent, isStopped) < kHotLine + 64);
#pragma GCC diagnostic pop
    // Allocated on a 64-byte boundary and moved 24 bytes in, so byte 40 of the object starts a
    // cache line (24 + 40 = 64).
    void* p = ObjectArena::Allocate(size + kHotOffset, 64);
    return static_cast<char*>(p) + kHotOffset;
}

void NavMeshAgent::operator delete(void* p, size_t size) {
    // Undoes the shift and passes the same enlarged size and alignment as operator new.
    if (p) ObjectArena::Free(static_cast<char*>(p) - kHotOffset, size + kHotOffset, 64);
}

void NavMeshAgent::PrefetchAt(const void* agent) {
    if (!agent) return;
    const char* at = static_cast<const char*>(agent);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    __builtin_prefetch(at + offsetof(NavMeshAgent, speed));
    __builtin_prefetch(at + offsetof(NavMeshAgent, path_));
    __builtin_prefetch(at + offsetof(NavMeshAgent, slot_));
#pragma GCC diagnostic pop
}

// Reads slot_ and nav_, so unlike PrefetchAt it needs a live agent.
void NavMeshAgent::PrefetchState() const {
    if (slot_ < 0 || !nav_ || static_cast<size_t>(slot_) >= nav_->states_.size()) return;
    const char* entry = reinterpret_cast<const char*>(nav_->states_.data() + slot_);
    __builtin_prefetch(entry);
    // An entry is longer than a 64-byte line, so its last byte lies on another line than its
    // first.
    __builtin_prefetch(entry + sizeof(NavMeshAgentState) - 1);
}

// Fetch this anew after registering or unregistering: the reference may then belong to another
// place.
NavMeshAgentState& NavMeshAgent::state() {
    return slot_ >= 0 ? nav_->states_[static_cast<size_t>(slot_)] : parked_;
}

const NavMeshAgentState& NavMeshAgent::state() const {
    return slot_ >= 0 ? nav_->states_[static_cast<size_t>(slot_)] : parked_;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!isActiveAndEnabled() || slot_ < 0) return false;
    NavigationSystem* nav = system();
    // Placed again when off the surface or when the data changed since. The state keeps the low 32
    // bits of the version, hence the cast.
    if (!state().onMesh || state().dataVersion != static_cast<uint32_t>(nav->dataVersion()))
        nav->Place(*this, transform().position() - Vec3(0, baseOffset, 0));
    Vec3 onSurface;
    if (!state().onMesh || !nav->SamplePosition(target, agentTypeID, std::max(2.0f, height), onSurface))
        return false;
    // The sampled point just decides whether the target is accepted; the target itself is kept as
    // given.
    destination_ = target;
    RequestPath();
    return true;
}

void NavMeshAgent::RequestPath() {
    NavMeshAgentState& s = state();
    // The flag keeps an agent to one queue entry. A new destination while pending simply replaces
    // destination_.
    if (s.pathPending) return;
    s.pathPending = true;
    s.stale = true;
    system()->pathQueue_.push_back(this);
}

float NavMeshAgent::remainingDistance() const {
    const NavMeshAgentState& s = state();
    // Infinite just for a first path: while a replacement is pending, the old path is still
    // measured.
    if (s.pathPending && !s.hasPath) return std::numeric_limits<float>::infinity();
    if (!s.hasPath || path_.corners.empty()) return 0;
    // With the next corner 3 away and 5 beyond it, 8 is left.
    const float left = glm::length(s.corner - s.position) + s.remainingAfterNext;
    // Stopped at its stopping distance: that is what is left, not the rounding above it.
    return s.atStop ? std::min(left, stoppingDistance) : left;
}

Vec3 NavMeshAgent::steeringTarget() const {
    const NavMeshAgentState& s = state();
    return s.hasPath && !path_.corners.empty() ? s.corner : s.position;
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (slot_ < 0) return false;
    ResetPath();
    bool ok = system()->Place(*this, position);
    NavMeshAgentState& s = state();
    // The transform is moved even if Place failed, to the position the state then holds.
    s.written = s.position + Vec3(0, baseOffset, 0);
    transform().SetPosition(s.written);
    // Read back, because the transform may not return exactly the value that was set.
    s.written = transform().position();
    return ok;
}

void NavMeshAgent::ResetPath() {
    path_.ClearCorners();
    NavMeshAgentState& s = state();
    s.hasPath = false;
    s.pathPending = false;
    s.stale = false;
    s.velocity = Vec3(0);
    // The queue holds plain pointers, so an agent must leave it before it goes away.
    if (slot_ >= 0) std::erase(system()->pathQueue_, this);
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& out) const {
    if (slot_ < 0) {
        out.ClearCorners();
        return false;
    }
    // Starts from the simulated position, not the transform's, and leaves the agent's own path
    // alone.
    return system()->CalculatePath(state().position, target, agentTypeID, out);
}

void NavMeshAgent::SetYaw(float degrees) {
    NavMeshAgentState& s = state();
    s.yaw = degrees;
    // Kept in step with yaw: 0 degrees gives (0, 1), facing +z, and 90 gives (1, 0), facing +x.
    s.heading = {std::sin(degrees * math::kDeg2Rad), std::cos(degrees * math::kDeg2Rad)};
}

// isStopped and the walking state are not listed, so they are not part of the described fields.
void NavMeshAgent::Describe(FieldVisitor& v) {
    v.Field("agentTypeID", agentTypeID);
    v.Field("speed", speed);
    v.Field("acceleration", acceleration);
    v.Field("angularSpeed", angularSpeed);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("baseOffset", baseOffset);
    v.Field("autoBraking", autoBraking);
    v.Field("updatePosition", updatePosition);
    v.Field("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem* nav = system();
    nav->Register(*this);
    NavMeshAgentState& s = state();
    s.written = transform().position();
    SetYaw(transform().eulerAngles().y);
    s.writtenRotation = {0, 0};
    // The surface point lies baseOffset below the transform: a transform at height 1.5 with offset
    // 0.5 is placed from height 1.
    nav->Place(*this, s.written - Vec3(0, baseOffset, 0));
}

void NavMeshAgent::OnDisable() {
    // Must precede Unregister, since the queue entry is erased only while slot_ is valid.
    ResetPath();
    if (auto* nav = world().FindSystem<NavigationSystem>()) nav->Unregister(*this);
    state().onMesh = false;
}

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

} // namespace engine
