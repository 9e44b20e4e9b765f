#pragma once
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. World values are computed
// from the parent chain when first asked for after a change and kept until the next one: a read
// checks the chain's stamps (a few loads for the game's shallow hierarchies) instead of multiplying
// matrices, and a write is a store and a flag, whatever hangs below the object. Main thread only:
// reads fill the cache.
class alignas(64) Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    // Whether there is a parent, without visiting it: a walk that finds none takes its local values as
    // its world values.
    bool hasParent() const { return parent_ != nullptr; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        localChanged_ = true;
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        localChanged_ = true;
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        localChanged_ = true;
    }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 d) { SetLocalRotation(math::Euler(d)); }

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
    // Changes with every new world value of this transform (its own or an ancestor's change, or a new
    // parent), so a copy of its world values elsewhere can tell whether it is still current.
    uint64_t worldStamp() const {
        Refresh();
        return stamp_;
    }

    void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }

private:
    friend class GameObject;
    friend class World;
    void Refresh() const;
    // No parent, or one at the origin unturned and unscaled (brought up to date to tell).
    bool UnderPlainParent() const;
    void ParentChanged() { localChanged_ = true; }

    // Three cache lines (the object keeps its transform 64-byte aligned): first what a walk reads and
    // writes every frame (the first 32 bytes) with what any read of the world values checks (the
    // parent and the stamps), then the world matrix (a position is its last column), then the rest.
    Vec3 localPosition_{0, 0, 0};
    mutable bool localChanged_ = true;
    Quat localRotation_{1, 0, 0, 0};
    Transform* parent_ = nullptr; // kept by the world with the object's parent link
    // The stamps the world values were made under; stamps are unique over the run, so a new parent
    // never matches the old one's.
    mutable uint64_t stamp_ = 0;
    mutable uint64_t parentStamp_ = 0;
    mutable bool identity_ = true; // the world matrix is the identity
    alignas(16) mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    Vec3 localScale_{1, 1, 1};
    GameObject& owner_;
    static inline uint64_t nextStamp_ = 1;
};

} // namespace engine
