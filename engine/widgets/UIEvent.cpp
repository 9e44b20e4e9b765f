/*
 * Stores listeners under rising ids and invokes copies of both lists, so a call that edits them
 * cannot invalidate the running loop.
 */
#include "engine/widgets/UIEvent.h"

#include "engine/GameObject.h"

namespace engine {

int UIEvent::AddListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

// An unknown id removes nothing; ids are not reused after removal.
void UIEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void UIEvent::RemoveAllListeners() {
    listeners_.clear();
}

void UIEvent::Invoke() {
    std::vector<PersistentCall> calls = persistentCalls;
    std::vector<Entry> listeners = listeners_;
    for (auto& c : calls)
        if (GameObject* target = c.target.get()) target->SendMessage(c.method);
    for (auto& l : listeners)
        if (l.fn) l.fn();
}

} // namespace engine
