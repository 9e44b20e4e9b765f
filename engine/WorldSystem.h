#pragma once
namespace engine {

class Component;
class GameObject;

// An engine service that steps with the frame (physics, navigation, animators, particles, the
// interface event system). Systems are made on first use and kept in the order they declare, which is
// the order World::Frame runs them in.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first within a phase.
    virtual int Order() const { return 100; }
    virtual void Input() {}
    // After the components' FixedUpdate of one fixed step.
    virtual void FixedStep(float) {}
    // After Update, timed calls and routines.
    virtual void FrameStep(float) {}
    // A component is about to be freed (it was destroyed earlier in the frame).
    virtual void OnComponentRemoved(Component&) {}
    // An object's activeInHierarchy changed, or a component was enabled or disabled.
    virtual void OnActivationChanged(GameObject&) {}
    virtual void OnLayerChanged(GameObject&) {}
};

} // namespace engine
