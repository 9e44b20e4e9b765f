#pragma once
#include "engine/Handle.h"

#include <vector>

namespace curator {

class VisitorController;
class WaitingQueueController;

// A visitor's tour: the entrance queue, the painting queues, one exit queue. A stop is done once its
// queue has released the visitor; the current stop is the first one not done.
class VisitorAction {
public:
    enum class ActionType : int { Start = 0, Done = 1 };
    using QueueList = std::vector<engine::Handle<WaitingQueueController>>;

    engine::Handle<VisitorController> visitorController;
    QueueList tourWaitingQueueControllers;

    VisitorAction(VisitorController* visitor, const QueueList& paintingQueues);

    void MakeAction(ActionType type);
    bool IsPaintingTourCompleted() const;
    void UpdatePaintingsTour(const QueueList& paintingQueues);
    // The current stop, or none when every stop is done.
    WaitingQueueController* GetCurrentQueue() const;

private:
    bool IsDone(const WaitingQueueController* queue) const;
    bool Holds(const WaitingQueueController* queue) const;
    void Leave(WaitingQueueController* exit);
};

} // namespace curator
