#pragma once
// Animation state machines, named as in the engine the game was first written for so that game code
// reads the same: parameters (float, bool, int, trigger), states with a clip of a length, transitions
// on conditions, and an operation sent to the object at the end of a clip. A clip may also move the
// object or its children with a few keyframes; there is no skinning and no blending: a transition
// switches state at once.
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
// If: bool true or trigger set; IfNot: bool false; the others compare a float or an int with threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale }; // rotation keys in Euler degrees

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    void Describe(FieldVisitor& v);
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    void Describe(FieldVisitor& v);
};

struct AnimationKeyframe {
    float time = 0; // seconds from the clip's start
    Vec3 value{0, 0, 0};
    void Describe(FieldVisitor& v);
};

// Keys are read in time order; between keys the value is linear, outside them it holds the end key.
struct AnimationCurve {
    std::string path; // child of the animator's object ("Lid", "Body/Lid"); empty for the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKeyframe> keys;
    void Describe(FieldVisitor& v);
    Vec3 Evaluate(float time) const;
};

struct AnimatorState {
    std::string name;
    float length = 1; // seconds of the clip at speed 1; limit: > 0
    bool loop = false;
    float speed = 1;
    // Sent to the object (GameObject::SendMessage) each time the clip reaches its end: once per entry
    // for a clip that does not loop, at every pass for one that does.
    std::string endOperation;
    std::vector<AnimationCurve> curves;
    void Describe(FieldVisitor& v);
};

// From a state, or from any state when `from` is empty or "Any State", to another when every
// condition holds (and, with an exit time, once the clip's normalized time reaches it). Triggers a
// transition uses are consumed when it fires.
struct AnimatorStateTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalized: 1 is the end of the first pass
    bool canTransitionToSelf = false; // for any-state transitions only
    void Describe(FieldVisitor& v);
    bool fromAnyState() const { return from.empty() || from == "Any State"; }
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0; // passes through the clip: 0.5 half way, 2.25 a quarter into the third
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    std::string defaultState; // empty: the first state
    float speed = 1;
    // When false, as by default, enabling the animator again starts over from the default state with
    // the parameters at their defaults.
    bool keepAnimatorStateOnDisable = false;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Names that are not parameters of this animator, or of another type, are ignored.
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetTrigger(std::string_view name) const; // still set, not yet consumed
    bool HasParameter(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
    // Switches to a state at once; unknown names are ignored.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // Back to the default state and default parameters.
    void Rebind();

    // One step of dt game seconds; the animator system calls it for every active, enabled animator.
    void Advance(float dt);

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name, AnimatorControllerParameterType type) const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    bool TransitionReady(const AnimatorStateTransition& t) const;
    bool TryTransitions();
    void Fire(const AnimatorStateTransition& t, int target);
    void Enter(int state, float normalizedTime);
    void AdvanceTime(float dt);
    void ApplyCurves();

    std::vector<Value> values_; // parallel to parameters
    int current_ = -1;
    float time_ = 0; // seconds in the current state
    bool initialised_ = false;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorControllerParameterType, "Float", "Int", "Bool", "Trigger")
ENGINE_ENUM_NAMES(engine::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual")
ENGINE_ENUM_NAMES(engine::AnimatedProperty, "LocalPosition", "LocalRotation", "LocalScale")
