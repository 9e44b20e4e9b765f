/*
 * Parks a coroutine by recording in its promise what must happen before it resumes.
 */
#include "engine/Routine.h"

#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::Seconds;
    h.promise().resumeAt = Time::timeAsDouble() + seconds;
}

bool Routine::await_suspend(Handle parent) {
    World* world = World::Current();
    Component* owner = world ? world->currentRoutineOwner() : nullptr;
    if (!owner) return false; // not inside a running routine: carry on at once
    RoutineHandle child = world->StartRoutine(*owner, std::move(*this));
    // With no running child there is nothing to wait for; returning false resumes the parent at
    // once.
    if (!child.running()) return false;
    auto state = child.state();
    parent.promise().wait = WaitKind::Until;
    // The captured pointer keeps both flags readable for as long as the condition exists.
    parent.promise().condition = [state] { return state->done || state->stopped; };
    return true;
}

} // namespace engine
