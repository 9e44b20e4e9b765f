#pragma once
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
class FieldVisitor;

// A behaviour attached to a game object. The world calls the lifecycle operations in the frame order
// that World::Frame lists. Creation (Awake) sets up the component's own state only; lookups of other
// objects wait for Start.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // The name the scene files and the field list use for this kind of component.
    virtual const char* TypeName() const = 0;
    // Lists the fields a scene sets, once; loading, template copies and dumps all use it.
    virtual void Describe(FieldVisitor&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component, so that the world stops calling a phase its class never
    // overrides: most components of a scene (colliders, renderers, figures) have none of the three.
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    // Called a few components ahead of a phase call, stage 0 then stage 1 (closer): asks for the
    // memory the call will read beyond the component itself (the objects its handles name), one hop
    // per stage, so that a list of thousands does not wait for memory at every call. It only asks: it
    // changes nothing and may be skipped.
    virtual void PrefetchPhase(int /*stage*/) const { noPrefetch_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Timed calls of an operation registered under its name. They belong to this component and stop
    // when it is destroyed or its object deactivated. Times are game seconds.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    // Runs the named operation now; false when this component has none of that name.
    bool CallOperation(std::string_view operation);
    bool HasOperation(std::string_view operation) const;

    // Starts a routine; it runs at once up to its first wait. Routines stop with this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

protected:
    Component() = default;
    void RegisterOperation(std::string name, std::function<void()> op);

private:
    friend class GameObject;
    friend class World;
    friend struct SceneIOAccess;
    GameObject* owner_ = nullptr;
    bool noFixedUpdate_ = false, noUpdate_ = false, noLateUpdate_ = false;
    mutable bool noPrefetch_ = false; // set by the default PrefetchPhase: the class asks for nothing
    // In the world's list of each phase; a component that cannot run (switched off, its object
    // inactive) leaves the lists until it is enabled again, so that it costs no frame anything.
    bool inFixedUpdate_ = true, inUpdate_ = true, inLateUpdate_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable delivered and OnDisable still owed
    // Has had a timer or routine: only such a component's going sends the world through its lists.
    bool scheduled_ = false;
    // Its end-of-life calls were delivered: a component destroyed on its own and then with its object
    // in the same frame is seen twice by the flush.
    bool retired_ = false;
    // Last of the flags: the navigation walk reads it with the agent's settings that follow.
    bool destroyed_ = false;
    uint64_t order_ = 0; // attachment order: the order of the phase lists
    std::unique_ptr<std::unordered_map<std::string, std::function<void()>, std::hash<std::string>>>
        operations_;
};

// Every component class names itself once with this macro inside its body.
#define ENGINE_COMPONENT(ClassName)                                                                          \
public:                                                                                                      \
    static constexpr const char* kTypeName = #ClassName;                                                     \
    const char* TypeName() const override {                                                                  \
        return kTypeName;                                                                                    \
    }

} // namespace engine
