/*
 * Walks a visitor from destination to destination and tells its tour when it gets there.
 * SetDestination puts the visitor into Walking, Update polls the agent until it has arrived, and
 * the state then drops back to Waiting before the action hears Done. Being served is the third
 * state, Processing: new destinations are turned down until the progress coroutine has run out.
 * Path lengths come from the walk under way, a remembered answer or a new search, in that order of
 * cost. Photos, reactions and thrown garbage hang on chances drawn per visitor in Awake.
 */
#include "museum/VisitorController.h"

#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/widgets/Image.h"
#include "museum/PhotoCameraController.h"
#include "museum/VisitorAction.h"
#include "museum/VisitorBubbleController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"

#include <cstring>
#include <glm/gtx/norm.hpp>

namespace curator {

ENGINE_REGISTER_COMPONENT(VisitorController);

using engine::Vec3;

VisitorController::VisitorController() {
    // Invoke and InvokeRepeating below name these operations by string, so the names must stay the
    // same in both places.
    RegisterOperation("HideReaction", [this] { HideReaction(); });
    RegisterOperation("ThrowRandomItem", [this] { ThrowRandomItem(); });
}

// Defined here because the header only forward-declares VisitorAction and NavMeshPath, and
// unique_ptr needs the complete types to delete them.
VisitorController::~VisitorController() = default;

void VisitorController::Describe(engine::FieldVisitor& v) {
    v.Field("maxSpeed", maxSpeed);
    v.Field("waitingTimeProgress", waitingTimeProgress);
    v.Field("sadEmoji", sadEmoji);
    v.Field("loveEmoji", loveEmoji);
    v.Field("photoCameras", photoCameras);
    v.Field("reactionDuration", reactionDuration);
}

void VisitorController::Awake() {
    // Thresholds held against Random::Value later: the higher a visitor's number, the more often
    // it does the thing.
    photoAddiction = engine::Random::Range(0.3f, 0.7f);
    reactionAddiction = engine::Random::Range(0.1f, 0.5f);
    throwItemAddiction = engine::Random::Range(0.0f, 0.15f);
    state = State::Waiting;
    animator = gameObject().GetComponent<engine::Animator>();
    navMeshAgent = gameObject().GetComponent<engine::NavMeshAgent>();
    bubble = gameObject().GetComponentInChildren<VisitorBubbleController>();
    photoCamera = GetRandomPhotoCamera();
    if (photoCamera) photoCamera->SetActive(true);
}

engine::GameObject* VisitorController::GetRandomPhotoCamera() const {
    // With three cameras in the list, a draw of 0 to 2 picks one and a higher draw gives null, so
    // some visitors carry no camera.
    int i = engine::Random::Range(0, 10);
    return i < static_cast<int>(photoCameras.size()) ? photoCameras[static_cast<size_t>(i)].get() : nullptr;
}

void VisitorController::Update() {
    if (state != State::Walking || !navMeshAgent) return;
    engine::NavMeshAgent& agent = *navMeshAgent;
    // A velocity of 3.5 against a maxSpeed of 7 is shown as 0.5. This comes before the arrival
    // check because Update does nothing once the state is Waiting.
    ShowMovement(glm::length(agent.velocity()) / maxSpeed);
    if (!HasArrived()) return;
    // Set before the action is told: a destination given from within MakeAction puts the state
    // back to Walking, and setting Waiting afterwards would undo that.
    state = State::Waiting;
    if (action) action->MakeAction(VisitorAction::ActionType::Done);
}

void VisitorController::PrefetchPhase(int stage) const {
    if (state != State::Walking) return;
    if (stage == 0) {
        navMeshAgent.Prefetch();
        animator.Prefetch();
        engine::NavMeshAgent::PrefetchAt(navMeshAgent.identity());
        engine::Animator::PrefetchParametersAt(animator.identity());
        return;
    }
    // Looking up the handle reads the memory stage 0 asked for, so it is left to the later stage.
    if (const engine::NavMeshAgent* agent = navMeshAgent.get()) agent->PrefetchState();
}

void VisitorController::OnEnable() {
    // Activated again, the animator starts over from its defaults.
    movementShown_ = false;
}

void VisitorController::ShowMovement(float magnitude) {
    // At a steady walk the magnitude repeats to the last bit frame after frame: only a change is
    // passed on.
    if (movementShown_ && std::memcmp(&magnitude, &shownMovement_, sizeof magnitude) == 0) return;
    engine::Animator* figure = animator.get();
    // Returns without recording the value, so the next frame tries again.
    if (!figure) return;
    static const int movementMagnitude = engine::Animator::StringToHash("Movement Magnitude");
    figure->SetFloat(movementMagnitude, magnitude);
    shownMovement_ = magnitude;
    movementShown_ = true;
}

// The caller must have checked navMeshAgent, which is dereferenced untested. Being within the
// stopping distance is not enough: while the agent still has a path, it must also have come to a
// complete standstill. With a stopping distance of 0.5 and 0.3 left, a visitor still rolling has
// not arrived.
bool VisitorController::HasArrived() const {
    const engine::NavMeshAgent& agent = *navMeshAgent;
    if (!shouldCheckPath || agent.pathPending()) return false;
    if (agent.remainingDistance() > agent.stoppingDistance) return false;
    return !agent.hasPath() || agent.velocity() == Vec3(0, 0, 0);
}

bool VisitorController::IsHeadingTo(Vec3 destination) const {
    // lastDestination starts at the origin: without the flag a first destination there (a queue slot
    // at the world origin) would be taken for a repeat and the visitor would never set off.
    return hasLastDestination && glm::length2(destination - lastDestination) < 1e-10f;
}

// A destination refused during Processing is not remembered, so the caller has to ask again
// afterwards. lastDestination outlives the arrival, so asking for the place already reached does
// nothing either.
void VisitorController::SetDestination(Vec3 destination) {
    // The repeat first: it is the common case and needs no look-up of the agent.
    if (IsHeadingTo(destination) || state == State::Processing || !navMeshAgent) return;
    StartWalking();
    navMeshAgent->SetEnabled(true);
    lastDestination = destination;
    hasLastDestination = true;
    navMeshAgent->SetDestination(destination);
}

void VisitorController::StartWalking() {
    state = State::Walking;
    TriggerAnimation("Move");
}

void VisitorController::StartLookingAround() {
    TriggerAnimation("Looking");
}

void VisitorController::TriggerAnimation(const std::string& name) {
    if (!animator || name.empty()) return;
    // Clears the trigger asked for last, so that one not yet taken up does not stay set beside the
    // new one.
    if (!currentAnimationName.empty()) animator->ResetTrigger(currentAnimationName);
    animator->SetTrigger(name);
    currentAnimationName = name;
}

// Pauses and resumes a walk without disabling the agent. A pause sends the agent to where it
// stands and leaves the state at Walking; shouldCheckPath is cleared so that Update does not take
// this for an arrival and report the stop as done. Only a walk paused here is resumed.
void VisitorController::EnableNavMeshAgent(bool enable) {
    if (!navMeshAgent) return;
    if (!enable) {
        if (state != State::Walking) return;
        navMeshAgent->SetDestination(transform().position());
        wasWalking = true;
        shouldCheckPath = false;
        return;
    }
    if (!wasWalking) return;
    // Given to the agent directly: this class's own SetDestination would turn lastDestination down
    // as a repeat.
    navMeshAgent->SetDestination(lastDestination);
    StartWalking();
    wasWalking = false;
    shouldCheckPath = true;
}

float VisitorController::GetDistance(Vec3 destination) {
    return GetDistance(transform().position(), destination);
}

float VisitorController::GetDistance(Vec3 from, Vec3 destination) {
    engine::World* current = engine::World::Current();
    const engine::NavigationSystem* nav = current ? current->FindSystem<engine::NavigationSystem>() : nullptr;
    uint64_t version = nav ? nav->dataVersion() : 0;
    if (distanceMemo_.Matches(nav, version, from, destination)) return distanceMemo_.length;
    // One path object is made on first use and reused by later searches, hence the clearing of its
    // corners.
    if (!tempPath) tempPath = std::make_unique<engine::NavMeshPath>();
    tempPath->ClearCorners();
    float length = 0;
    if (engine::NavMesh::CalculatePath(from, destination, engine::NavMesh::AllAreas, *tempPath))
        length = GetPathLength(*tempPath);
    // Looked up again after the search: a first search can be what creates the navigation system.
    nav = current ? current->FindSystem<engine::NavigationSystem>() : nullptr;
    // Kept only if the data did not change around the search: with version 4 before and 5 after,
    // it is unclear which data the length belongs to.
    if (nav && nav->dataVersion() == version)
        distanceMemo_ = {nav, version, from, destination, length};
    else
        distanceMemo_ = {};
    return length;
}

float VisitorController::GetDistanceAlongOwnPath(Vec3 destination) {
    engine::NavMeshAgent* agent = navMeshAgent.get();
    if (agent && agent->isActiveAndEnabled() && agent->hasPath() && !agent->pathPending()) {
        const Vec3 heading = agent->destination();
        // Compared bit for bit, so even a tiny difference in the destination falls through to
        // GetDistance.
        if (std::memcmp(&heading, &destination, sizeof heading) == 0) return agent->remainingDistance();
    }
    return GetDistance(destination);
}

bool VisitorController::DistanceMemo::Matches(const void* system, uint64_t dataVersion, Vec3 start,
                                              Vec3 end) const {
    // Bit for bit: the search is a function of its two ends and the data alone, so a repeat gives
    // exactly the length a new search would.
    return system && system == nav && dataVersion == version &&
           std::memcmp(&start, &from, sizeof start) == 0 && std::memcmp(&end, &to, sizeof end) == 0;
}

// Adds up the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. Fewer
// than two corners give 0.
float VisitorController::GetPathLength(const engine::NavMeshPath& path) {
    if (path.status == engine::NavMeshPathStatus::PathInvalid) return 0;
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    return length;
}

void VisitorController::StartWaitingTimeProgress(float duration) {
    state = State::Processing;
    StartCoroutine(AnimateWaitingTimeProgress(duration));
}

// The duration must be above zero. For 4 seconds the rate is 0.25, so a frame of 0.1 seconds adds
// 0.025. The step that reaches 1 hides the bar, and the state returns to Waiting one frame after
// that.
engine::Routine VisitorController::AnimateWaitingTimeProgress(float duration) {
    waitingProgress = 0;
    float rate = 1 / duration;
    while (waitingProgress < 1) {
        waitingProgress += engine::Time::deltaTime() * rate;
        ShowProgress(waitingProgress);
        co_await engine::NextFrame{};
    }
    state = State::Waiting;
}

void VisitorController::ShowProgress(float progress) {
    if (!waitingTimeProgress) return;
    waitingTimeProgress->fillAmount = progress;
    engine::GameObject* holder = waitingTimeProgress->gameObject().parent();
    // Switches the image's grandparent when there is one, otherwise its parent.
    if (holder && holder->parent()) holder = holder->parent();
    bool showing = progress > 0 && progress < 1;
    if (holder) holder->SetActive(showing);
    // The bubble controller disables itself once nothing is showing, so it has to be woken
    // whenever the bar is.
    if (showing) WakeBubble();
}

void VisitorController::WakeBubble() {
    if (bubble) bubble->Wake();
}

// Does nothing for a visitor without a camera. The flash coroutine is started on the camera's
// component, not on the visitor.
void VisitorController::StartTakingPhoto(float latest) {
    if (!photoCamera) return;
    if (engine::Random::Value() >= photoAddiction) return;
    TriggerAnimation("Photo");
    if (auto* camera = photoCamera->GetComponent<PhotoCameraController>())
        camera->StartCoroutine(camera->DoFlash(0.5f, engine::Random::Range(1.0f, latest)));
}

// A forced reaction skips the chance and shows the sad face; otherwise only the loving one can
// appear. With a reactionAddiction of 0.3, a draw of 0.5 shows nothing and 0.2 shows the face.
void VisitorController::StartReaction(bool forceNegativeReaction) {
    float r = engine::Random::Value();
    if (r > reactionAddiction && !forceNegativeReaction) return;
    engine::Image* face = forceNegativeReaction ? sadEmoji.get() : loveEmoji.get();
    if (face) {
        face->gameObject().SetActive(true);
        if (engine::GameObject* holder = face->gameObject().parent()) holder->SetActive(true);
        WakeBubble();
    }
    Invoke("HideReaction", reactionDuration);
}

// Covers both faces, as the delayed call does not say which one was shown.
void VisitorController::HideReaction() {
    if (loveEmoji) {
        loveEmoji->gameObject().SetActive(false);
        if (engine::GameObject* holder = loveEmoji->gameObject().parent()) holder->SetActive(false);
    }
    if (sadEmoji) sadEmoji->gameObject().SetActive(false);
}

// The tutorial decides which volume counts as the museum and how often garbage may fall: a single
// attempt after 2 seconds during it, repeated attempts otherwise. Each attempt still has to pass
// the tests in ThrowRandomItem.
void VisitorController::OnTriggerEnter(engine::Collider& other) {
    bool tutorial = UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
    const engine::GameObject& volume = other.gameObject();
    if (tutorial && volume.CompareTag(TagManager::INSIDE_MUSEUM_TUTO)) {
        isInsideMuseum = true;
        Invoke("ThrowRandomItem", 2);
    } else if (!tutorial && volume.CompareTag(TagManager::INSIDE_MUSEUM)) {
        isInsideMuseum = true;
        InvokeRepeating("ThrowRandomItem", 5, 15);
    }
}

void VisitorController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::INSIDE_MUSEUM)) isInsideMuseum = false;
}

void VisitorController::ThrowRandomItem() {
    // Attempts scheduled on entry can come due after the visitor has left, and this test makes
    // them do nothing.
    if (!isInsideMuseum) return;
    if (engine::Random::Value() > throwItemAddiction) return;
    if (VisitorManager::Instance)
        VisitorManager::Instance->ThrowGarbageItem(transform().position() + Vec3(0, 0.5f, 0));
}

void VisitorController::StartAction() {
    if (action) action->MakeAction(VisitorAction::ActionType::Start);
}

// Destroys the previous action and starts the new one at once. Null leaves the visitor without a
// tour, and its arrivals are then reported to nobody.
void VisitorController::UpdateAction(std::unique_ptr<VisitorAction> newAction) {
    action = std::move(newAction);
    if (action) action->MakeAction(VisitorAction::ActionType::Start);
}

void VisitorController::UpdateActionPaintingsTour(
    const std::vector<engine::Handle<WaitingQueueController>>& paintings) {
    if (action) action->UpdatePaintingsTour(paintings);
}

} // namespace curator
