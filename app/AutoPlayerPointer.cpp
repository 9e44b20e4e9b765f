/*
 * Turns gestures into pointer events and hands the input queue at most one per frame. The gesture
 * methods change the finger's state at once and append events, while BeginFrame delivers from the
 * front, so down_ can run ahead of downDelivered_.
 */
#include "app/AutoPlayerPointer.h"

namespace app {

using Type = engine::PointerEvent::Type;

void AutoPlayerPointer::Queue(Type type, engine::Vec2 p) {
    engine::PointerEvent e;
    e.type = type;
    e.position = p;
    pending_.push_back(e);
}

void AutoPlayerPointer::BeginFrame() {
    // Drags of one frame collapse into the newest: the game reads the finger's position, not its path.
    while (pending_.size() >= 2 && pending_[0].type == Type::Drag && pending_[1].type == Type::Drag)
        pending_.pop_front();
    // Counted before delivery, so the frame that delivers a press ends at 0.
    ++framesSinceDown_;
    if (pending_.empty()) return;
    const engine::PointerEvent e = pending_.front();
    pending_.pop_front();
    engine::Input::QueuePointer(e);
    if (e.type == Type::Down) {
        downDelivered_ = true;
        framesSinceDown_ = 0;
    } else if (e.type == Type::Up) {
        downDelivered_ = false;
    }
}

void AutoPlayerPointer::Hold(engine::Vec2 start, engine::Vec2 offset) {
    if (!down_) {
        down_ = true;
        start_ = start;
        position_ = start;
        Queue(Type::Down, start);
    }
    engine::Vec2 to = start_ + offset;
    // An unmoved finger queues nothing, which lets the queue run empty during a steady walk.
    if (to == position_) return;
    position_ = to;
    Queue(Type::Drag, to);
}

void AutoPlayerPointer::Release() {
    if (!down_) return;
    down_ = false;
    Queue(Type::Up, position_);
}

void AutoPlayerPointer::Tap(engine::Vec2 p) {
    // With a finger held, the queue gains up, down, up, spread over three frames.
    Release();
    Queue(Type::Down, p);
    Queue(Type::Up, p);
    position_ = p;
}

void AutoPlayerPointer::PressOrDrag(engine::Vec2 p) {
    if (!down_) {
        down_ = true;
        start_ = p;
        position_ = p;
        Queue(Type::Down, p);
        return;
    }
    position_ = p;
    Queue(Type::Drag, p);
}

} // namespace app
