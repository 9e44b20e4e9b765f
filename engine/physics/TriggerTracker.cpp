/*
 * Turns the touching pairs reported in each physics step into enter and exit callbacks. A step
 * runs BeginStep, then Touching for each pair, then EndStep, which queues the differences from the
 * step before; Dispatch later delivers them. Forget and DispatchFor handle colliders that go away
 * between steps.
 */
#include "engine/physics/TriggerTracker.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

// Indexes 7 and 3 are swapped, giving the key (3 << 32) | 7 whichever way round the pair is
// reported.
void TriggerTracker::Touching(Collider* a, uint32_t ka, Collider* b, uint32_t kb) {
    if (a == b) return;
    if (kb < ka) {
        std::swap(a, b);
        std::swap(ka, kb);
    }
    now_.push_back({(static_cast<uint64_t>(ka) << 32) | kb, {a, b}});
}

// set_difference needs sorted input, and a pair reported twice in a step must count once. After
// the swap current_ is sorted for the next comparison.
void TriggerTracker::EndStep() {
    std::sort(now_.begin(), now_.end());
    now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
    std::set_difference(now_.begin(), now_.end(), current_.begin(), current_.end(),
                        std::back_inserter(enters_));
    std::set_difference(current_.begin(), current_.end(), now_.begin(), now_.end(),
                        std::back_inserter(leaves_));
    current_.swap(now_);
}

void TriggerTracker::Forget(Collider* c) {
    auto involves = [c](const Touch& t) { return t.Involves(c); };
    for (const Touch& t : current_)
        if (involves(t)) leaves_.push_back(t);
    std::erase_if(current_, involves);
    // An enter not yet handed out is cancelled rather than followed by a leave.
    for (auto it = enters_.begin(); it != enters_.end();) {
        if (!involves(*it)) {
            ++it;
            continue;
        }
        // The loop above may have queued a leave for this same pair; it goes too, since no enter
        // was delivered.
        auto leave = std::find(leaves_.begin(), leaves_.end(), *it);
        if (leave != leaves_.end()) leaves_.erase(leave);
        it = enters_.erase(it);
    }
}

void TriggerTracker::Send(const Pair& p, bool enter) {
    auto deliver = [enter](Collider* self, Collider* other) {
        GameObject& o = self->gameObject();
        // An inactive object gets no enter but still gets its exit, so that it can undo what the
        // enter began.
        if (o.destroyed() || (enter && !o.activeInHierarchy())) return;
        // Callbacks may add components; walk a copy.
        std::vector<Component*> targets;
        targets.reserve(o.components().size());
        for (auto& c : o.components())
            targets.push_back(c.get());
        for (Component* c : targets) {
            if (c->destroyed()) continue;
            if (enter)
                c->OnTriggerEnter(*other);
            else
                c->OnTriggerExit(*other);
        }
    };
    deliver(p.first, p.second);
    deliver(p.second, p.first);
}

void TriggerTracker::Dispatch() {
    std::vector<Touch> leaves, enters;
    leaves.swap(leaves_);
    enters.swap(enters_);
    for (const Touch& t : leaves)
        Send(t.pair, false);
    for (const Touch& t : enters)
        Send(t.pair, true);
}

void TriggerTracker::DispatchFor(Collider* c) {
    Forget(c);
    std::vector<Pair> mine;
    // The leaves are taken off the list before any callback runs, as callbacks may queue more.
    std::erase_if(leaves_, [&](const Touch& t) {
        if (!t.Involves(c)) return false;
        mine.push_back(t.pair);
        return true;
    });
    for (const Pair& p : mine)
        Send(p, false);
}

} // namespace engine
