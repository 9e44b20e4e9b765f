#pragma once
// The built-in player's hand in the workshop: it moves the current tool over the painting by
// dragging a finger on the work table, as a person does. The tool follows the finger's motion on the
// table at two thirds of its length, so the hand steers by feedback: each frame it looks where the
// tool's working point is, where it should go next (the nearest speck of dust for the suction tool, a
// back-and-forth sweep over the canvas for the sander and the spray), and drags the finger by one
// and a half times the difference. When the finger would leave the table it is lifted and set down
// again nearer the middle, like a mouse on a small mat.
#include "app/AutoPlayerPointer.h"
#include "engine/Math.h"

#include <cstdint>
#include <map>

namespace engine {
class Camera;
class GameObject;
class World;
} // namespace engine

namespace curator {
class ToolController;
}

namespace app {

class AutoPlayerWorkshop {
public:
    explicit AutoPlayerWorkshop(AutoPlayerPointer& pointer) : pointer_(pointer) {}

    // One frame of work on the current tool; nothing (finger up) between steps.
    void Work(engine::World& world);
    void Stop();

    // Pixels a finger moves in one frame at most: quick, but slow enough for the dust triggers.
    static constexpr float MAX_STEP_PIXELS = 14;

private:
    // Where the tool works: the suction tool's trigger, the sander's pad, the spot the spray points at.
    static engine::Vec3 WorkingPoint(const curator::ToolController& tool, engine::Vec3 canvasCentre,
                                     engine::Vec3 tableUp);
    // The next point of the sweep over the canvas box, advanced once the working point comes near it.
    engine::Vec3 SweepPoint(engine::Vec3 working, engine::Vec3 lo, engine::Vec3 hi, engine::Vec3 tableUp,
                            float spacing);
    bool TableHit(engine::Camera& camera, engine::Vec2 screen, engine::Vec3& point, engine::Vec3& up) const;
    bool PressOnTable(engine::World& world, engine::Camera& camera, engine::Vec3 aim);

    AutoPlayerPointer& pointer_;
    const curator::ToolController* tool_ = nullptr; // the tool the sweep belongs to
    int sweepIndex_ = 0;
    int sweepPass_ = 0;
    const engine::GameObject* painting_ = nullptr;
    engine::Vec2 finger_{0, 0};
    engine::Vec3 fingerPoint_{0, 0, 0}; // the table under the finger, and its slope there
    engine::Vec3 fingerUp_{0, 1, 0};
    engine::Vec3 tableUp_{0, 1, 0};
    bool upKnown_ = false;
    const void* dustTarget_ = nullptr; // the speck aimed at, and since when
    float dustSince_ = 0;
    float retreatUntil_ = -1; // crossing the canvas, away from specks that stay in the nozzle's reach
    engine::Vec3 retreatTo_{0, 0, 0};
    std::map<uint32_t, float> skipUntil_; // specks left alone for a moment, by handle slot
};

} // namespace app
