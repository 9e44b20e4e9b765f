/*
 * Loops without end, waiting a random time and then triggering an idle action.
 */
#include "museum/StaffIdleRoutine.h"

#include "engine/Animator.h"
#include "engine/Random.h"

namespace curator {

engine::Routine StaffIdleRoutine::Run(engine::Handle<engine::Animator> animator) {
    for (;;) {
        co_await engine::WaitForSeconds{static_cast<float>(engine::Random::Range(1, 10))};
        // Looked up again after each wait, because the animator may be gone by then.
        if (engine::Animator* a = animator.get()) {
            a->SetInteger("ActionIndex", engine::Random::Range(0, 2));
            a->SetTrigger("Action");
        }
    }
}

} // namespace curator
