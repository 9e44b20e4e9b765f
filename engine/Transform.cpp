#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    return parent_;
}

void Transform::Refresh() const {
    const Transform* p = parent();
    if (p) p->Refresh();
    const uint64_t ps = p ? p->stamp_ : 0;
    if (!localChanged_ && stamp_ != 0 && ps == parentStamp_) return;
    // Translation, rotation and scale put together directly: the same values as multiplying the three
    // matrices, without the two products.
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    // Under a parent that sits at the origin unturned and unscaled (a folder of objects) the world
    // values are the local ones.
    const bool plainParent = !p || p->identity_;
    world_ = plainParent ? local : p->world_ * local;
    worldRotation_ = plainParent ? localRotation_ : p->worldRotation_ * localRotation_;
    worldScale_ = plainParent ? localScale_ : p->worldScale_ * localScale_;
    identity_ = world_ == Mat4(1);
    parentStamp_ = ps;
    stamp_ = nextStamp_++;
    localChanged_ = false;
}

Mat4 Transform::localToWorld() const {
    Refresh();
    return world_;
}

Mat4 Transform::worldToLocal() const {
    Refresh();
    return identity_ ? Mat4(1) : glm::inverse(world_);
}

bool Transform::UnderPlainParent() const {
    if (!parent_) return true;
    parent_->Refresh();
    return parent_->identity_;
}

// Under a plain parent the world values are the local ones, the very values a refresh would copy:
// answered without making the matrix. A walking crowd reads its figures' places every frame, and
// making each figure's matrix (three cache lines of it, written) at each read cost more than the
// walk; the matrix waits for whoever needs the whole of it.
Vec3 Transform::position() const {
    if (UnderPlainParent()) return localPosition_;
    Refresh();
    return Vec3(world_[3]);
}

Quat Transform::rotation() const {
    if (UnderPlainParent()) return localRotation_;
    Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (UnderPlainParent()) return localScale_;
    Refresh();
    return worldScale_;
}

// Under a plain parent (at the origin, unturned, unscaled) world values are local ones.
void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    if (p) p->Refresh();
    SetLocalPosition(p && !p->identity_ ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat q) {
    Transform* p = parent();
    if (p) p->Refresh();
    SetLocalRotation(p && !p->identity_ ? glm::inverse(p->rotation()) * q : q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocal() * Vec4(world, 1));
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

} // namespace engine
