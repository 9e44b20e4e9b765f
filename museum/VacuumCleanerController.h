#pragma once
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "museum/ActivableController.h"

namespace engine {
class NavMeshAgent;
}

namespace curator {

class GarbageItemController;

// The cleaner robot: once hired it drives to the nearest garbage item, sucks in whatever garbage it
// touches, and goes back to its base when nothing is left.
class VacuumCleanerController : public ActivableController {
    ENGINE_COMPONENT(VacuumCleanerController)
public:
    enum class State : int { Waiting = 0, Moving = 1 };
    static constexpr float WHEEL_DEGREES_PER_FRAME = 2;
    // Horizontal slack beyond the agent's stopping distance within which the robot counts as home.
    static constexpr float BASE_TOLERANCE = 0.05f;

    engine::Handle<engine::GameObject> wheelsTransform;
    engine::Handle<engine::GameObject> vacuumTransform;
    engine::Vec3 initialPosition{0, 0, 0};
    engine::Handle<engine::NavMeshAgent> navMeshAgent;
    State state = State::Waiting;
    bool hasBeenInitialized = false;
    engine::Handle<GarbageItemController> lastGarbageItemController;
    bool wasMoving = false;
    bool shouldCheckPath = true;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Activate(bool activate) override;
    void UpdateDestination();
    void UpdateDestinationIfNeeded();
    bool SetDestination(engine::Vec3 destination);
    void EnableNavMeshAgent(bool enable);
    void GrabItem(engine::GameObject* item);

private:
    bool HasArrived() const;
    void DidArrive();
    bool IsAtBase() const;
};

} // namespace curator
