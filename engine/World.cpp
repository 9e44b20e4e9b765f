#include "engine/World.h"

#include <algorithm>
#include <cassert>

namespace engine {

World::World() {
    assert(current_ == nullptr && "one world at a time");
    current_ = this;
    Time::Reset();
}

World::~World() {
    DestroyAllNow();
    systems_.clear();
    if (current_ == this) current_ = nullptr;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    StructureChanged();
    GameObject* o = owned.get();
    o->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    o->parent_ = parent;
    o->transform_.parent_ = parent ? &parent->transform_ : nullptr;
    if (parent) {
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(o);
    }
    return o;
}

void World::Reparent(GameObject& o, GameObject* newParent) {
    StructureChanged();
    auto& oldList = o.parent_ ? o.parent_->children_ : roots_;
    oldList.erase(std::find(oldList.begin(), oldList.end(), &o));
    o.parent_ = newParent;
    o.transform_.parent_ = newParent ? &newParent->transform_ : nullptr;
    (newParent ? newParent->children_ : roots_).push_back(&o);
}

GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->destroyed() || r->name() != head) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> s) {
    int order = s->Order();
    auto it = std::find_if(systems_.begin(), systems_.end(),
                           [&](const SystemEntry& e) { return e.system->Order() > order; });
    systems_.insert(it, SystemEntry{type, std::move(s)});
}

void World::OnComponentAttached(Component& c) {
    StructureChanged();
    c.order_ = nextOrder_++;
    fixedUpdaters_.items.push_back(&c);
    updaters_.items.push_back(&c);
    lateUpdaters_.items.push_back(&c);
    if (!c.owner_->activeInHierarchy()) return;
    if (batchDepth_ > 0) {
        pendingAwake_.push_back(&c);
        return;
    }
    Awaken(c);
}

void World::Awaken(Component& c) {
    if (c.destroyed_ || !c.owner_->activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.destroyed_ || !c.owner_->activeInHierarchy()) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_) pendingStart_.push_back(&c);
    if (c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy()) {
        Restore(fixedUpdaters_, c);
        Restore(updaters_, c);
        Restore(lateUpdaters_, c);
    }
}

void World::Restore(PhaseList& list, Component& c) {
    if (c.*list.listed || c.*list.lacks) return;
    c.*list.listed = true;
    if (list.running) {
        list.returning.push_back(&c); // its place may be behind the phase's position: next frame
        return;
    }
    auto at = std::upper_bound(list.items.begin(), list.items.end(), c.order_,
                               [](uint64_t order, const Component* k) { return order < k->order_; });
    list.items.insert(at, &c);
}

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    std::vector<Component*> awake;
    awake.swap(pendingAwake_);
    for (Component* c : awake)
        Awaken(*c);
}

void World::OnActivation(GameObject& o, bool active) {
    StructureChanged();
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        if (active) {
            if (batchDepth_ > 0)
                pendingAwake_.push_back(&c);
            else
                Awaken(c);
        } else {
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
            DropRoutinesAndTimers(c);
        }
    }
    for (auto& s : systems_)
        s.system->OnActivationChanged(o);
}

