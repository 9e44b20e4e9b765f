#pragma once
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "museum/ActivableController.h"

#include <cstdint>
#include <vector>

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
    // How far a target may have moved since the robot set off and still count as where it drove to.
    static constexpr float TARGET_MOVED = 0.25f;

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

    // Whether the robot has given up on the item for the present navigation data.
    bool IsUnreachable(const GarbageItemController* item) const;

private:
    bool HasArrived() const;
    void DidArrive();
    bool IsAtBase() const;
    GarbageItemController* GetClosestReachableItem() const;
    void ForgetUnreachableIfDataChanged();
    static uint64_t NavigationDataVersion();

    engine::Vec3 targetPosition_{0, 0, 0};
    // Items its path ended short of, and the navigation data that said so.
    std::vector<engine::Handle<GarbageItemController>> unreachable_;
    uint64_t unreachableVersion_ = 0;
};

} // namespace curator
