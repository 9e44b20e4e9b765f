#pragma once
// What the platform's input devices said this frame. The window (or the built-in player, or a test)
// queues pointer events here; the interface event system takes them at the start of the frame. Keys
// are SDL key codes.
#include "engine/Math.h"

#include <vector>

namespace engine {

struct PointerEvent {
    enum class Type { Down, Drag, Up };
    Type type = Type::Down;
    Vec2 position{0, 0}; // screen pixels, origin bottom-left, y up
    int pointerId = 0;
};

class Input {
public:
    static void QueuePointer(const PointerEvent& e) { pointer_.push_back(e); }
    static std::vector<PointerEvent> TakePointerEvents() {
        std::vector<PointerEvent> out;
        out.swap(pointer_);
        return out;
    }
    // Held now / went down since the last frame began.
    static bool GetKey(int key);
    static bool GetKeyDown(int key);
    static void SetKey(int key, bool down);
    // Called by the frame loop before it polls devices: forgets which keys went down last frame.
    static void BeginFrame();
    static void Reset();

private:
    static inline std::vector<PointerEvent> pointer_;
    static inline std::vector<int> held_;
    static inline std::vector<int> pressed_;
};

} // namespace engine
