#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat q) {
    Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

} // namespace engine
