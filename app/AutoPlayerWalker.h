#pragma once
// Walks the player character to a point the way a person would: by holding the joystick and dragging
// towards the next corner of a path planned on the navigation data. The joystick's direction is the
// character's facing (a drag to the right faces +z, down the screen +x), whatever the camera does.
#include "app/AutoPlayerPointer.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class World;
}

namespace app {

class AutoPlayerWalker {
public:
    explicit AutoPlayerWalker(AutoPlayerPointer& pointer) : pointer_(pointer) {}

    // One frame of walking from `from` towards `target`; true (with the finger lifted) once within
    // `radius` on the floor plane.
    bool WalkTo(engine::World& world, engine::Vec3 from, engine::Vec3 target, float radius);
    // Lifts the finger.
    void Stop();
    // Game seconds since the character last came 0.5 m nearer the target of the current walk.
    float SecondsWithoutProgress() const;

    // The drag offset that walks towards a floor direction, at the given share of full speed.
    static engine::Vec2 DragFor(engine::Vec3 direction, float speed);
    // A route through the museum's doorways, for when the navigation data has no complete path (before
    // the first build, or into the warehouse, where no visitor walks): the corners after `from`.
    static std::vector<engine::Vec3> DoorwayRoute(engine::Vec3 from, engine::Vec3 to);

private:
    void Plan(engine::Vec3 from, engine::Vec3 target);
    engine::Vec3 NextCorner(engine::Vec3 from);
    void AvoidEntranceLine(engine::Vec3 from);
    void AvoidRacks(engine::Vec3 from);
    // The floor direction to walk: towards the corner, or round an obstacle in the way.
    engine::Vec3 Steer(engine::Vec3 from, engine::Vec3 towards);
    engine::Vec3 Feel(engine::Vec3 from, engine::Vec3 d, float reach);
    engine::Vec2 JoystickStart(engine::World& world);

    AutoPlayerPointer& pointer_;
    std::vector<engine::Vec3> corners_;
    size_t corner_ = 0;
    engine::Vec3 plannedTarget_{1e9f, 0, 0};
    float plannedAt_ = -1e9f;
    float bestDistance_ = 1e9f;
    float progressAt_ = 0;
    engine::Vec3 stillAt_{1e9f, 0, 0};
    float stillSince_ = 0;
    float jiggleUntil_ = 0;
    int jiggle_ = 0;
    int detourSide_ = 0; // the side an obstacle is being passed on, 0 while the way is free
    // The last feeling-out of the way: where, towards what and when, and the direction it gave.
    engine::Vec3 feltAt_{1e9f, 0, 0};
    engine::Vec3 feltTowards_{0, 0, 0};
    engine::Vec3 feltWay_{0, 0, 0};
    float feltTime_ = -1e9f;
};

} // namespace app
