/*
 * Keeps the keys now held and those that went down this frame in two small lists, updated by
 * SetKey().
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

static bool Contains(const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); }

bool Input::GetKey(int key) { return Contains(held_, key); }
bool Input::GetKeyDown(int key) { return Contains(pressed_, key); }

void Input::SetKey(int key, bool down) {
    if (down) {
        // Repeated down reports for a held key do not count as new presses.
        if (!Contains(held_, key)) {
            held_.push_back(key);
            pressed_.push_back(key);
        }
    } else {
        // pressed_ is left alone, so a tap that starts and ends within one frame still shows in
        // GetKeyDown().
        std::erase(held_, key);
    }
}

void Input::BeginFrame() { pressed_.clear(); }

void Input::Reset() {
    pointer_.clear();
    held_.clear();
    pressed_.clear();
}

} // namespace engine
