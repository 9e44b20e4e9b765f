#pragma once
// Animation state machines, named as in the engine the game was first written for so that game code
// reads the same: parameters (float, bool, int, trigger), states with a clip of a length, transitions
// on conditions, and an operation sent to the object at the end of a clip. A clip may also move the
// object or its children with a few keyframes; there is no skinning and no blending: a transition
// switches state at once.
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

// 64-byte aligned: what every step reads lies in the two cache lines after the component's own (see
// the first members), so that thousands of walking visitors cost the cache three lines each here.
class alignas(64) Animator : public Component {
    ENGINE_COMPONENT(Animator)
private:
    struct Graph; // the shared, read-only form of the three lists
    struct CurveSlot;
    // What a step reads: these, the speed and the three lists' sizes (checked for growth).
    const Graph* graph_ = nullptr; // held by graphOwner_
    int current_ = -1;
    float time_ = 0; // seconds in the current state
    float appliedClipTime_ = 0;
    // What the last transition check saw: it runs again once something it reads may have changed.
    bool transitionsDirty_ = true;
    // What the last curve pass wrote: clip time, and whether some target was missing.
    bool curvesPending_ = true;
    bool currentExits_ = false;
    bool currentAnimated_ = false;
    uint64_t changed_ = 0; // bits of the parameters changed since; past 64 parameters they share one
    // The current state's lookups that every step reads, copied out of the graph.
    uint64_t currentReads_ = 0;
    struct SlotsDeleter {
        size_t count; // no initialiser: the class must count as default-constructible inside Animator
        void operator()(CurveSlot* slots) const;
    };
    // One per curve of the graph, in its order; in the object arena, near the animators.
    std::unique_ptr<CurveSlot[], SlotsDeleter> curveSlots_;

public:
    float speed = 1;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    std::string defaultState; // empty: the first state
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

    // A parameter's id: the same for a name in every animator, so that code setting a parameter each
    // frame looks its id up once. Limit: two names of one animator whose ids clash (a 32-bit hash) are
    // told apart only by the forms that take the name.
    static int StringToHash(std::string_view name);
    void SetFloat(int id, float value);
    void SetBool(int id, bool value);
    void SetInteger(int id, int value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    float GetFloat(int id) const;
    bool GetBool(int id) const;
    int GetInteger(int id) const;
    bool GetTrigger(int id) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
    // Switches to a state at once; unknown names are ignored.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // Back to the default state and default parameters.
    void Rebind();

    // One step of dt game seconds; the animator system calls it for every active, enabled animator.
    // The lists are read at Awake and Rebind, and again whenever one of the three lists changes size;
    // code that renames, rewires or extends entries in place after that (a condition or a curve added
    // to an entry) calls Rebind. Animators whose lists are the same (every visitor of one kind) share
    // one read-only copy of what the steps read, so that ten thousand of them cost the cache one copy.
    // A step checks the transitions only when the state, the outcome of a condition of one of its
    // transitions or the passing of one of their exit times may have changed. A clip writes a property
    // on entering its state and then only when the value moves: in between, another writer of the same
    // property keeps its value. A curve's child, once found, is kept while it lives; one renamed or
    // moved elsewhere goes on being animated until Rebind.
    void Advance(float dt);
    // Asks for the memory a step will read, in three stages that the animator system issues a few
    // animators ahead of the one it steps: 0 the animator itself, 1 its object and curve slots
    // (read from what stage 0 brought), 2 the transforms its current clip writes. Nothing is changed.
    void Prefetch(int stage) const;
    // Asks for what setting a parameter reads and writes, given the animator's address alone (see
    // NavMeshAgent::PrefetchAt).
    static void PrefetchParametersAt(const void* animator);

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // Parameter values, the first few inside the animator: a caller setting one each frame then
    // touches memory the step reads anyway. Grown entries start at Value{}.
    class ValueList {
    public:
        size_t size() const { return size_; }
        Value& operator[](size_t i) { return size_ <= kInline ? inline_[i] : heap_[i]; }
        const Value& operator[](size_t i) const { return size_ <= kInline ? inline_[i] : heap_[i]; }
        void assign(size_t n, Value v);
        void resize(size_t n);

    private:
        static constexpr size_t kInline = 6;
        Value inline_[kInline];
        std::vector<Value> heap_;
        size_t size_ = 0;
    };
    // What this animator last wrote through one curve of the graph, and to whom.
    struct CurveSlot {
        Handle<GameObject> target;
        Transform* transform = nullptr; // the target's, only ever read through `target` (or prefetched)
        Vec3 value{0, 0, 0};
        bool written = false;
    };

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name, AnimatorControllerParameterType type) const;
    int FindParameter(int id, AnimatorControllerParameterType type) const;
    void SetFloatAt(int index, float value);
    void SetIntAt(int index, int value);
    void SetBoolAt(int index, bool value);
    void ValueChanged(int index);
    void Bind();
    bool IsBound() const;
    float NormalizedTime() const;
    bool ConditionHolds(int condition) const;
    bool TransitionReady(int index) const;
    bool TransitionsMayFire() const;
    bool TryTransitions();
    void Fire(int index);
    void Enter(int state, float normalizedTime);
    void CopyCurrentLookups();
    void AdvanceTime(float dt);
    GameObject* CurveTarget(CurveSlot& slot, const std::string& path);
    void ApplyCurves(bool entering);

    ValueList values_; // parallel to parameters; kept so by Bind and Rebind
    bool initialised_ = false;
    float checkedNormalizedTime_ = 0;
    // The last parameter found by id: a caller setting one parameter each frame finds it here.
    mutable uint32_t foundHash_ = 0;
    mutable int foundIndex_ = -1;
    mutable AnimatorControllerParameterType foundType_ = AnimatorControllerParameterType::Trigger;
    std::shared_ptr<const Graph> graphOwner_;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorControllerParameterType, "Float", "Int", "Bool", "Trigger")
ENGINE_ENUM_NAMES(engine::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual")
ENGINE_ENUM_NAMES(engine::AnimatedProperty, "LocalPosition", "LocalRotation", "LocalScale")
