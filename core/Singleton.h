#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace curator {

// The game's managers keep their one live instance in a static slot. A second instance removes its
// whole scene object, so a duplicated manager in a scene never runs. The slot is cleared when the
// registered instance goes away, which lets each test build a fresh world.
class Singleton {
public:
    // True when `self` now owns the slot; false when it is a duplicate and has asked to be destroyed.
    template <class T> static bool Claim(T*& slot, T* self) {
        if (slot && slot != self) {
            self->world().Destroy(&self->gameObject());
            return false;
        }
        slot = self;
        return true;
    }
    template <class T> static void Release(T*& slot, T* self) {
        if (slot == self) slot = nullptr;
    }
};

} // namespace curator
