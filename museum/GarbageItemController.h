#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <optional>

namespace engine {
class MeshCollider;
class Rigidbody;
class SphereCollider;
} // namespace engine

namespace curator {

// A piece of garbage: thrown with a random spin and push, it tumbles under physics and is frozen
// once it lies on the walkable floor, with a small sphere as its collider from then on.
class GarbageItemController : public engine::Component {
    ENGINE_COMPONENT(GarbageItemController)
public:
    // Below this speed (units per second) a grounded item is brought to rest at once.
    static constexpr float REST_SPEED = 0.1f;
    // A grounded item is frozen this long after it first touched the floor, whatever its speed.
    static constexpr float FORCE_STOP_DELAY = 0.2f;
    // An item kept awake this long without finding the floor is jammed (wedged between or riding on
    // packed visitors, or flung out of the building by them) and is put back on the walkable floor.
    // Longer than a throw's flight and the physics' two seconds before a still body sleeps, so an item
    // that comes to rest on a table is never taken for one.
    static constexpr float PUT_BACK_DELAY = 5;
    // How far from the item (or, failing that, from where it was thrown) the floor is looked for.
    static constexpr float PUT_BACK_REACH = 3;
    // Resting this far above the nearest walkable floor, it lies on furniture (the entrance desk's top
    // is 1 m up), out of the player's reach.
    static constexpr float RAISED_HEIGHT = 0.5f;

    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::MeshCollider> meshCollider;
    engine::Handle<engine::SphereCollider> sphereCollider;
    bool hasBeenStopped = false;
    bool forceStopItem = false;
    bool hasBeenGrabbed = false;

    GarbageItemController();
    void Awake() override;
    void Update() override;

    void Throw();
    void StopItem();
    void ForceStopItem();
    bool IsGrounded() const;
    void SetHasBeenGrabbed();
    bool HasBeenGrabbed() const { return hasBeenGrabbed; }
    // Puts the item down at rest on the walkable floor near where it is, or near where it was thrown;
    // with no floor near either and the item outside the museum, it is taken out of the game. False
    // when it was left where it is.
    bool PutBack();

private:
    // Where the item lay asleep when its last ground ray found no floor. Asleep there (on a desk, a
    // bench, another item), nothing has moved it since, so the ray would miss again: it waits for a
    // push, which wakes its body or moves it. Limit: a floor that appears under a resting item is
    // found only once something moves the item.
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
    };
    std::optional<Pose> missedAt_;
    bool RestsWhereItMissed() const;
    // The last ground ray's answer, with the item's place and the floor's count of changes it was
    // cast under (engine::Physics::LayerChanges). The body moves only at physics steps, a few frames
    // apart, and litter landing on litter lies awake a while: until one of the two changes, the ray
    // would say the same again.
    struct GroundRay {
        uint64_t stamp = 0;
        uint64_t floors = 0;
        bool grounded = false;
    };
    mutable std::optional<GroundRay> lastRay_;
    // Game time at which the item was last asleep or on the floor (or thrown, or created).
    float settledAt_ = 0;
    std::optional<engine::Vec3> thrownFrom_;
    bool OutsideMuseum() const;
    bool RaisedAboveTheFloor() const;
    void PlaceAt(engine::Vec3 floor);
};

} // namespace curator
