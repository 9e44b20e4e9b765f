/*
 * Moves one visitor through an ordered list of queues, joining or leaving whichever queue is
 * current. Progress is not stored here: it is worked out afresh from what the queues report about
 * the visitor, so the list can grow in the middle of a tour. The exit is handled apart from the
 * other stops, because leaving it also takes the visitor out of the world.
 */
#include "museum/VisitorAction.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "museum/VisitorController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"

#include <algorithm>

namespace curator {

VisitorAction::VisitorAction(VisitorController* visitor, const QueueList& paintingQueues)
    : visitorController(visitor) {
    VisitorManager* population = VisitorManager::Instance;
    if (population) tourWaitingQueueControllers.push_back(population->entranceQueueController);
    tourWaitingQueueControllers.insert(tourWaitingQueueControllers.end(), paintingQueues.begin(),
                                       paintingQueues.end());
    if (population) tourWaitingQueueControllers.emplace_back(population->GetRandomExitQueueController());
}

bool VisitorAction::IsDone(const WaitingQueueController* queue) const {
    // A queue gone from the scene cannot serve anyone: the tour skips it.
    return !queue || queue->HasCompletedQueue(visitorController.get());
}

WaitingQueueController* VisitorAction::GetCurrentQueue() const {
    for (const auto& stop : tourWaitingQueueControllers)
        if (!IsDone(stop.get())) return stop.get();
    return nullptr;
}

void VisitorAction::MakeAction(ActionType type) {
    VisitorController* visitor = visitorController.get();
    WaitingQueueController* queue = GetCurrentQueue();
    if (!visitor || !queue) return;
    if (type == ActionType::Start) {
        queue->Enqueue(visitor);
    } else if (!queue->IsExit()) {
        queue->Dequeue(visitor);
    } else {
        Leave(queue);
    }
}

void VisitorAction::Leave(WaitingQueueController* exit) {
    VisitorController* visitor = visitorController.get();
    exit->RemoveFromLine(visitor);
    exit->UpdateWaitingVisitorDestinations();
    if (VisitorManager::Instance) VisitorManager::Instance->RemoveVisitor(visitor);
    // Destroy comes last: the visitor owns this action, so neither may be used after it.
    visitor->world().Destroy(&visitor->gameObject());
}

bool VisitorAction::IsPaintingTourCompleted() const {
    // Entrance, exit and vanished queues count as completed here, so a tour without paintings is
    // completed from the start.
    return std::all_of(tourWaitingQueueControllers.begin(), tourWaitingQueueControllers.end(),
                       [this](const auto& q) { return !q || !q->IsPainting() || IsDone(q.get()); });
}

bool VisitorAction::Holds(const WaitingQueueController* queue) const {
    return std::any_of(tourWaitingQueueControllers.begin(), tourWaitingQueueControllers.end(),
                       [queue](const auto& q) { return q.get() == queue; });
}

void VisitorAction::UpdatePaintingsTour(const QueueList& paintingQueues) {
    if (tourWaitingQueueControllers.empty() || IsPaintingTourCompleted()) return;
    for (const auto& queue : paintingQueues) {
        if (!queue || Holds(queue.get())) continue;
        // Inserting before the last stop keeps the exit at the end: E, A, X offered A, B, C
        // becomes E, A, B, C, X. The end is asked for again each time because an insertion
        // invalidates iterators.
        tourWaitingQueueControllers.insert(tourWaitingQueueControllers.end() - 1, queue);
    }
}

} // namespace curator
