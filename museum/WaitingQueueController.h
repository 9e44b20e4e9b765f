#pragma once
#include "core/ITouchListener.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "museum/ActivableController.h"
#include "museum/WaitingQueueType.h"

#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace engine {
class Image;
}

namespace curator {

class VisitorController;
class PaintingController;

// A line of visitors in front of the entrance desk, a painting or an exit. Each visitor is sent to a
// slot along the "Queue" child's right axis; the front one is served, pays in cash pickups stacked
// beside the queue and goes on with its tour. The entrance serves only while the player stands on
// its spot with the finger lifted, or always once the receptionist is hired.
class WaitingQueueController : public ActivableController, public ITouchListener {
    ENGINE_COMPONENT(WaitingQueueController)
public:
    static constexpr int CASH_PLACES = 36;

    float spacing = 1;
    engine::TemplateRef cashPrefab;
    engine::Handle<engine::GameObject> cashTransform;
    WaitingQueueType waitingQueueType = WaitingQueueType::Painting;
    int maxWaitingVisitors = 5;
    engine::Handle<engine::Image> spotInnerImage;

    std::vector<int> cashIndexes;
    bool canDequeue = false;
    bool isDequeuing = false;
    bool isAutomatic = false;
    engine::Handle<engine::GameObject> queueTransform;
    std::vector<engine::Handle<VisitorController>> waitingVisitors;

    WaitingQueueController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Activate(bool activate) override;
    void OnTouchDown() override;
    void OnTouchUp(engine::Vec3 playerPosition) override;

    void Enqueue(VisitorController* visitor);
    void Dequeue(VisitorController* visitor);
    void Dequeue();
    void DequeueFirstVisitor();
    bool CanDequeue() const;
    void Release(VisitorController* visitor);
    // Takes a departing visitor out of the line without serving it (a visitor leaving at its exit).
    bool RemoveFromLine(VisitorController* visitor);

    float GetWaitingDuration() const;
    engine::Vec3 GetDestination(int index) const;
    void UpdateWaitingVisitorDestinations();
    bool HasCompletedQueue(const VisitorController* visitor) const;
    void GiveCashReward(engine::Vec3 position);
    void GiveCash(engine::Vec3 position);
    int GetNextCashIndex() const;
    engine::Vec3 GetCashPlace(int index) const;
    int GetWaitingVisitors() const;
    int IndexOf(const VisitorController* visitor) const;

    bool IsEntrance() const { return waitingQueueType == WaitingQueueType::Entrance; }
    bool IsPainting() const { return waitingQueueType == WaitingQueueType::Painting; }
    bool IsExit() const { return waitingQueueType == WaitingQueueType::Exit; }
    PaintingController* GetPaintingController() const;

private:
    // Where the line starts and the way it runs, read once for a walk along the whole line: the
    // world position of the "Queue" child is not kept anywhere, and lines grow long.
    struct Slots {
        engine::Vec3 start;
        engine::Vec3 right;
    };
    Slots LineSlots() const;
    engine::Vec3 SlotAt(const Slots& slots, int index) const;

    // Visitor identities (slot and generation of their handle): never reused by a later visitor.
    static uint64_t IdentityOf(const VisitorController* visitor);
    bool CanServe(const VisitorController* visitor, const PaintingController* painting) const;
    void Serve(VisitorController* visitor);
    bool IsPaintingFull(const PaintingController* painting) const;
    int CashRewardCount() const;
    void SetSpotSprite(bool activated);

    // What each place of the line was last sent to, kept in step with waitingVisitors: a long line
    // shifts only near its front (every place past the last slot shares the overflow slot), so an
    // update sends only the visitors whose slot moved or whose last destination did not take.
    // Limit: a visitor's destination is the business of the line it stands in alone.
    struct Sent {
        const void* visitor = nullptr; // identity of the handle at this place
        engine::Vec3 slot{0, 0, 0};
        bool taken = false; // the visitor is known to be heading there (a repeat would change nothing)
    };
    // Asks for the memory of the visitors a few places behind place i, for a walk down the line.
    void PrefetchAhead(size_t i) const;
    bool IsCurrent(const Sent& sent, const engine::Handle<VisitorController>& visitor,
                   engine::Vec3 slot) const;

    // Enqueue, both Dequeue forms, Release and the destination update nest into one another.
    mutable std::recursive_mutex lineLock_;
    std::unordered_set<uint64_t> completedVisitors_;
    std::vector<Sent> sent_;
};

} // namespace curator
