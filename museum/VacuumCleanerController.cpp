/*
 * Steers the robot between garbage items and its starting position. UpdateDestination picks the
 * target, Update polls for arrival, and DidArrive asks for the next target. Touching garbage on
 * the way grabs it, and the end of that animation counts as an arrival too. EnableNavMeshAgent
 * pauses and resumes a drive without losing its target.
 */
#include "museum/VacuumCleanerController.h"

#include "core/TagManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "museum/GarbageItemController.h"
#include "museum/VisitorManager.h"
#include "services/AnimationManager.h"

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

void VacuumCleanerController::Awake() {
    // The place where the robot wakes becomes the base it returns to.
    initialPosition = transform().position();
    navMeshAgent = gameObject().GetComponent<engine::NavMeshAgent>();
}

void VacuumCleanerController::Activate(bool activate) {
    ActivableController::Activate(activate);
    if (activate) UpdateDestination();
}

void VacuumCleanerController::UpdateDestination() {
    if (!isActivated) return;
    GarbageItemController* target =
        VisitorManager::Instance
            ? VisitorManager::Instance->GetClosestGarbageItemController(transform().position())
            : nullptr;
    if (target && SetDestination(target->transform().position())) {
        // Set by the first garbage target; until then the robot is not sent to its base and
        // pausing has no effect.
        hasBeenInitialized = true;
        lastGarbageItemController = target;
        return;
    }
    // Parked at the base already: sending it there again would plan a new path every frame and keep
    // the wheels turning on the spot.
    if (hasBeenInitialized && !IsAtBase()) SetDestination(initialPosition);
}

bool VacuumCleanerController::IsAtBase() const {
    if (!navMeshAgent) return false;
    engine::Vec3 offset = transform().position() - initialPosition;
    // Height is ignored, so only the distance across the floor decides.
    offset.y = 0;
    return glm::length(offset) <= navMeshAgent->stoppingDistance + BASE_TOLERANCE;
}

void VacuumCleanerController::UpdateDestinationIfNeeded() {
    if (!isActivated) return;
    // A target that is still lying there is kept, even if a nearer item has appeared since.
    if (!lastGarbageItemController || lastGarbageItemController->HasBeenGrabbed()) UpdateDestination();
}

bool VacuumCleanerController::SetDestination(engine::Vec3 destination) {
    if (!isActivated || !navMeshAgent) return false;
    state = State::Moving;
    navMeshAgent->SetEnabled(true);
    navMeshAgent->SetDestination(destination);
    return true;
}

// The caller must have checked navMeshAgent. A pending path has no usable distance yet, and a
// robot within stopping distance but still rolling has not arrived.
bool VacuumCleanerController::HasArrived() const {
    const engine::NavMeshAgent& agent = *navMeshAgent;
    if (!shouldCheckPath || agent.pathPending()) return false;
    if (agent.remainingDistance() > agent.stoppingDistance) return false;
    return !agent.hasPath() || agent.velocity() == engine::Vec3(0, 0, 0);
}

void VacuumCleanerController::DidArrive() {
    // Must come before UpdateDestination, which may set Moving again; the other way round, Update
    // would stop polling during the new drive.
    state = State::Waiting;
    lastGarbageItemController.reset();
    UpdateDestination();
}

void VacuumCleanerController::Update() {
    if (state != State::Moving || !navMeshAgent) return;
    if (wheelsTransform) {
        engine::Transform& wheels = wheelsTransform->transform();
        // A fixed step per frame, not scaled by time: at 60 frames a second the wheels turn 120
        // degrees a second.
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
        garbage->SetHasBeenGrabbed();
        if (VisitorManager::Instance) VisitorManager::Instance->RemoveGarbageItem(garbage);
    }
    // Parented first, because the offset below needs the item's position relative to the robot. An
    // item at z = 1 with the nozzle at z = 0.4 moves by -0.6.
    item->SetParent(&gameObject(), true);
    engine::Vec3 nozzle = vacuumTransform ? vacuumTransform->transform().localPosition() : engine::Vec3(0);
    StartCoroutine(AnimationManager::Translate(item, nozzle - item->transform().localPosition(),
                                               AnimationWorld::Local, 0.15f, Identity, AnimationEnd::None, 0,
                                               nullptr));
    // The animation may outlast the robot, so the callback goes through a handle and not through
    // this.
    engine::Handle<VacuumCleanerController> self(this);
    StartCoroutine(
        AnimationManager::ScaleBy(item, 1, 0.1f, 0.1f, Identity, AnimationEnd::Destroy, 0.05f, [self] {
            if (VacuumCleanerController* robot = self.get()) robot->DidArrive();
        }));
}

void VacuumCleanerController::EnableNavMeshAgent(bool enable) {
    if (!isActivated || !navMeshAgent || !hasBeenInitialized) return;
    if (!enable) {
        if (state != State::Moving) return;
        // Sending the robot to where it stands halts it. Arrival checks are switched off
        // meanwhile, or standing still would count as having arrived.
        navMeshAgent->SetDestination(transform().position());
        wasMoving = true;
        shouldCheckPath = false;
        return;
    }
    if (!wasMoving) return;
    GarbageItemController* target = lastGarbageItemController.get();
    // If the target is gone, its own position serves as destination; that soon counts as an
    // arrival, and DidArrive then picks the next item or the base.
    navMeshAgent->SetDestination(target ? target->transform().position() : transform().position());
    state = State::Moving;
    wasMoving = false;
    shouldCheckPath = true;
}

} // namespace curator
