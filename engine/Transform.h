#pragma once
#include "engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. World values are computed
// from the parent chain on demand; hierarchies in this game are shallow.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 d) { localRotation_ = math::Euler(d); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 d) { SetRotation(math::Euler(d)); }

    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 right() const { return rotation() * math::Right(); }
    Vec3 up() const { return rotation() * math::Up(); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) { localRotation_ = glm::normalize(localRotation_ * math::Euler(eulerDegrees)); }

private:
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

} // namespace engine
