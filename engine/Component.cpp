/*
 * Forwards a component's timers, routines and enabled changes to the world, which does the
 * scheduling, and keeps a table of named operations on the component itself. Timers refer to an
 * operation by its name, the same key that RegisterOperation stores and CallOperation looks up.
 * The world is reached through owner_, which is null until GameObject::Attach sets it, so a
 * constructor may register operations but must not start timers or routines.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // A destroyed component still records the flag, but the world is not told.
    if (!destroyed_) owner_->world().RefreshEnabled(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::RegisterOperation(std::string name, std::function<void()> op) {
    // The table is allocated at the first registration, so components without operations carry
    // just a null pointer.
    if (!operations_) operations_ = std::make_unique<decltype(operations_)::element_type>();
    (*operations_)[std::move(name)] = std::move(op);
}

bool Component::HasOperation(std::string_view operation) const {
    return operations_ && operations_->count(std::string(operation));
}

bool Component::CallOperation(std::string_view operation) {
    if (!operations_) return false;
    auto it = operations_->find(std::string(operation));
    if (it == operations_->end()) return false;
    auto op = it->second; // the call may register or remove operations
    op();
    return true;
}

void Component::Invoke(std::string_view operation, float delay) { world().AddTimer(*this, operation, delay, -1); }

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
    world().AddTimer(*this, operation, delay, rate);
}

void Component::CancelInvoke(std::string_view operation) { world().CancelTimers(*this, operation, false); }
void Component::CancelInvoke() { world().CancelTimers(*this, {}, true); }
bool Component::IsInvoking(std::string_view operation) const { return world().HasTimer(*this, operation); }

RoutineHandle Component::StartCoroutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(const RoutineHandle& routine) {
    // Sets a mark on the shared state and destroys nothing here.
    if (routine.state()) routine.state()->stopped = true;
}
void Component::StopAllCoroutines() { world().StopRoutines(*this); }

} // namespace engine
