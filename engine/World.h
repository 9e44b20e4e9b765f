#pragma once
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/WorldSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// Owns every game object and runs the frame. One world is current at a time (the game's or a
// test's); handles and singletons are only meaningful while it lives.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame; handles read as empty at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyAllNow(); // tears the scene down outside a frame (world destruction, scene reload)

    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* Find(std::string_view path) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : roots_)
            r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    size_t objectCount() const { return objects_.size(); }
    // Changes whenever what a walk from the roots through the active objects would meet changes, or
    // its order: an object made, destroyed, switched on or off in the hierarchy, moved to another
    // parent or place among its siblings, a component added or destroyed, and the memory of destroyed
    // ones freed. A walk's findings may be kept while it stays the same (the renderer's, every frame).
    // Not changed by moves, by components switched on or off (a walk's user reads that itself) nor
    // by an object switched while its parent is off. Unique over the run, not only within one world,
    // so a new world at an old one's address never reads as unchanged.
    uint64_t structureStamp() const { return structureStamp_; }
    void StructureChanged() { structureStamp_ = ++structureStamps_; }

    // Runs one frame of dt seconds (real seconds; game time is scaled by Time::timeScale):
    //  1. input: systems' Input (pointer events to the interface event system)
    //  2. fixed steps of 0.02 s as many as the frame's time asks: FixedUpdate, then systems'
    //     FixedStep (the physics step, then gathered trigger enters and leaves)
    //  3. Start of components that became active, before their first Update
    //  4. Update
    //  5. timed calls that are due, then routines resumed
    //  6. systems' FrameStep (navigation agents, animators, particles)
    //  7. LateUpdate
    //  8. render (when given), end-of-frame routines, then the destructions of the frame
    void Frame(float dt, const std::function<void()>& render = {});

    template <class T> T& System() {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T> T* FindSystem() const {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // Awake is held back while a scene is being built, so that fields and references are all set first.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Used by Component and GameObject.
    void AddTimer(Component& owner, std::string_view op, float delay, float rate);
    void CancelTimers(Component& owner, std::string_view op, bool all);
    bool HasTimer(const Component& owner, std::string_view op) const;
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner);
    Component* currentRoutineOwner() const { return currentOwner_; }
    void OnComponentAttached(Component& c);
    void OnActivation(GameObject& object, bool active);
    void RefreshEnabled(Component& c);
    void NotifyLayerChanged(GameObject& o);
    void Reparent(GameObject& o, GameObject* newParent);

private:
    struct Timer {
        Component* owner;
        Handle<Component> ownerHandle;
        std::string op;
        double due;
        float rate; // < 0: once
        bool cancelled = false;
    };
    struct RoutineEntry {
        Component* owner;
        Handle<Component> ownerHandle;
        Routine::Handle h;
        std::shared_ptr<RoutineState> state;
        int64_t lastRunFrame;
    };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };

    // The components that may take part in one phase, in attachment order.
    struct PhaseList {
        void (Component::*phase)();
        bool Component::*lacks;  // set by the default phase: the class has none
        bool Component::*listed; // in the list
        std::vector<Component*> items;
        std::vector<Component*> returning; // enabled again while the phase ran
        bool running = false;
    };

    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> s);
    void RunPhase(PhaseList& list);
    void Restore(PhaseList& list, Component& c);
    void FixedSteps(float scaledDt);
    void StartPending();
    void RunTimers();
    void RunRoutines(bool endOfFrame);
    void Resume(RoutineEntry& e);
    void FlushDestroyed();
    void Awaken(Component& c);
    void MarkDestroyed(GameObject& o);
    void DropRoutinesAndTimers(Component& c);
    // OnDisable, OnDestroy and the removal notices, once per component.
    void Retire(Component& c);
    void FreeObject(GameObject* o);
    void DetachFreed(const std::vector<GameObject*>& queue);

    static inline World* current_ = nullptr;
    static inline uint64_t structureStamps_ = 0;
    uint64_t structureStamp_ = ++structureStamps_;
    std::vector<std::unique_ptr<GameObject>> objects_; // in no order: each object knows its slot
    std::vector<GameObject*> freed_;                   // freed this flush, memory still held
    std::vector<GameObject*> roots_;
    PhaseList fixedUpdaters_{
        &Component::FixedUpdate, &Component::noFixedUpdate_, &Component::inFixedUpdate_, {}, {}};
    PhaseList updaters_{&Component::Update, &Component::noUpdate_, &Component::inUpdate_, {}, {}};
    PhaseList lateUpdaters_{
        &Component::LateUpdate, &Component::noLateUpdate_, &Component::inLateUpdate_, {}, {}};
    uint64_t nextOrder_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Timer> timers_;
    std::vector<RoutineEntry> routines_;
    std::vector<SystemEntry> systems_;
    double fixedAccumulator_ = 0;
    int batchDepth_ = 0;
    Component* currentOwner_ = nullptr;
    bool tearingDown_ = false;
};

} // namespace engine
