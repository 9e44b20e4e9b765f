#pragma once
#include <functional>
#include <string>
#include <vector>

namespace curator {

// Carries one string to any number of listeners.
class KeyboardEvent {
public:
    using Listener = std::function<void(const std::string&)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(const std::string& text) const {
        auto copy = listeners_; // a listener may change the list
        for (auto& l : copy)
            l(text);
    }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

} // namespace curator
