#pragma once
#include "engine/Math.h"

namespace curator {

// Whatever square the player character stands on (a spot, a queue, the garbage bin). The game state
// holds at most one; the last one entered wins.
class ITouchListener {
public:
    virtual ~ITouchListener() = default;
    virtual void OnTouchDown() = 0;
    // playerPosition: the player character's world position when the finger was lifted.
    virtual void OnTouchUp(engine::Vec3 playerPosition) = 0;
};

} // namespace curator
