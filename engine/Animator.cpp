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

uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

bool Constant(const AnimationCurve& c) {
    return std::all_of(c.keys.begin(), c.keys.end(),
                       [&](const AnimationKeyframe& k) { return k.value == c.keys.front().value; });
}

void Write(Transform& tr, AnimatedProperty property, Vec3 value) {
    switch (property) {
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

void Animator::ValueList::assign(size_t n, Value v) {
    heap_.clear();
    if (n > kInline)
        heap_.assign(n, v);
    else
        std::fill(inline_, inline_ + n, v);
    size_ = n;
}

void Animator::ValueList::resize(size_t n) {
    if (n <= kInline) {
        if (size_ > kInline)
            std::copy(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(n), inline_);
        else if (n > size_)
            std::fill(inline_ + size_, inline_ + n, Value{});
        heap_.clear();
    } else {
        if (size_ <= kInline) heap_.assign(inline_, inline_ + size_);
        heap_.resize(n);
    }
    size_ = n;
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
    Bind();
    int start = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
    current_ = -1;
    if (start >= 0) Enter(start, 0);
}

bool Animator::IsBound() const {
    return bound_ && boundParameters_.size() == parameters.size() && boundStates_.size() == states.size() &&
           boundTransitions_.size() == transitions.size();
}

void Animator::Bind() {
    boundParameters_.assign(parameters.size(), BoundParameter{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        boundParameters_[i].hash = Fnv1a(parameters[i].name);
        boundParameters_[i].type = parameters[i].type;
    }
    for (size_t i = 0; i < parameters.size(); ++i)
        boundParameters_[i].bit = uint64_t{1} << std::min<size_t>(i, 63);
    auto firstNamed = [&](const std::string& name, bool triggerOnly) {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == name &&
                (!triggerOnly || parameters[i].type == AnimatorControllerParameterType::Trigger))
                return static_cast<int>(i);
        return -1;
    };

    boundStates_.assign(states.size(), BoundState{});
    boundTransitions_.assign(transitions.size(), BoundTransition{});
    anyStateTransitions_.clear();
    anyStateExitTimes_.clear();
    conditionParameter_.clear();
    conditionTrigger_.clear();
    for (size_t ti = 0; ti < transitions.size(); ++ti) {
        const AnimatorStateTransition& t = transitions[ti];
        BoundTransition& b = boundTransitions_[ti];
        b.target = FindState(t.to);
        b.firstCondition = conditionParameter_.size();
        b.conditionCount = t.conditions.size();
        for (const AnimatorCondition& c : t.conditions) {
            int p = firstNamed(c.parameter, false);
            conditionParameter_.push_back(p);
            conditionTrigger_.push_back(firstNamed(c.parameter, true));
        }
        const bool exits = t.hasExitTime && b.target >= 0;
        if (t.fromAnyState()) {
            anyStateTransitions_.push_back(static_cast<int>(ti));
            if (exits) anyStateExitTimes_.push_back(t.exitTime);
            continue;
        }
        for (size_t si = 0; si < states.size(); ++si) {
            if (states[si].name != t.from) continue;
            boundStates_[si].transitions.push_back(static_cast<int>(ti));
            if (exits) boundStates_[si].exitTimes.push_back(t.exitTime);
        }
    }

    auto reads = [&](const std::vector<int>& list) {
        uint64_t bits = 0;
        for (int ti : list) {
            const BoundTransition& b = boundTransitions_[static_cast<size_t>(ti)];
            for (size_t k = 0; k < b.conditionCount; ++k)
                if (int p = conditionParameter_[b.firstCondition + k]; p >= 0)
                    bits |= boundParameters_[static_cast<size_t>(p)].bit;
        }
        return bits;
    };
    anyReads_ = reads(anyStateTransitions_);
    size_t slots = 0;
    for (size_t si = 0; si < states.size(); ++si) {
        BoundState& b = boundStates_[si];
        b.reads = anyReads_ | reads(b.transitions);
        b.exitTimes.insert(b.exitTimes.end(), anyStateExitTimes_.begin(), anyStateExitTimes_.end());
        b.firstCurve = slots;
        b.curveCount = states[si].curves.size();
        b.animated = !std::all_of(states[si].curves.begin(), states[si].curves.end(), Constant);
        slots += b.curveCount;
    }
    curveTargets_.assign(slots, Handle<GameObject>());
    curveValues_.assign(slots, Vec3(0));
    curveWritten_.assign(slots, 0);

    bound_ = true;
    transitionsDirty_ = true;
    curvesPending_ = true;
    foundIndex_ = -1;
    CopyCurrentLookups();
}

void Animator::CopyCurrentLookups() {
    const auto state = static_cast<size_t>(current_);
    if (current_ < 0 || state >= boundStates_.size()) {
        currentReads_ = anyReads_;
        currentExits_ = currentAnimated_ = false;
        currentCurveCount_ = 0;
        return;
    }
    const BoundState& b = boundStates_[state];
    currentReads_ = b.reads;
    currentExits_ = !b.exitTimes.empty();
    currentAnimated_ = b.animated;
    currentCurveCount_ = b.curveCount;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name, AnimatorControllerParameterType type) const {
    // The value list follows the parameter list; a scene loaded after Awake may have grown it.
    const size_t n = std::min(parameters.size(), values_.size());
    if (boundParameters_.size() != parameters.size()) {
        for (size_t i = 0; i < n; ++i)
            if (parameters[i].name == name && parameters[i].type == type) return static_cast<int>(i);
        return -1;
    }
    const uint32_t hash = Fnv1a(name);
    for (size_t i = 0; i < n; ++i) {
        const BoundParameter& b = boundParameters_[i];
        if (b.hash == hash && b.type == type && parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Animator::FindParameter(int id, AnimatorControllerParameterType type) const {
    const uint32_t hash = static_cast<uint32_t>(id);
    const size_t n = std::min(parameters.size(), values_.size());
    const bool bound = boundParameters_.size() == parameters.size();
    if (bound && foundIndex_ >= 0 && foundHash_ == hash && foundType_ == type &&
        static_cast<size_t>(foundIndex_) < n)
        return foundIndex_;
    for (size_t i = 0; i < n; ++i) {
        bool same = bound ? boundParameters_[i].hash == hash && boundParameters_[i].type == type
                          : parameters[i].type == type && Fnv1a(parameters[i].name) == hash;
        if (!same) continue;
        if (bound) {
            foundHash_ = hash;
            foundType_ = type;
            foundIndex_ = static_cast<int>(i);
        }
        return static_cast<int>(i);
    }
    return -1;
}

int Animator::StringToHash(std::string_view name) {
    return static_cast<int>(Fnv1a(name));
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](auto& p) { return p.name == name; });
}

void Animator::ValueChanged(int index) {
    const auto i = static_cast<size_t>(index);
    if (i < boundParameters_.size())
        changed_ |= boundParameters_[i].bit;
    else
        transitionsDirty_ = true;
}

void Animator::SetFloatAt(int index, float value) {
    if (index < 0) return;
    float& f = values_[static_cast<size_t>(index)].f;
    const bool changed = f != value;
    f = value;
    if (changed) ValueChanged(index);
}

void Animator::SetIntAt(int index, int value) {
    if (index < 0) return;
    int& v = values_[static_cast<size_t>(index)].i;
    if (v == value) return;
    v = value;
    ValueChanged(index);
}

void Animator::SetBoolAt(int index, bool value) {
    if (index < 0) return;
    bool& b = values_[static_cast<size_t>(index)].b;
    if (b == value) return;
    b = value;
    ValueChanged(index);
}

void Animator::SetFloat(std::string_view name, float value) {
    SetFloatAt(FindParameter(name, AnimatorControllerParameterType::Float), value);
}

void Animator::SetBool(std::string_view name, bool value) {
    SetBoolAt(FindParameter(name, AnimatorControllerParameterType::Bool), value);
}

void Animator::SetInteger(std::string_view name, int value) {
    SetIntAt(FindParameter(name, AnimatorControllerParameterType::Int), value);
}

void Animator::SetTrigger(std::string_view name) {
    SetBoolAt(FindParameter(name, AnimatorControllerParameterType::Trigger), true);
}

void Animator::ResetTrigger(std::string_view name) {
    SetBoolAt(FindParameter(name, AnimatorControllerParameterType::Trigger), false);
}

void Animator::SetFloat(int id, float value) {
    SetFloatAt(FindParameter(id, AnimatorControllerParameterType::Float), value);
}

void Animator::SetBool(int id, bool value) {
    SetBoolAt(FindParameter(id, AnimatorControllerParameterType::Bool), value);
}

void Animator::SetInteger(int id, int value) {
    SetIntAt(FindParameter(id, AnimatorControllerParameterType::Int), value);
}

void Animator::SetTrigger(int id) {
    SetBoolAt(FindParameter(id, AnimatorControllerParameterType::Trigger), true);
}

void Animator::ResetTrigger(int id) {
    SetBoolAt(FindParameter(id, AnimatorControllerParameterType::Trigger), false);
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

float Animator::GetFloat(int id) const {
    int i = FindParameter(id, AnimatorControllerParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}

bool Animator::GetBool(int id) const {
    int i = FindParameter(id, AnimatorControllerParameterType::Bool);
    return i >= 0 && values_[i].b;
}

int Animator::GetInteger(int id) const {
    int i = FindParameter(id, AnimatorControllerParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}

bool Animator::GetTrigger(int id) const {
    int i = FindParameter(id, AnimatorControllerParameterType::Trigger);
    return i >= 0 && values_[i].b;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (current_ < 0) return info;
    const AnimatorState& s = states[current_];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    info.normalizedTime = NormalizedTime();
    return info;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    const AnimatorState& s = states[current_];
    return s.length > 0 ? time_ / s.length : 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int s = FindState(stateName);
    if (s >= 0) Enter(s, normalizedTime);
}

void Animator::Enter(int state, float normalizedTime) {
    if (!IsBound()) Bind();
    current_ = state;
    time_ = std::max(0.0f, normalizedTime) * states[state].length;
    transitionsDirty_ = true;
    CopyCurrentLookups();
    ApplyCurves(true);
}

bool Animator::ConditionHolds(const AnimatorCondition& c, int parameter) const {
    if (parameter < 0) return false; // a condition on a parameter this animator lacks never holds
    const Value& v = values_[static_cast<size_t>(parameter)];
    switch (parameters[static_cast<size_t>(parameter)].type) {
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
    return false;
}

bool Animator::TransitionReady(int index) const {
    const AnimatorStateTransition& t = transitions[static_cast<size_t>(index)];
    if (t.conditions.empty() && !t.hasExitTime) return false; // would fire every frame
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    const BoundTransition& b = boundTransitions_[static_cast<size_t>(index)];
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        int p = k < b.conditionCount ? conditionParameter_[b.firstCondition + k] : -1;
        if (k >= b.conditionCount) // added since the lists were bound
            for (size_t i = 0; i < parameters.size() && p < 0; ++i)
                if (parameters[i].name == c.parameter) p = static_cast<int>(i);
        if (!ConditionHolds(c, p)) return false;
    }
    return true;
}

void Animator::Fire(int index) {
    const AnimatorStateTransition& t = transitions[static_cast<size_t>(index)];
    const BoundTransition& b = boundTransitions_[static_cast<size_t>(index)];
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        if (k < b.conditionCount)
            SetBoolAt(conditionTrigger_[b.firstCondition + k], false);
        else
            ResetTrigger(t.conditions[k].parameter);
    }
    Enter(b.target, 0);
}

// The outcome of the last check holds while the state is the same, no parameter a transition that
// can leave it reads has changed and the normalized time has not passed one of their exit times.
bool Animator::TransitionsMayFire() const {
    if (transitionsDirty_ || (changed_ & currentReads_)) return true;
    if (!currentExits_) return false; // without a state there are none: the normalized time stays 0
    const float n = NormalizedTime();
    for (float exit : boundStates_[static_cast<size_t>(current_)].exitTimes)
        if ((checkedNormalizedTime_ < exit) != (n < exit)) return true;
    return false;
}

// Any-state transitions come first, then the current state's own, each in list order; at most one
// fires per step.
bool Animator::TryTransitions() {
    transitionsDirty_ = false;
    changed_ = 0;
    checkedNormalizedTime_ = NormalizedTime();
    for (int index : anyStateTransitions_) {
        const int target = boundTransitions_[static_cast<size_t>(index)].target;
        if (target < 0) continue;
        if (target == current_ && !transitions[static_cast<size_t>(index)].canTransitionToSelf) continue;
        if (!TransitionReady(index)) continue;
        Fire(index);
        return true;
    }
    if (current_ < 0) return false;
    for (int index : boundStates_[static_cast<size_t>(current_)].transitions) {
        if (boundTransitions_[static_cast<size_t>(index)].target < 0) continue;
        if (!TransitionReady(index)) continue;
        Fire(index);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    if (values_.size() != parameters.size()) values_.resize(parameters.size());
    if (!IsBound()) Bind();
    if (TransitionsMayFire()) TryTransitions();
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
        ApplyCurves(false);
        if (!ended || s.endOperation.empty()) return;
        std::string op = s.endOperation; // the operation may change the lists
        gameObject().SendMessage(op);
        return;
    }
    int passes = static_cast<int>(std::floor(time_ / length)) - static_cast<int>(std::floor(before / length));
    ApplyCurves(false);
    if (passes <= 0 || s.endOperation.empty()) return;
    std::string op = s.endOperation; // the operation may change the animator's lists
    for (int i = 0; i < std::min(passes, kMaxEndCallsPerStep); ++i) {
        if (destroyed() || current_ != state) break;
        gameObject().SendMessage(op);
    }
}

GameObject* Animator::CurveTarget(size_t slot, const AnimationCurve& c) {
    if (c.path.empty()) return &gameObject();
    // A target found once is kept while it lives: reading its name chain again every frame cost a
    // cache miss per curve. Limit: a target renamed or moved elsewhere keeps being animated until
    // Rebind().
    if (GameObject* cached = curveTargets_[slot].get()) return cached;
    GameObject* found = gameObject().Find(c.path);
    curveWritten_[slot] = 0;
    curveTargets_[slot] = found;
    return found;
}

// On entering a state every curve writes; after that a curve writes only when its value differs from
// what it wrote last, and a pass is skipped whole when nothing can differ.
void Animator::ApplyCurves(bool entering) {
    if (current_ < 0) return;
    const AnimatorState& s = states[current_];
    if (s.curves.empty()) return;
    float length = std::max(s.length, 1e-4f);
    float t = s.loop ? std::fmod(time_, length) : std::min(time_, length);
    const bool sameCurves = s.curves.size() == currentCurveCount_;
    if (!entering && !curvesPending_ && sameCurves && (!currentAnimated_ || t == appliedClipTime_)) return;
    const BoundState& b = boundStates_[static_cast<size_t>(current_)];
    appliedClipTime_ = t;
    curvesPending_ = !sameCurves;
    for (size_t k = 0; k < s.curves.size(); ++k) {
        const AnimationCurve& c = s.curves[k];
        if (k >= b.curveCount) { // added since the lists were bound
            GameObject* target = c.path.empty() ? &gameObject() : gameObject().Find(c.path);
            if (target && !c.keys.empty()) Write(target->transform(), c.property, c.Evaluate(t));
            continue;
        }
        if (c.keys.empty()) continue;
        const size_t slot = b.firstCurve + k;
        GameObject* target = CurveTarget(slot, c);
        if (!target) {
            curvesPending_ = true; // it may appear later
            continue;
        }
        Vec3 value = c.Evaluate(t);
        if (!entering && curveWritten_[slot] && curveValues_[slot] == value) continue;
        Write(target->transform(), c.property, value);
        curveValues_[slot] = value;
        curveWritten_[slot] = 1;
    }
}

ENGINE_REGISTER_COMPONENT(Animator);

} // namespace engine