void World::RefreshEnabled(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;
    if (c.enabled_) {
        Awaken(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    for (auto& s : systems_)
        s.system->OnActivationChanged(*c.owner_);
}

void World::NotifyLayerChanged(GameObject& o) {
    for (auto& s : systems_)
        s.system->OnLayerChanged(o);
}

void World::MarkDestroyed(GameObject& o) {
    if (o.destroyed_) return;
    StructureChanged();
    o.destroyed_ = true;
    o.InvalidateHandles();
    for (auto& c : o.components_) {
        c->destroyed_ = true;
        c->InvalidateHandles();
    }
    for (GameObject* child : o.children_)
        MarkDestroyed(*child);
}

void World::Destroy(GameObject* o) {
    if (!o || o->destroyed_) return;
    MarkDestroyed(*o);
    destroyQueue_.push_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    StructureChanged();
    c->destroyed_ = true;
    c->InvalidateHandles();
    componentDestroyQueue_.push_back(c);
}

void World::DropRoutinesAndTimers(Component& c) {
    // Thousands of objects go at once when a scene closes: a pass over every timer and routine for
    // each of their components took time in the square of their number.
    if (!c.scheduled_) return;
    for (auto& t : timers_)
        if (t.owner == &c) t.cancelled = true;
    for (auto& r : routines_)
        if (r.owner == &c) r.state->stopped = true;
}

void World::Retire(Component& c) {
    if (c.retired_) return;
    c.retired_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    DropRoutinesAndTimers(c);
    for (auto& s : systems_)
        s.system->OnComponentRemoved(c);
}

void World::FreeObject(GameObject* o) {
    if (o->freed_) return; // destroyed on its own and again with its parent
    o->freed_ = true;
    freed_.push_back(o);
    // The children go with their parent's list, so they need not leave it one by one: that took time
    // in the square of their number for a parent of thousands.
    for (GameObject* child : std::vector<GameObject*>(o->children_))
        FreeObject(child);
    for (auto& c : o->components_)
        Retire(*c);
}

// Each list that lost objects is swept once, whatever the number that left it: taking them out one
// at a time cost a search of the list each, and a scene of millions of roots took minutes to close.
void World::DetachFreed(const std::vector<GameObject*>& queue) {
    bool sweepRoots = false;
    std::vector<GameObject*> parents;
    for (GameObject* o : queue) {
        GameObject* parent = o->parent_;
        if (!parent) {
            sweepRoots = true;
        } else if (!parent->freed_ && !parent->sweepPending_) {
            parent->sweepPending_ = true;
            parents.push_back(parent);
        }
    }
    auto gone = [](GameObject* o) { return o->freed_; };
    if (sweepRoots) std::erase_if(roots_, gone);
    for (GameObject* parent : parents) {
        std::erase_if(parent->children_, gone);
        parent->sweepPending_ = false;
    }
}

void World::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    StructureChanged(); // what was found before the memory goes must not be read after
    std::vector<Component*> lone;
    lone.swap(componentDestroyQueue_);
    for (Component* c : lone)
        Retire(*c);
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    for (GameObject* o : queue)
        FreeObject(o);
    DetachFreed(queue);

    // Purge every list of what goes, then free the memory; routines first since their frames may hold
    // handles to these objects.
    auto dead = [](Component* c) { return c->destroyed_; };
    for (PhaseList* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
        std::erase_if(list->items, dead);
        std::erase_if(list->returning, dead);
    }
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingAwake_, dead);
    // A freed component's timers were cancelled as it went; the others' owners are not read.
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
    for (auto& r : routines_)
        if (r.owner->destroyed_) r.state->stopped = true;
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (!r.state->stopped && !r.state->done) return false;
        r.h.destroy();
        return true;
    });
    // Each owner is swept once: sweeping frees every destroyed component it holds, so a second
    // component of the same owner in `lone` must not be read after the first one's sweep.
    std::vector<GameObject*> owners;
    for (Component* c : lone)
        if (!c->owner_->destroyed_) owners.push_back(c->owner_);
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (GameObject* o : owners)
        std::erase_if(o->components_, [](auto& k) { return k->destroyed_; });
    // Only what went is touched: a scene of many thousand objects pays nothing for it each frame.
    for (GameObject* o : freed_) {
        size_t slot = o->slot_;
        if (slot + 1 != objects_.size()) {
            objects_[slot].swap(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
    }
    freed_.clear();
}

void World::DestroyAllNow() {
    tearingDown_ = true;
    for (GameObject* r : std::vector<GameObject*>(roots_))
        Destroy(r);
    FlushDestroyed();
    for (auto& r : routines_)
        r.h.destroy();
    routines_.clear();
    timers_.clear();
    tearingDown_ = false;
}

void World::AddTimer(Component& owner, std::string_view op, float delay, float rate) {
    if (owner.destroyed_ || !owner.owner_->activeInHierarchy()) return;
    owner.scheduled_ = true;
    timers_.push_back(
        Timer{&owner, Handle<Component>(&owner), std::string(op), Time::timeAsDouble() + delay, rate});
}

void World::CancelTimers(Component& owner, std::string_view op, bool all) {
    if (!owner.scheduled_) return;
    for (auto& t : timers_)
        if (t.owner == &owner && (all || t.op == op)) t.cancelled = true;
}

bool World::HasTimer(const Component& owner, std::string_view op) const {
    if (!owner.scheduled_) return false;
    for (auto& t : timers_)
        if (t.owner == &owner && !t.cancelled && (op.empty() || t.op == op)) return true;
    return false;
}

void World::RunTimers() {
    double now = Time::timeAsDouble();
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        // The owner is looked at only when the timer is due: with a timer for each of thousands of
        // visitors, a look at each owner every frame was a wait for memory each.
        if (timers_[i].cancelled || timers_[i].due > now) continue;
        if (!timers_[i].ownerHandle) {
            timers_[i].cancelled = true;
            continue;
        }
        int guard = 0;
        while (!timers_[i].cancelled && timers_[i].due <= now && guard++ < 64) {
            // Copy out what the call needs: it may add timers and so move the vector.
            Component* owner = timers_[i].owner;
            std::string op = timers_[i].op;
            if (timers_[i].rate < 0)
                timers_[i].cancelled = true;
            else
                timers_[i].due += std::max(timers_[i].rate, 1e-4f);
            owner->CallOperation(op);
            if (!Handle<Component>(timers_[i].ownerHandle)) break;
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid() || owner.destroyed_ || !owner.owner_->activeInHierarchy()) return {};
    Routine::Handle h = routine.release();
    auto state = h.promise().state;
    owner.scheduled_ = true;
    routines_.push_back(RoutineEntry{&owner, Handle<Component>(&owner), h, state, Time::frameCount()});
    Resume(routines_.back());
    return RoutineHandle(state);
}

void World::StopRoutines(Component& owner) {
    if (!owner.scheduled_) return;
    for (auto& r : routines_)
        if (r.owner == &owner) r.state->stopped = true;
}

void World::Resume(RoutineEntry& entry) {
    // The entry may move while the routine runs (it can start others); work on copies.
    Routine::Handle h = entry.h;
    auto state = entry.state;
    Component* previous = currentOwner_;
    currentOwner_ = entry.owner;
    h.promise().wait = WaitKind::None;
    h.resume();
    currentOwner_ = previous;
    if (h.done()) state->done = true;
}

void World::RunRoutines(bool endOfFrame) {
    int64_t frame = Time::frameCount();
    double now = Time::timeAsDouble();
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.state->done || e.state->stopped || !e.ownerHandle) continue;
        auto& p = e.h.promise();
        bool ready = false;
        if (endOfFrame) {
            ready = p.wait == WaitKind::EndOfFrame;
        } else if (e.lastRunFrame < frame) {
            switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = now >= p.resumeAt;
                break;
            case WaitKind::Until:
                ready = !p.condition || p.condition();
                break;
            case WaitKind::EndOfFrame:
                ready = false;
                break;
            }
        }
        if (!ready) continue;
        routines_[i].lastRunFrame = frame;
        Resume(routines_[i]);
    }
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (!r.state->stopped && !r.state->done && r.ownerHandle) return false;
        r.state->stopped = r.state->stopped || !r.state->done;
        r.h.destroy();
        return true;
    });
}

