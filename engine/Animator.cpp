#include "engine/Animator.h"

#include "engine/AnimatorSystem.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A frame much longer than a looping clip would otherwise send its end operation many times at once.
constexpr int kMaxEndCallsPerStep = 4;

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

} // namespace

void AnimatorControllerParameter::Describe(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("defaultFloat", defaultFloat);
    v.Field("defaultInt", defaultInt);
    v.Field("defaultBool", defaultBool);
}

void AnimatorCondition::Describe(FieldVisitor& v) {
    v.Field("mode", mode);
    v.Field("parameter", parameter);
    v.Field("threshold", threshold);
}

void AnimationKeyframe::Describe(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
}

void AnimationCurve::Describe(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("property", property);
    v.Field("keys", keys);
}

Vec3 AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKeyframe& a = keys[i - 1];
        const AnimationKeyframe& b = keys[i];
        if (t > b.time) continue;
        float span = b.time - a.time;
        return span > 0 ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
    return keys.back().value;
}

void AnimatorState::Describe(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("loop", loop);
    v.Field("speed", speed);
    v.Field("endOperation", endOperation);
    v.Field("curves", curves);
}

void AnimatorStateTransition::Describe(FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    v.Field("conditions", conditions);
    v.Field("hasExitTime", hasExitTime);
    v.Field("exitTime", exitTime);
    v.Field("canTransitionToSelf", canTransitionToSelf);
}

