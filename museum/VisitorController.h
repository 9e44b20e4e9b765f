#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Image;
class NavMeshAgent;
class NavMeshPath;
} // namespace engine

namespace curator {

class VisitorAction;
class VisitorBubbleController;
class WaitingQueueController;

// A visitor walking its tour from queue to queue on the navigation surface, served at each one,
// dropping garbage now and then while inside the museum.
// 64-byte aligned, so that what a walking visitor's frame reads (below) fills the one cache line after
// the component's own: with thousands of visitors each line is a wait for memory.
class alignas(64) VisitorController : public engine::Component {
    ENGINE_COMPONENT(VisitorController)
public:
    enum class State : int { Waiting = 0, Walking = 1, Processing = 2 };

    // Read by every walking frame: keep together and first.
    State state = State::Waiting;
    float maxSpeed = 7;
    engine::Handle<engine::NavMeshAgent> navMeshAgent;
    engine::Handle<engine::Animator> animator;
    bool shouldCheckPath = true;

private:
    // The animator's "Movement Magnitude" as last set here. Nothing else sets it; the animator
    // resets it only when rebound, which a visitor's animator is on this object's activation alone
    // (OnEnable forgets it then). Limit: a Rebind from outside goes unnoticed until the next change.
    float shownMovement_ = 0;
    bool movementShown_ = false;

public:
    engine::Handle<engine::Image> waitingTimeProgress;
    engine::Handle<engine::Image> sadEmoji;
    engine::Handle<engine::Image> loveEmoji;
    std::vector<engine::Handle<engine::GameObject>> photoCameras;
    std::unique_ptr<VisitorAction> action;
    float waitingProgress = 0;
    engine::Vec3 lastDestination{0, 0, 0};
    bool hasLastDestination = false;
    engine::Handle<engine::GameObject> photoCamera;
    float photoAddiction = 0;
    float reactionAddiction = 0;
    float throwItemAddiction = 0;
    float reactionDuration = 2;
    bool isInsideMuseum = false;
    engine::Handle<VisitorBubbleController> bubble; // woken whenever a part of it is shown
    std::string currentAnimationName;
    std::unique_ptr<engine::NavMeshPath> tempPath;
    bool wasWalking = false;

    VisitorController();
    ~VisitorController() override;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void PrefetchPhase(int stage) const override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void SetState(State s) { state = s; }
    bool IsWaiting() const { return state == State::Waiting; }
    bool IsWalking() const { return state == State::Walking; }
    void SetThrowAddiction(float value) { throwItemAddiction = value; }
    void UpdateAction(std::unique_ptr<VisitorAction> newAction);
    void StartAction();
    void UpdateActionPaintingsTour(const std::vector<engine::Handle<WaitingQueueController>>& paintings);
    void StartLookingAround();
    void StartTakingPhoto(float latest);
    void StartReaction(bool forceNegativeReaction);
    void HideReaction();
    float GetReactionDuration() const { return reactionDuration; }
    void StartWalking();
    void StartWaitingTimeProgress(float duration);
    engine::Routine AnimateWaitingTimeProgress(float duration);
    void EnableNavMeshAgent(bool enable);
    void SetDestination(engine::Vec3 destination);
    // Whether SetDestination(destination) would be turned down as the walk already under way.
    bool IsHeadingTo(engine::Vec3 destination) const;
    // Length of the path the navigation would take from here to the destination; 0 when there is
    // none. A visitor standing still is asked the same again and again (each time its line takes in
    // a newcomer): the last answer is kept while the visitor, the destination and the navigation
    // data stay the same.
    float GetDistance(engine::Vec3 destination);
    // The same from a point given for where the visitor stands (known already to a caller asking
    // for many destinations).
    float GetDistance(engine::Vec3 from, engine::Vec3 destination);
    // The length left of the path the visitor walks when that path leads to this very destination
    // (its agent has it and is not waiting for it), else GetDistance. Past a line's last slot every
    // visitor of the overflow heads for the one same place; a newcomer measured against each of them
    // by a search of its own cost a search per visitor of the overflow, and at ten thousand visitors
    // the overflows hold hundreds. Limit: the walked path was searched from where the visitor stood
    // then, so it can differ a little from a search made now.
    float GetDistanceAlongOwnPath(engine::Vec3 destination);
    static float GetPathLength(const engine::NavMeshPath& path);
    void ThrowRandomItem();
    void TriggerAnimation(const std::string& name);
    engine::GameObject* GetRandomPhotoCamera() const;

private:
    struct DistanceMemo {
        const void* nav = nullptr; // the navigation system that answered; none: nothing kept
        uint64_t version = 0;
        engine::Vec3 from{0, 0, 0}, to{0, 0, 0};
        float length = 0;
        bool Matches(const void* system, uint64_t dataVersion, engine::Vec3 start, engine::Vec3 end) const;
    };
    DistanceMemo distanceMemo_;

    bool HasArrived() const;
    void ShowMovement(float magnitude);
    void ShowProgress(float progress);
    void WakeBubble();
};

} // namespace curator
