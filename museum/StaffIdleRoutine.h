#pragma once
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}

namespace curator {

// The idle loop of a staff figure: every 1 to 9 whole seconds, one of two idle actions.
class StaffIdleRoutine {
public:
    static engine::Routine Run(engine::Handle<engine::Animator> animator);
};

} // namespace curator