void Animator::Describe(FieldVisitor& v) {
    v.Field("parameters", parameters);
    v.Field("states", states);
    v.Field("transitions", transitions);
    v.Field("defaultState", defaultState);
    v.Field("speed", speed);
    v.Field("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

void Animator::Awake() {
    world().System<AnimatorSystem>().Add(*this);
    Rebind();
}

void Animator::OnEnable() {
    // Awake has just set things up on the first enable.
    if (initialised_ && !keepAnimatorStateOnDisable) Rebind();
    initialised_ = true;
}

void Animator::OnDestroy() {
    if (auto* s = world().FindSystem<AnimatorSystem>()) s->Remove(*this);
}

void Animator::Rebind() {
    values_.assign(parameters.size(), Value{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        values_[i].f = parameters[i].defaultFloat;
        values_[i].i = parameters[i].defaultInt;
        values_[i].b = parameters[i].defaultBool;
    }
    int start = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
    current_ = -1;
    if (start >= 0) Enter(start, 0);
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name, AnimatorControllerParameterType type) const {
    // The value list follows the parameter list; a scene loaded after Awake may have grown it.
    for (size_t i = 0; i < parameters.size() && i < values_.size(); ++i)
        if (parameters[i].name == name && parameters[i].type == type) return static_cast<int>(i);
    return -1;
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](auto& p) { return p.name == name; });
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = FindParameter(name, AnimatorControllerParameterType::Float);
    if (i >= 0) values_[i].f = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = FindParameter(name, AnimatorControllerParameterType::Bool);
    if (i >= 0) values_[i].b = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = FindParameter(name, AnimatorControllerParameterType::Int);
    if (i >= 0) values_[i].i = value;
}

void Animator::SetTrigger(std::string_view name) {
    int i = FindParameter(name, AnimatorControllerParameterType::Trigger);
    if (i >= 0) values_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = FindParameter(name, AnimatorControllerParameterType::Trigger);
    if (i >= 0) values_[i].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    int i = FindParameter(name, AnimatorControllerParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = FindParameter(name, AnimatorControllerParameterType::Bool);
    return i >= 0 && values_[i].b;
}

int Animator::GetInteger(std::string_view name) const {
    int i = FindParameter(name, AnimatorControllerParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    int i = FindParameter(name, AnimatorControllerParameterType::Trigger);
    return i >= 0 && values_[i].b;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (current_ < 0) return info;
    const AnimatorState& s = states[current_];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    info.normalizedTime = s.length > 0 ? time_ / s.length : 0;
    return info;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int s = FindState(stateName);
    if (s >= 0) Enter(s, normalizedTime);
}

void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    time_ = std::max(0.0f, normalizedTime) * states[state].length;
    ApplyCurves();
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    for (size_t i = 0; i < parameters.size() && i < values_.size(); ++i) {
        if (parameters[i].name != c.parameter) continue;
        const Value& v = values_[i];
        switch (parameters[i].type) {
        case AnimatorControllerParameterType::Trigger:
        case AnimatorControllerParameterType::Bool:
            if (c.mode == AnimatorConditionMode::If) return v.b;
            if (c.mode == AnimatorConditionMode::IfNot) return !v.b;
            return false;
        case AnimatorControllerParameterType::Float:
            if (c.mode == AnimatorConditionMode::Greater) return v.f > c.threshold;
            if (c.mode == AnimatorConditionMode::Less) return v.f < c.threshold;
            return false;
        case AnimatorControllerParameterType::Int: {
            float x = static_cast<float>(v.i);
            switch (c.mode) {
            case AnimatorConditionMode::Greater:
                return x > c.threshold;
            case AnimatorConditionMode::Less:
                return x < c.threshold;
            case AnimatorConditionMode::Equals:
                return v.i == static_cast<int>(std::lround(c.threshold));
            case AnimatorConditionMode::NotEqual:
                return v.i != static_cast<int>(std::lround(c.threshold));
            default:
                return false;
            }
        }
        }
    }
    return false; // a condition on a parameter this animator lacks never holds
}

bool Animator::TransitionReady(const AnimatorStateTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) return false; // would fire every frame
    if (t.hasExitTime) {
        float n = GetCurrentAnimatorStateInfo().normalizedTime;
        if (n < t.exitTime) return false;
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [&](const AnimatorCondition& c) { return ConditionHolds(c); });
}

void Animator::Fire(const AnimatorStateTransition& t, int target) {
    for (const AnimatorCondition& c : t.conditions)
        ResetTrigger(c.parameter);
    Enter(target, 0);
}

// Any-state transitions come first, then the current state's own, each in list order; at most one
// fires per step.
bool Animator::TryTransitions() {
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorStateTransition& t : transitions) {
            bool any = t.fromAnyState();
            if (any != (pass == 0)) continue;
            if (!any && (current_ < 0 || t.from != states[current_].name)) continue;
            int target = FindState(t.to);
            if (target < 0) continue;
            if (any && target == current_ && !t.canTransitionToSelf) continue;
            if (!TransitionReady(t)) continue;
            Fire(t, target);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    if (values_.size() != parameters.size()) values_.resize(parameters.size());
    TryTransitions();
    if (current_ < 0) return;
    AdvanceTime(dt * speed * states[current_].speed);
}

void Animator::AdvanceTime(float dt) {
    const int state = current_;
    const AnimatorState& s = states[state];
    const float length = std::max(s.length, 1e-4f);
    const float before = time_;
    time_ += std::max(dt, 0.0f);
    if (!s.loop) {
        // A clip that does not loop ends once per entry; its time keeps counting so that exit times
        // above 1 still work.
        bool ended = before < length && time_ >= length;
        ApplyCurves();
        if (ended && !s.endOperation.empty()) gameObject().SendMessage(s.endOperation);
        return;
    }
    int passes = static_cast<int>(std::floor(time_ / length)) - static_cast<int>(std::floor(before / length));
    ApplyCurves();
    std::string op = s.endOperation; // the operation may change the animator's lists
    for (int i = 0; i < std::min(passes, kMaxEndCallsPerStep) && !op.empty(); ++i) {
        if (destroyed() || current_ != state) break;
        gameObject().SendMessage(op);
    }
}

void Animator::ApplyCurves() {
    if (current_ < 0) return;
    const AnimatorState& s = states[current_];
    if (s.curves.empty()) return;
    float length = std::max(s.length, 1e-4f);
    float t = s.loop ? std::fmod(time_, length) : std::min(time_, length);
    for (const AnimationCurve& c : s.curves) {
        GameObject* target = c.path.empty() ? &gameObject() : gameObject().Find(c.path);
        if (!target || c.keys.empty()) continue;
        Vec3 value = c.Evaluate(t);
        Transform& tr = target->transform();
        switch (c.property) {
        case AnimatedProperty::LocalPosition:
            tr.SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalRotation:
            tr.SetLocalEulerAngles(value);
            break;
        case AnimatedProperty::LocalScale:
            tr.SetLocalScale(value);
            break;
        }
    }
}

ENGINE_REGISTER_COMPONENT(Animator);

} // namespace engine
