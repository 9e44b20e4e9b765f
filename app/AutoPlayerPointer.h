#pragma once
// The built-in player's finger: it touches the screen only through the input queue, the way the
// window's mouse or touch events do. One finger; a walk holds it down on the joystick, a tap lifts
// the walking finger first and then presses and releases on the next frames.
#include "engine/Input.h"
#include "engine/Math.h"

#include <cstdint>
#include <deque>

namespace app {

class AutoPlayerPointer {
public:
    // Called once a frame before the world's frame: queues the events due this frame.
    void BeginFrame();

    // Holds the finger down at `start` (when not already down) and drags it to start + offset.
    void Hold(engine::Vec2 start, engine::Vec2 offset);
    // Lifts a held finger; nothing when it is up.
    void Release();
    // Lifts a held finger, then presses and releases at p on the following frames.
    void Tap(engine::Vec2 p);
    // Presses at p, or drags a held finger to p.
    void PressOrDrag(engine::Vec2 p);

    bool isDown() const { return down_; }
    // Frames since the held finger's press reached the game (0 while it is still queued).
    int64_t framesSinceDown() const { return downDelivered_ ? framesSinceDown_ : 0; }
    bool isBusy() const { return !pending_.empty(); }
    engine::Vec2 start() const { return start_; }
    engine::Vec2 position() const { return position_; }

private:
    void Queue(engine::PointerEvent::Type type, engine::Vec2 p);

    bool down_ = false;
    bool downDelivered_ = false;
    int64_t framesSinceDown_ = 0;
    engine::Vec2 start_{0, 0};
    engine::Vec2 position_{0, 0};
    std::deque<engine::PointerEvent> pending_; // one event per frame, in order
};

} // namespace app