void World::RunPhase(PhaseList& list) {
    bool compact = false;
    list.running = true;
    // Components attached during the phase wait for the next one (they have not started yet).
    for (size_t i = 0, n = list.items.size(); i < n; ++i) {
        // Components and their objects lie all over the heap: with thousands in a list each one is a
        // wait for memory unless asked for a few steps ahead (the owner and what the component names
        // only once the component came).
        if (i + 12 < n) {
            __builtin_prefetch(list.items[i + 12]);
            __builtin_prefetch(reinterpret_cast<const char*>(list.items[i + 12]) + 64);
        }
        if (i + 8 < n) {
            const Component* ahead = list.items[i + 8];
            ahead->owner_->PrefetchActive();
            if (!ahead->noPrefetch_) ahead->PrefetchPhase(0);
        }
        if (i + 4 < n && !list.items[i + 4]->noPrefetch_) list.items[i + 4]->PrefetchPhase(1);
        Component* c = list.items[i];
        if (c->destroyed_) continue;
        if (!c->isActiveAndEnabled()) {
            compact = true;
            continue;
        }
        if (!c->started_) continue;
        (c->*list.phase)();
        compact = compact || c->*list.lacks;
    }
    list.running = false;
    if (compact) {
        // Asked again now: what was switched off and on again during the phase stays.
        std::erase_if(list.items, [&list](Component* c) {
            bool leaves = c->*list.lacks || (!c->destroyed_ && !c->isActiveAndEnabled());
            if (leaves) c->*list.listed = false;
            return leaves;
        });
    }
    std::vector<Component*> returning;
    returning.swap(list.returning);
    for (Component* c : returning) {
        c->*list.listed = false;
        if (!c->destroyed_ && c->isActiveAndEnabled()) Restore(list, *c);
    }
}

void World::FixedSteps(float scaledDt) {
    const float step = Time::fixedDeltaTime_;
    // Like most engines, a long frame is cut to a third of a second of physics so that one stall
    // cannot snowball into ever longer frames.
    fixedAccumulator_ += std::min(scaledDt, 0.3333f);
    while (fixedAccumulator_ >= step - 1e-7) {
        fixedAccumulator_ -= step;
        Time::inFixedStep_ = true;
        RunPhase(fixedUpdaters_);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i].system->FixedStep(step);
        Time::inFixedStep_ = false;
    }
}

void World::StartPending() {
    std::vector<Component*> pending;
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

void World::Frame(float dt, const std::function<void()>& render) {
    Time::unscaledDeltaTime_ = dt;
    Time::deltaTime_ = dt * Time::timeScale_;
    Time::time_ += Time::deltaTime_;
    Time::unscaledTime_ += dt;
    ++Time::frameCount_;

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->Input();
    FixedSteps(Time::deltaTime_);
    StartPending();
    RunPhase(updaters_);
    RunTimers();
    RunRoutines(false);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->FrameStep(Time::deltaTime_);
    RunPhase(lateUpdaters_);
    if (render) render();
    RunRoutines(true);
    FlushDestroyed();
}

} // namespace engine
