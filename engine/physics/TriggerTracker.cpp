#include "engine/physics/TriggerTracker.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

TriggerTracker::Pair TriggerTracker::Ordered(Collider* a, Collider* b) {
    const uint64_t ka = a->attachOrder(), kb = b->attachOrder();
    return ka < kb ? Pair{a, b, ka, kb} : Pair{b, a, kb, ka};
}

void TriggerTracker::Touching(Collider* a, Collider* b) {
    if (a != b) now_.push_back(Ordered(a, b));
}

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
    auto involves = [c](const Pair& p) { return p.first == c || p.second == c; };
    for (const Pair& p : current_)
        if (involves(p)) leaves_.push_back(p);
    std::erase_if(current_, involves);
    // An enter not yet handed out is cancelled rather than followed by a leave.
    for (auto it = enters_.begin(); it != enters_.end();) {
        if (!involves(*it)) {
            ++it;
            continue;
        }
        auto leave = std::find(leaves_.begin(), leaves_.end(), *it);
        if (leave != leaves_.end()) leaves_.erase(leave);
        it = enters_.erase(it);
    }
}

void TriggerTracker::Send(const Pair& p, bool enter) {
    auto deliver = [enter](Collider* self, Collider* other) {
        GameObject& o = self->gameObject();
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
    std::vector<Pair> leaves, enters;
    leaves.swap(leaves_);
    enters.swap(enters_);
    for (const Pair& p : leaves)
        Send(p, false);
    for (const Pair& p : enters)
        Send(p, true);
}

void TriggerTracker::DispatchFor(Collider* c) {
    Forget(c);
    std::vector<Pair> mine;
    std::erase_if(leaves_, [&](const Pair& p) {
        if (p.first != c && p.second != c) return false;
        mine.push_back(p);
        return true;
    });
    for (const Pair& p : mine)
        Send(p, false);
}

} // namespace engine
