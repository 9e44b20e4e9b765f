#pragma once
// A list of calls made when something happens (a button's click). Calls set in the scene name an
// operation on a target object (sent to every component of it that registered the operation); calls
// added by code are functions. Scene calls run first, then code calls, in the order added. A call
// may add or remove calls: the change applies from the next Invoke.
#include "engine/Fields.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct PersistentCall {
    Handle<GameObject> target;
    std::string method;
    void Describe(FieldVisitor& v) {
        v.Field("target", target);
        v.Field("method", method);
    }
};

class UIEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    void Invoke();
    size_t listenerCount() const { return listeners_.size(); }

    std::vector<PersistentCall> persistentCalls;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

} // namespace engine
