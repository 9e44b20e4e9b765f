/*
 * Drives a robot that collects garbage and returns to its starting place when nothing reachable is
 * left. UpdateDestination picks a goal, Update watches for arrival, the trigger leads to GrabItem,
 * and both arrival and the end of a grab go through DidArrive, which picks the next goal. Items
 * given up on are kept with the navigation data version they were tried on, and count as
 * unreachable only while that version is current.
 */
#include "museum/VacuumCleanerController.h"

#include "core/TagManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "museum/GarbageItemController.h"
#include "museum/VisitorManager.h"
#include "services/AnimationManager.h"

#include <algorithm>
#include <limits>

namespace curator {

ENGINE_REGISTER_COMPONENT(VacuumCleanerController);

namespace {
float Identity(float t) {
    return t;
}
} // namespace

void VacuumCleanerController::Describe(engine::FieldVisitor& v) {
    v.Field("isActivated", isActivated);
    v.Field("wheelsTransform", wheelsTransform);
    v.Field("vacuumTransform", vacuumTransform);
}

// The position at waking becomes the base the robot returns to.
void VacuumCleanerController::Awake() {
    initialPosition = transform().position();
    navMeshAgent = gameObject().GetComponent<engine::NavMeshAgent>();
}

// The base class call goes first because UpdateDestination does nothing unless isActivated is set.
void VacuumCleanerController::Activate(bool activate) {
    ActivableController::Activate(activate);
    if (activate) UpdateDestination();
}

void VacuumCleanerController::UpdateDestination() {
    if (!isActivated) return;
    GarbageItemController* target = GetClosestReachableItem();
    if (target && SetDestination(target->transform().position())) {
        hasBeenInitialized = true;
        lastGarbageItemController = target;
        // Remembers where the item lay when the robot set off, so that DidArrive can tell an item
        // that was out of reach from one that has since moved.
        targetPosition_ = target->transform().position();
        return;
    }
    // Parked at the base already: sending it there again would plan a new path every frame and keep
    // the wheels turning on the spot.
    if (hasBeenInitialized && !IsAtBase()) SetDestination(initialPosition);
}

// Height is ignored, and the agent's stopping distance is allowed for because it may halt that far
// short of the base.
bool VacuumCleanerController::IsAtBase() const {
    if (!navMeshAgent) return false;
    engine::Vec3 offset = transform().position() - initialPosition;
    offset.y = 0;
    return glm::length(offset) <= navMeshAgent->stoppingDistance + BASE_TOLERANCE;
}

void VacuumCleanerController::UpdateDestinationIfNeeded() {
    if (!isActivated) return;
    if (!lastGarbageItemController || lastGarbageItemController->HasBeenGrabbed()) UpdateDestination();
}

bool VacuumCleanerController::SetDestination(engine::Vec3 destination) {
    if (!isActivated || !navMeshAgent) return false;
    state = State::Moving;
    navMeshAgent->SetEnabled(true);
    navMeshAgent->SetDestination(destination);
    return true;
}

// Needs a non-null navMeshAgent, which Update checks first. A pending path is no arrival, as its
// remaining distance is not settled yet; with a path still held, the agent must also have come to
// a full stop.
bool VacuumCleanerController::HasArrived() const {
    const engine::NavMeshAgent& agent = *navMeshAgent;
    if (!shouldCheckPath || agent.pathPending()) return false;
    if (agent.remainingDistance() > agent.stoppingDistance) return false;
    return !agent.hasPath() || agent.velocity() == engine::Vec3(0, 0, 0);
}

// Arriving next to an item sucks it in before this runs, so a target still lying there, where the robot
// drove to, is one its path cannot reach: choosing it again would stop the robot on the spot for good.
void VacuumCleanerController::DidArrive() {
    GarbageItemController* target = lastGarbageItemController.get();
    if (target && !target->HasBeenGrabbed() &&
        glm::distance(target->transform().position(), targetPosition_) <= TARGET_MOVED) {
        // Must come before the item is added: a changed version empties the list, and the new
        // entry would go with it.
        ForgetUnreachableIfDataChanged();
        unreachable_.emplace_back(target);
    }
    // Waiting is set and the old target dropped before the new choice, because UpdateDestination
    // may set both again; done afterwards, they would undo it.
    state = State::Waiting;
    lastGarbageItemController.reset();
    UpdateDestination();
}

uint64_t VacuumCleanerController::NavigationDataVersion() {
    engine::World* world = engine::World::Current();
    const engine::NavigationSystem* nav = world ? world->FindSystem<engine::NavigationSystem>() : nullptr;
    return nav ? nav->dataVersion() : 0;
}

// New navigation data (a room opened, a rebuild) may reach what the old could not: every item gets
// another try.
void VacuumCleanerController::ForgetUnreachableIfDataChanged() {
    uint64_t version = NavigationDataVersion();
    if (version == unreachableVersion_) return;
    unreachable_.clear();
    unreachableVersion_ = version;
}

// A list from older navigation data counts as empty here, even before it is cleared.
bool VacuumCleanerController::IsUnreachable(const GarbageItemController* item) const {
    if (!item || unreachableVersion_ != NavigationDataVersion()) return false;
    return std::any_of(unreachable_.begin(), unreachable_.end(),
                       [item](const auto& h) { return h.get() == item; });
}

// The population's nearest item, passing over those given up on.
GarbageItemController* VacuumCleanerController::GetClosestReachableItem() const {
    VisitorManager* population = VisitorManager::Instance;
    if (!population) return nullptr;
    GarbageItemController* nearest = population->GetClosestGarbageItemController(transform().position());
    // A null nearest item is not unreachable, so it is returned as null here. The list is walked
    // only when the nearest item has been given up on.
    if (!IsUnreachable(nearest)) return nearest;
    GarbageItemController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& handle : population->garbageItemControllers) {
        GarbageItemController* item = handle.get();
        if (!item || item->HasBeenGrabbed() || IsUnreachable(item)) continue;
        engine::Vec3 offset = item->transform().position() - transform().position();
        // Squared distances are enough for comparing: 3 and 4 units away compare as 9 and 16. On a
        // tie the earlier item stays.
        float d = glm::dot(offset, offset);
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

void VacuumCleanerController::Update() {
    // Parked beside items it gave up on: new navigation data is worth another try.
    if (state == State::Waiting && !unreachable_.empty() && unreachableVersion_ != NavigationDataVersion()) {
        // The version is left as it is: the empty list already keeps this branch from running
        // again, and DidArrive updates the version before it next adds an item.
        unreachable_.clear();
        UpdateDestination();
    }
    if (state != State::Moving || !navMeshAgent) return;
    if (wheelsTransform) {
        engine::Transform& wheels = wheelsTransform->transform();
        // The turn is about the wheels' own right axis as it now points, so it is applied in front
        // of the current rotation.
        wheels.SetRotation(engine::math::AngleAxis(WHEEL_DEGREES_PER_FRAME, wheels.right()) *
                           wheels.rotation());
    }
    if (HasArrived()) DidArrive();
}

void VacuumCleanerController::OnTriggerEnter(engine::Collider& other) {
    if (isActivated && other.gameObject().CompareTag(TagManager::GARBAGE)) GrabItem(&other.gameObject());
}

void VacuumCleanerController::GrabItem(engine::GameObject* item) {
    if (!isActivated || !item) return;
    if (auto* garbage = item->GetComponent<GarbageItemController>()) {
        // Marked at once, before the animations run, so that the searches and DidArrive no longer
        // treat it as garbage to fetch.
        garbage->SetHasBeenGrabbed();
        if (VisitorManager::Instance) VisitorManager::Instance->RemoveGarbageItem(garbage);
    }
    item->SetParent(&gameObject(), true);
    engine::Vec3 nozzle = vacuumTransform ? vacuumTransform->transform().localPosition() : engine::Vec3(0);
    // The item is a child of the robot by now, so its local position and the nozzle's can be
    // subtracted, provided vacuumTransform is a direct child too. Nozzle at z 1 and item at z 3
    // give a move of -2.
    StartCoroutine(AnimationManager::Translate(item, nozzle - item->transform().localPosition(),
                                               AnimationWorld::Local, 0.15f, Identity, AnimationEnd::None, 0,
                                               nullptr));
    // The callback runs later, when the robot may be gone; the handle then gives null and nothing
    // happens.
    engine::Handle<VacuumCleanerController> self(this);
    StartCoroutine(
        AnimationManager::ScaleBy(item, 1, 0.1f, 0.1f, Identity, AnimationEnd::Destroy, 0.05f, [self] {
            if (VacuumCleanerController* robot = self.get()) robot->DidArrive();
        }));
}

// Pauses and resumes a drive without switching the agent off: to pause, the robot is sent to where
// it stands, while state stays Moving. A robot that was not moving is left alone both ways.
void VacuumCleanerController::EnableNavMeshAgent(bool enable) {
    if (!isActivated || !navMeshAgent || !hasBeenInitialized) return;
    if (!enable) {
        if (state != State::Moving) return;
        navMeshAgent->SetDestination(transform().position());
        wasMoving = true;
        // Standing on its own destination would otherwise pass for arrival, and DidArrive would
        // put the untouched target on the unreachable list.
        shouldCheckPath = false;
        return;
    }
    if (!wasMoving) return;
    GarbageItemController* target = lastGarbageItemController.get();
    // Without a target, as on the way to the base, the robot is sent to its own position; it then
    // counts as arrived, and DidArrive chooses the goal anew.
    navMeshAgent->SetDestination(target ? target->transform().position() : transform().position());
    state = State::Moving;
    wasMoving = false;
    shouldCheckPath = true;
}

} // namespace curator
