#include "engine/navigation/NavMeshAgent.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

NavigationSystem* NavMeshAgent::system() const {
    return &world().System<NavigationSystem>();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!isActiveAndEnabled() || slot_ < 0) return false;
    NavigationSystem* nav = system();
    if (!onMesh_ || dataVersion_ != nav->dataVersion())
        nav->Place(*this, transform().position() - Vec3(0, baseOffset, 0));
    Vec3 onSurface;
    if (!onMesh_ || !nav->SamplePosition(target, agentTypeID, std::max(2.0f, height), onSurface))
        return false;
    destination_ = target;
    RequestPath();
    return true;
}

void NavMeshAgent::RequestPath() {
    if (pathPending_) return;
    pathPending_ = true;
    stale_ = true;
    system()->pathQueue_.push_back(this);
}

float NavMeshAgent::remainingDistance() const {
    if (pathPending_ && !hasPath_) return std::numeric_limits<float>::infinity();
    if (!hasPath_ || path_.corners.empty()) return 0;
    const float left = glm::length(corner_ - position_) + remainingAfterNext_;
    // Stopped at its stopping distance: that is what is left, not the rounding above it.
    return atStop_ ? std::min(left, stoppingDistance) : left;
}

Vec3 NavMeshAgent::steeringTarget() const {
    return hasPath_ && !path_.corners.empty() ? corner_ : position_;
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (slot_ < 0) return false;
    ResetPath();
    bool ok = system()->Place(*this, position);
    written_ = position_ + Vec3(0, baseOffset, 0);
    transform().SetPosition(written_);
    written_ = transform().position();
    return ok;
}

void NavMeshAgent::ResetPath() {
    path_.ClearCorners();
    hasPath_ = false;
    pathPending_ = false;
    stale_ = false;
    velocity_ = Vec3(0);
    if (slot_ >= 0) std::erase(system()->pathQueue_, this);
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& out) const {
    if (slot_ < 0) {
        out.ClearCorners();
        return false;
    }
    return system()->CalculatePath(position_, target, agentTypeID, out);
}

void NavMeshAgent::SetYaw(float degrees) {
    yaw_ = degrees;
    heading_ = {std::sin(degrees * math::kDeg2Rad), std::cos(degrees * math::kDeg2Rad)};
}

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
    written_ = transform().position();
    SetYaw(transform().eulerAngles().y);
    writtenRotation_ = Quat(0, 0, 0, 0);
    nav->Place(*this, written_ - Vec3(0, baseOffset, 0));
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    if (auto* nav = world().FindSystem<NavigationSystem>()) nav->Unregister(*this);
    onMesh_ = false;
}

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

} // namespace engine
