/*
 * Runs a state machine that plays keyframe clips on the transforms of a game object and of objects
 * found below it by path. The authored lists are compiled by Graph into index-based tables, which
 * animators with equal lists share, while parameter values, clip time and curve slots stay in the
 * animator. Setters record which parameters changed, and Advance uses that record to skip
 * transition checks whose outcome cannot have changed. It then fires at most one transition, moves
 * the clip time on, writes the curves and sends the clip's end operation. Stepping and entering a
 * state need a graph that matches the lists, so Advance, Play and Enter call Bind first when the
 * list sizes no longer agree.
 */
#include "engine/Animator.h"

#include "engine/AnimatorSystem.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ObjectArena.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <unordered_map>

namespace engine {

namespace {

// A frame much longer than a looping clip would otherwise send its end operation many times at once.
constexpr int kMaxEndCallsPerStep = 4;

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// 32-bit FNV-1a over the bytes of the name. StringToHash gives callers the same value as an id, so
// both must keep using this one function or ids stop matching parameters.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A curve without keys counts as constant: all_of over an empty range is true and the lambda,
// which reads the front key, never runs.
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
        // Rotation keys are Euler angles and have been interpolated number by number, so halfway
        // between 350 and 10 the angle is 180, not 0.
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

// Expects the keys in ascending time order. Time is clamped to the first and last key. With keys
// at 0 s and 2 s holding 0 and 10, t = 0.5 gives 0.5 / 2 = 0.25 of the way, which is 2.5. Two keys
// at the same time make a jump: exactly at that time the earlier key's value is returned, just
// after it the later one's is the start.
Vec3 AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKeyframe& a = keys[i - 1];
        const AnimationKeyframe& b = keys[i];
        if (t > b.time) continue;
        float span = b.time - a.time;
        // The test keeps a zero or negative span out of the division.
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

// Only authored data goes to the visitor. Parameter values, current state and clip time are
// runtime data that Rebind sets up again from these fields.
void Animator::Describe(FieldVisitor& v) {
    v.Field("parameters", parameters);
    v.Field("states", states);
    v.Field("transitions", transitions);
    v.Field("defaultState", defaultState);
    v.Field("speed", speed);
    v.Field("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

// Up to kInline values live inside the object and larger lists on the heap. Which of the two
// stores is in use follows from size_ alone, so size_ must change together with the contents.
void Animator::ValueList::assign(size_t n, Value v) {
    heap_.clear();
    if (n > kInline)
        heap_.assign(n, v);
    else
        std::fill(inline_, inline_ + n, v);
    size_ = n;
}

// Keeps the values that fit and moves them between the two stores when the size crosses kInline.
// Added entries start as Value{}.
void Animator::ValueList::resize(size_t n) {
    if (n <= kInline) {
        // size_ still holds the old size here and tells where the current values are, so it is
        // updated last. The heap list has more than kInline entries in this branch, hence at least
        // n to copy.
        if (size_ > kInline)
            std::copy(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(n), inline_);
        else if (n > size_)
            std::fill(inline_ + size_, inline_ + n, Value{});
        heap_.clear();
    } else {
        // The inline values must be on the heap before it grows, or the existing parameters would
        // lose their values.
        if (size_ <= kInline) heap_.assign(inline_, inline_ + size_);
        heap_.resize(n);
    }
    size_ = n;
}

// What the steps read, bound to indices once. Shared by every animator with the same lists, and never
// changed after it is built.
struct Animator::Graph {
    struct Parameter {
        std::string name;
        uint32_t hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
        uint64_t bit = 0; // its bit in the states' `reads`; from the 64th parameter on they share one
        // The thresholds of the float comparisons on it: a new value matters only when it moves to
        // the other side of one of them.
        size_t firstThreshold = 0, thresholdCount = 0;
    };
    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
        int parameter = -1; // the first parameter of the condition's name, any type
        int trigger = -1;   // the trigger of that name, which firing consumes
    };
    struct Transition {
        int target = -1; // state index; -1 when `to` names no state
        bool hasExitTime = false;
        bool canTransitionToSelf = false;
        float exitTime = 1;
        size_t firstCondition = 0, conditionCount = 0;
    };
    struct Curve {
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        AnimationCurve keys; // its keys (path and property unused)
    };
    struct State {
        std::string name;
        float length = 1;
        float speed = 1;
        bool loop = false;
        bool animated = false; // some curve's keys differ, so that the clip's values move in time
        std::string endOperation;
        std::vector<int> transitions; // the state's own, in list order
        // The step compares these with the normalized time to decide whether the passing of time
        // alone could let a transition fire.
        std::vector<float> exitTimes; // of every transition that can leave it on an exit time
        size_t firstCurve = 0, curveCount = 0;
        uint64_t reads = 0; // bits of the parameters its own and the any-state transitions read
    };

    // Flat pools. A parameter, transition or state refers to its thresholds, conditions or curves
    // by a first index and a count, so the entries of one owner must stay next to each other.
    std::vector<Parameter> parameters;
    std::vector<float> thresholds;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<Condition> conditions;
    std::vector<Curve> curves;
    std::vector<int> anyStateTransitions;
    uint64_t anyReads = 0; // the bits the any-state transitions read, for an animator without a state

    static std::shared_ptr<const Graph> Of(const Animator& a);

private:
    static std::shared_ptr<const Graph> Build(const Animator& a);
    static std::string Key(const Animator& a);
};

namespace {

// Everything a graph is built from, in one string: animators with the same key share a graph.
class KeyWriter {
public:
    // The length goes in ahead of the characters, so that the neighbouring texts "ab", "c" and
    // "a", "bc" give different keys.
    void Text(std::string_view s) {
        Add(static_cast<uint32_t>(s.size()));
        out_.append(s);
    }
    // Appends the raw bytes of one value. Fields are added singly because padding inside a whole
    // structure could differ between equal values and split a key that should be shared.
    template <class T> void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

} // namespace

// Whatever Build reads must be written here too, otherwise animators with different data would
// share one graph. Parameter defaults, the default state and the animator's own speed are left out
// because they are read from the component and not from the graph.
std::string Animator::Graph::Key(const Animator& a) {
    KeyWriter w;
    w.Add(a.parameters.size());
    for (const auto& p : a.parameters) {
        w.Text(p.name);
        w.Add(p.type);
    }
    w.Add(a.states.size());
    for (const auto& st : a.states) {
        w.Text(st.name);
        w.Add(st.length);
        w.Add(st.loop);
        w.Add(st.speed);
        w.Text(st.endOperation);
        w.Add(st.curves.size());
        for (const auto& c : st.curves) {
            w.Text(c.path);
            w.Add(c.property);
            w.Add(c.keys.size());
            for (const auto& k : c.keys) {
                w.Add(k.time);
                w.Add(k.value);
            }
        }
    }
    w.Add(a.transitions.size());
    for (const auto& t : a.transitions) {
        w.Text(t.from);
        w.Text(t.to);
        w.Add(t.hasExitTime);
        w.Add(t.exitTime);
        w.Add(t.canTransitionToSelf);
        w.Add(t.conditions.size());
        for (const auto& c : t.conditions) {
            w.Add(c.mode);
            w.Text(c.parameter);
            w.Add(c.threshold);
        }
    }
    return w.Take();
}

// Returns the shared graph for these lists and builds it on first use. The map holds weak
// pointers, so a graph lives only as long as somebody outside the map owns it.
std::shared_ptr<const Animator::Graph> Animator::Graph::Of(const Animator& a) {
    // Animators live on the main thread only. Entries whose graph is gone are swept now and then.
    static std::unordered_map<std::string, std::weak_ptr<const Graph>> known;
    static size_t sinceSweep = 0;
    std::string key = Key(a);
    auto it = known.find(key);
    // An entry can outlive its graph. Then lock() gives null, and the code below builds a new
    // graph and overwrites the entry.
    if (it != known.end())
        if (auto shared = it->second.lock()) return shared;
    // Counts builds, not lookups: every 64th build erases the expired entries, which keeps the
    // long key strings of vanished graphs from piling up.
    if (++sinceSweep >= 64) {
        sinceSweep = 0;
        std::erase_if(known, [](const auto& entry) { return entry.second.expired(); });
    }
    std::shared_ptr<const Graph> built = Build(a);
    known[std::move(key)] = built;
    return built;
}

// Turns names into indices. States, transitions and parameters keep their list positions, so an
// index into the animator's own list is valid in the graph as well. Where a name occurs twice, the
// first entry is the one a reference resolves to.
std::shared_ptr<const Animator::Graph> Animator::Graph::Build(const Animator& a) {
    auto g = std::make_shared<Graph>();
    const auto& params = a.parameters;
    g->parameters.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        g->parameters[i].name = params[i].name;
        g->parameters[i].hash = Fnv1a(params[i].name);
        g->parameters[i].type = params[i].type;
        g->parameters[i].bit = uint64_t{1} << std::min<size_t>(i, 63);
    }
    auto firstNamed = [&](const std::string& name, bool triggerOnly) {
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == name &&
                (!triggerOnly || params[i].type == AnimatorControllerParameterType::Trigger))
                return static_cast<int>(i);
        return -1;
    };
    auto stateNamed = [&](const std::string& name) {
        for (size_t i = 0; i < a.states.size(); ++i)
            if (a.states[i].name == name) return static_cast<int>(i);
        return -1;
    };

    // Both lists get their full size before the loop, because the loop holds a reference to one
    // transition while it fills the states.
    g->states.resize(a.states.size());
    g->transitions.resize(a.transitions.size());
    std::vector<float> anyExitTimes;
    for (size_t ti = 0; ti < a.transitions.size(); ++ti) {
        const AnimatorStateTransition& t = a.transitions[ti];
        Transition& b = g->transitions[ti];
        b.target = stateNamed(t.to);
        b.hasExitTime = t.hasExitTime;
        b.exitTime = t.exitTime;
        b.canTransitionToSelf = t.canTransitionToSelf;
        // Taken before this transition's conditions are appended, so it points at the first of
        // them.
        b.firstCondition = g->conditions.size();
        b.conditionCount = t.conditions.size();
        for (const AnimatorCondition& c : t.conditions)
            g->conditions.push_back(
                {c.mode, c.threshold, firstNamed(c.parameter, false), firstNamed(c.parameter, true)});
        // A transition whose target is unknown cannot fire, so its exit time is no reason to run a
        // check.
        const bool exits = t.hasExitTime && b.target >= 0;
        if (t.fromAnyState()) {
            g->anyStateTransitions.push_back(static_cast<int>(ti));
            if (exits) anyExitTimes.push_back(t.exitTime);
            continue;
        }
        // There is no break: when several states carry the name in `from`, each of them gets the
        // transition.
        for (size_t si = 0; si < a.states.size(); ++si) {
            if (a.states[si].name != t.from) continue;
            g->states[si].transitions.push_back(static_cast<int>(ti));
            if (exits) g->states[si].exitTimes.push_back(t.exitTime);
        }
    }

    // Float thresholds, parameter by parameter.
    for (size_t p = 0; p < params.size(); ++p) {
        // Going parameter by parameter puts each one's thresholds side by side. If the first float
        // parameter is compared with 0.1 and 0.5 and the second with 2, the pool is 0.1, 0.5, 2,
        // and the ranges start at 0 and 2 with counts 2 and 1.
        g->parameters[p].firstThreshold = g->thresholds.size();
        for (const Condition& c : g->conditions)
            if (c.parameter == static_cast<int>(p) &&
                params[p].type == AnimatorControllerParameterType::Float)
                g->thresholds.push_back(c.threshold);
        g->parameters[p].thresholdCount = g->thresholds.size() - g->parameters[p].firstThreshold;
    }

    // Combines the bits of the parameters the listed transitions test. It needs the conditions and
    // parameter bits filled in above, so it cannot run earlier.
    auto reads = [&](const std::vector<int>& list) {
        uint64_t bits = 0;
        for (int ti : list) {
            const Transition& b = g->transitions[static_cast<size_t>(ti)];
            for (size_t k = 0; k < b.conditionCount; ++k)
                if (int p = g->conditions[b.firstCondition + k].parameter; p >= 0)
                    bits |= g->parameters[static_cast<size_t>(p)].bit;
        }
        return bits;
    };
    g->anyReads = reads(g->anyStateTransitions);
    for (size_t si = 0; si < a.states.size(); ++si) {
        const AnimatorState& from = a.states[si];
        State& b = g->states[si];
        b.name = from.name;
        b.length = from.length;
        b.speed = from.speed;
        b.loop = from.loop;
        b.endOperation = from.endOperation;
        // Any-state transitions can leave this state too, so their parameters belong in its mask.
        // Without them a change to such a parameter would not trigger a check.
        b.reads = g->anyReads | reads(b.transitions);
        // For the same reason the any-state exit times join the state's own.
        b.exitTimes.insert(b.exitTimes.end(), anyExitTimes.begin(), anyExitTimes.end());
        b.firstCurve = g->curves.size();
        b.curveCount = from.curves.size();
        // One curve with differing keys is enough. For a state without such a curve, the per-step
        // curve pass can be skipped once its values are written.
        b.animated = !std::all_of(from.curves.begin(), from.curves.end(), Constant);
        for (const AnimationCurve& c : from.curves) {
            Curve copy;
            copy.path = c.path;
            copy.property = c.property;
            copy.keys.keys = c.keys;
            g->curves.push_back(std::move(copy));
        }
    }
    return g;
}

void Animator::Awake() {
    world().System<AnimatorSystem>().Add(*this);
    Rebind();
}

// With keepAnimatorStateOnDisable set, the state, clip time and parameter values survive being
// disabled. Otherwise enabling again restores the defaults and restarts from the default state.
void Animator::OnEnable() {
    // Awake has just set things up on the first enable.
    if (initialised_ && !keepAnimatorStateOnDisable) Rebind();
    initialised_ = true;
}

void Animator::OnDestroy() {
    // Uses FindSystem, whose result may be null, and then there is no list to leave.
    if (auto* s = world().FindSystem<AnimatorSystem>()) s->Remove(*this);
}

// Restores the default parameter values, binds the graph again and enters the start state, which
// is the first one if no default is named. Edits to the lists that leave their sizes unchanged
// take effect through this call.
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

// The slots are built in raw arena memory, so plain delete must not be used. Each slot is
// destroyed first, then the block goes back with the same size and alignment it was requested
// with.
void Animator::SlotsDeleter::operator()(CurveSlot* slots) const {
    std::destroy_n(slots, count);
    ObjectArena::Free(slots, count * sizeof(CurveSlot), alignof(CurveSlot));
}

// A cheap test for every step: it compares list sizes, not contents.
bool Animator::IsBound() const {
    return graph_ && graph_->parameters.size() == parameters.size() &&
           graph_->states.size() == states.size() && graph_->transitions.size() == transitions.size();
}

// Fetches the graph for the present lists and resets what depended on the old one. Parameter
// values are kept, and so is the current state while its index still exists.
void Animator::Bind() {
    graphOwner_ = Graph::Of(*this);
    // The raw pointer is what the steps read, and graphOwner_ keeps its target alive, so the two
    // must be replaced together.
    graph_ = graphOwner_.get();
    // One slot for each curve of every state, at the same index as the curve in the graph. The
    // slots are per animator, since the graph is shared while targets and last written values are
    // not.
    const size_t count = graph_->curves.size();
    void* memory = ObjectArena::Allocate(count * sizeof(CurveSlot), alignof(CurveSlot));
    auto* slots = static_cast<CurveSlot*>(memory);
    std::uninitialized_value_construct_n(slots, count);
    curveSlots_ = std::unique_ptr<CurveSlot[], SlotsDeleter>(slots, SlotsDeleter{count});
    // The values follow a parameter list that grew (the graph is bound again whenever it changes size).
    if (values_.size() != parameters.size()) values_.resize(parameters.size());
    if (current_ >= static_cast<int>(graph_->states.size())) current_ = -1;
    // New slots know no target and no written value, and earlier check results came from the old
    // tables. Both flags force the next step to do the full work, and the remembered parameter
    // index is dropped because the list may have changed.
    transitionsDirty_ = true;
    curvesPending_ = true;
    foundIndex_ = -1;
    CopyCurrentLookups();
}

// Copies what the start of a step asks about the current state into the animator, so that an idle
// step can be decided without reading the state's entry in the graph.
void Animator::CopyCurrentLookups() {
    if (current_ < 0) {
        currentReads_ = graph_->anyReads;
        currentExits_ = currentAnimated_ = false;
        return;
    }
    const Graph::State& b = graph_->states[static_cast<size_t>(current_)];
    currentReads_ = b.reads;
    currentExits_ = !b.exitTimes.empty();
    currentAnimated_ = b.animated;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name, AnimatorControllerParameterType type) const {
    // The value list follows the parameter list; a scene loaded after Awake may have grown it.
    const size_t n = std::min(parameters.size(), values_.size());
    if (!graph_ || graph_->parameters.size() != parameters.size()) {
        for (size_t i = 0; i < n; ++i)
            if (parameters[i].name == name && parameters[i].type == type) return static_cast<int>(i);
        return -1;
    }
    const uint32_t hash = Fnv1a(name);
    for (size_t i = 0; i < n; ++i) {
        const Graph::Parameter& b = graph_->parameters[i];
        // The hash is compared first because it rules out most entries cheaply. The name
        // comparison then settles the match, since different names can share a hash.
        if (b.hash == hash && b.type == type && b.name == name) return static_cast<int>(i);
    }
    return -1;
}

// Only the hash is known here, so no name can be compared. The last hit is remembered, which makes
// repeated calls with the same id and type skip the search. It is used only while the graph fits
// the list.
int Animator::FindParameter(int id, AnimatorControllerParameterType type) const {
    const uint32_t hash = static_cast<uint32_t>(id);
    const size_t n = std::min(parameters.size(), values_.size());
    const bool bound = graph_ && graph_->parameters.size() == parameters.size();
    if (bound && foundIndex_ >= 0 && foundHash_ == hash && foundType_ == type &&
        static_cast<size_t>(foundIndex_) < n)
        return foundIndex_;
    for (size_t i = 0; i < n; ++i) {
        bool same = bound ? graph_->parameters[i].hash == hash && graph_->parameters[i].type == type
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

// Marks the parameter for the next transition check. Parameters that share a bit can cause a
// needless check, but never a missed one. An index the graph does not know forces a full check
// instead.
void Animator::ValueChanged(int index) {
    const auto i = static_cast<size_t>(index);
    if (graph_ && i < graph_->parameters.size())
        changed_ |= graph_->parameters[i].bit;
    else
        transitionsDirty_ = true;
}

// Index -1, from a name or id that was not found, is ignored here and in the two setters below.
// The value is stored before the threshold test, so getters see it even when no check is needed.
void Animator::SetFloatAt(int index, float value) {
    if (index < 0) return;
    float& f = values_[static_cast<size_t>(index)].f;
    const float before = f;
    f = value;
    if (before == value) return;
    const auto i = static_cast<size_t>(index);
    if (graph_ && i < graph_->parameters.size()) {
        // A float is only ever compared with thresholds: while it stays on the same side of each, no
        // condition's outcome changes (a NaN is on no side, and so changes nothing either).
        const Graph::Parameter& p = graph_->parameters[i];
        const float* t = graph_->thresholds.data() + p.firstThreshold;
        bool crosses = false;
        // Both comparisons are needed because standing exactly on a threshold is a place of its
        // own. With a threshold of 0.1, going from 0.05 to 0.08 crosses nothing, while 0.05 to 0.3
        // and also 0.1 to 0.2 do.
        for (size_t k = 0; k < p.thresholdCount && !crosses; ++k)
            crosses = (before > t[k]) != (value > t[k]) || (before < t[k]) != (value < t[k]);
        if (!crosses) return;
    }
    ValueChanged(index);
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

// A trigger is a stored bool that stays set until a transition consumes it or ResetTrigger clears
// it. Setting it twice before then counts once.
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

// The type must match as well as the name. Asking for a missing parameter, or one of another type,
// gives zero or false in all the getters.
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

// The argument is ignored. Without a current state the default-constructed info is returned.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (current_ < 0 || !graph_) return info;
    const Graph::State& s = graph_->states[static_cast<size_t>(current_)];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    info.normalizedTime = NormalizedTime();
    return info;
}

// Counts passes as well as position and does not wrap: 5 s into a 2 s clip is 2.5, looping or not.
// An exit time of 2 therefore means after two passes. A state without length stays at 0.
float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    const Graph::State& s = graph_->states[static_cast<size_t>(current_)];
    return s.length > 0 ? time_ / s.length : 0;
}

// An unknown name leaves everything as it was. Naming the current state starts it again at the
// given time.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!IsBound()) Bind();
    int s = FindState(stateName);
    if (s >= 0) Enter(s, normalizedTime);
}

void Animator::Enter(int state, float normalizedTime) {
    if (!IsBound()) Bind();
    current_ = state;
    // A negative start is raised to 0, while one above 1 is kept. Starting a 2 s clip at 0.5 sets
    // the time to 1 s.
    time_ = std::max(0.0f, normalizedTime) * graph_->states[static_cast<size_t>(state)].length;
    // The last check was made for the state just left, so its outcome says nothing about this one.
    transitionsDirty_ = true;
    CopyCurrentLookups();
    // Writes the first pose at once, so the objects do not show the old state's pose until the
    // next step.
    ApplyCurves(true);
}

// Needs a bound graph, since the index is used on the value list unchecked. A mode that does not
// suit the parameter's type gives false.
bool Animator::ConditionHolds(int condition) const {
    const Graph::Condition& c = graph_->conditions[static_cast<size_t>(condition)];
    if (c.parameter < 0) return false; // a condition on a parameter this animator lacks never holds
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    switch (graph_->parameters[static_cast<size_t>(c.parameter)].type) {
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
            // The threshold is a float and is rounded to the nearest whole number before
            // comparing, so 2.6 is matched by 3.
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

// The exit time and all conditions must hold together. With an exit time and no conditions, time
// alone decides.
bool Animator::TransitionReady(int index) const {
    const Graph::Transition& t = graph_->transitions[static_cast<size_t>(index)];
    if (t.conditionCount == 0 && !t.hasExitTime) return false; // would fire every frame
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    for (size_t k = 0; k < t.conditionCount; ++k)
        if (!ConditionHolds(static_cast<int>(t.firstCondition + k))) return false;
    return true;
}

// Clears the triggers this transition tested, so that one SetTrigger call does not fire it again.
// Conditions on other types have trigger -1, which SetBoolAt ignores.
void Animator::Fire(int index) {
    const Graph::Transition& t = graph_->transitions[static_cast<size_t>(index)];
    const int target = t.target;
    for (size_t k = 0; k < t.conditionCount; ++k)
        SetBoolAt(graph_->conditions[t.firstCondition + k].trigger, false);
    Enter(target, 0);
}

// The outcome of the last check holds while the state is the same, no parameter a transition that
// can leave it reads has changed and the normalized time has not passed one of their exit times.
bool Animator::TransitionsMayFire() const {
    if (transitionsDirty_ || (changed_ & currentReads_)) return true;
    if (!currentExits_) return false; // without a state there are none: the normalized time stays 0
    const float n = NormalizedTime();
    // Looks for an exit time passed since the last check, in either direction. With an exit time
    // of 0.9, moving from 0.85 to 0.95 asks for a check, and moving on to 1.2 does not.
    for (float exit : graph_->states[static_cast<size_t>(current_)].exitTimes)
        if ((checkedNormalizedTime_ < exit) != (n < exit)) return true;
    return false;
}

// Any-state transitions come first, then the current state's own, each in list order; at most one
// fires per step.
bool Animator::TryTransitions() {
    // The records are cleared before the search, not after it. Firing enters a state and marks the
    // transitions dirty again, and that mark must last until the next step so the new state gets
    // checked.
    transitionsDirty_ = false;
    changed_ = 0;
    checkedNormalizedTime_ = NormalizedTime();
    for (int index : graph_->anyStateTransitions) {
        const Graph::Transition& t = graph_->transitions[static_cast<size_t>(index)];
        if (t.target < 0) continue;
        // Without this test, an any-state transition on a bool that stays true would restart its
        // target on every step. The flag is read only here: a state's own transition back to
        // itself is not held back.
        if (t.target == current_ && !t.canTransitionToSelf) continue;
        if (!TransitionReady(index)) continue;
        Fire(index);
        return true;
    }
    if (current_ < 0) return false;
    for (int index : graph_->states[static_cast<size_t>(current_)].transitions) {
        if (graph_->transitions[static_cast<size_t>(index)].target < 0) continue;
        if (!TransitionReady(index)) continue;
        Fire(index);
        return true;
    }
    return false;
}

// Transitions come before time, so the state just entered already advances by this step's time, at
// its own speed.
void Animator::Advance(float dt) {
    if (!IsBound()) Bind();
    if (TransitionsMayFire()) TryTransitions();
    if (current_ < 0) return;
    AdvanceTime(dt * speed * graph_->states[static_cast<size_t>(current_)].speed);
}

void Animator::AdvanceTime(float dt) {
    const int state = current_;
    const Graph::State& s = graph_->states[static_cast<size_t>(state)];
    // The lower bound avoids dividing by zero below. A clip with no length is treated as lasting
    // 0.0001 s.
    const float length = std::max(s.length, 1e-4f);
    const float before = time_;
    // A negative step, for example from a negative speed, holds the clip still and does not play
    // it backwards.
    time_ += std::max(dt, 0.0f);
    if (!s.loop) {
        // A clip that does not loop ends once per entry; its time keeps counting so that exit times
        // above 1 still work.
        bool ended = before < length && time_ >= length;
        // The end pose is written before the message goes out, so the receiver finds the objects
        // in place.
        ApplyCurves(false);
        if (!ended || s.endOperation.empty()) return;
        std::string op = s.endOperation; // the operation may rebind the animator
        gameObject().SendMessage(op);
        return;
    }
    // Counts the clip ends crossed in this step. With a length of 0.5, going from 0.4 to 1.7 gives
    // 3 - 0 = 3 calls. A step to 3.4 would give 6, which the limit below cuts to 4.
    int passes = static_cast<int>(std::floor(time_ / length)) - static_cast<int>(std::floor(before / length));
    ApplyCurves(false);
    if (passes <= 0 || s.endOperation.empty()) return;
    std::string op = s.endOperation; // the operation may rebind the animator
    for (int i = 0; i < std::min(passes, kMaxEndCallsPerStep); ++i) {
        // A receiver may destroy the animator or move it to another state. The remaining calls
        // belong to the old clip and are dropped.
        if (destroyed() || current_ != state) break;
        gameObject().SendMessage(op);
    }
}

GameObject* Animator::CurveTarget(CurveSlot& slot, const std::string& path) {
    if (path.empty()) return &gameObject();
    // A target found once is kept while it lives: reading its name chain again every frame cost a
    // cache miss per curve. Limit: a target renamed or moved elsewhere keeps being animated until
    // Rebind().
    if (GameObject* cached = slot.target.get()) return cached;
    GameObject* found = gameObject().Find(path);
    // A newly found object has received nothing yet. Clearing the flag makes the next pass write
    // even if the value equals the one the previous target got.
    slot.written = false;
    slot.target = found;
    slot.transform = found ? &found->transform() : nullptr;
    return found;
}

// The stages are meant to run in order with other work in between, because each one reads memory
// that the one before asked for. Stage 0 fetches the animator, stage 1 its slots, and any later
// stage the targets.
void Animator::Prefetch(int stage) const {
    switch (stage) {
    case 0:
        __builtin_prefetch(this);
        __builtin_prefetch(&graph_);
        __builtin_prefetch(&states);
        break;
    case 1: {
        // The owner's line with its active flag, and every line the current state's slots span (a
        // walk's three slots cross two or three).
        gameObject().PrefetchActive();
        if (current_ < 0 || !graph_) break;
        const Graph::State& s = graph_->states[static_cast<size_t>(current_)];
        const char* first = reinterpret_cast<const char*>(curveSlots_.get() + s.firstCurve);
        const char* end = reinterpret_cast<const char*>(curveSlots_.get() + s.firstCurve + s.curveCount);
        for (const char* line = first; line < end; line += 64)
            __builtin_prefetch(line);
        // The slots need not start on a cache line boundary. If 100 bytes begin at offset 40 of a
        // line, the loop touches offsets 40 and 104, and the last byte, at 139, lies in a third
        // line.
        if (s.curveCount > 0) __builtin_prefetch(end - 1);
        break;
    }
    default: {
        // A clip whose values do not move normally skips its curve pass, so its targets are not
        // worth fetching.
        if (current_ < 0 || !graph_ || !currentAnimated_) break;
        const Graph::State& s = graph_->states[static_cast<size_t>(current_)];
        for (size_t k = 0; k < s.curveCount && k < 4; ++k) {
            const CurveSlot& slot = curveSlots_[s.firstCurve + k];
            slot.target.Prefetch();
            // The raw pointer is used here only as an address to prefetch. A prefetch of a stale
            // address does not fault, so no check that the target still lives is needed.
            if (Transform* t = slot.transform) __builtin_prefetch(t);
        }
        break;
    }
    }
}

// Works from the address alone and reads nothing of the animator. It covers the members from
// graph_ to foundType_, so their order in the class matters: a member moved out of that span is no
// longer fetched.
void Animator::PrefetchParametersAt(const void* animator) {
    if (!animator) return;
    const char* at = static_cast<const char*>(animator);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    const char* to = at + offsetof(Animator, foundType_);
    for (const char* line = at + offsetof(Animator, graph_); line < to; line += 64)
        __builtin_prefetch(line);
#pragma GCC diagnostic pop
    __builtin_prefetch(to);
}

// On entering a state every curve writes; after that a curve writes only when its value differs from
// what it wrote last, and a pass is skipped whole when nothing can differ.
void Animator::ApplyCurves(bool entering) {
    if (current_ < 0) return;
    const Graph::State& s = graph_->states[static_cast<size_t>(current_)];
    if (s.curveCount == 0) return;
    float length = std::max(s.length, 1e-4f);
    // For a 2 s clip at time 5 this gives 1 when looping and 2 when not. A finished clip thus
    // stays at the same t, and the test below skips its passes.
    float t = s.loop ? std::fmod(time_, length) : std::min(time_, length);
    if (!entering && !curvesPending_ && (!currentAnimated_ || t == appliedClipTime_)) return;
    appliedClipTime_ = t;
    curvesPending_ = false;
    for (size_t k = 0; k < s.curveCount; ++k) {
        const Graph::Curve& c = graph_->curves[s.firstCurve + k];
        if (c.keys.keys.empty()) continue;
        CurveSlot& slot = curveSlots_[s.firstCurve + k];
        GameObject* target = CurveTarget(slot, c.path);
        if (!target) {
            curvesPending_ = true; // it may appear later
            continue;
        }
        Vec3 value = c.keys.Evaluate(t);
        // On entry the comparison is skipped, because a curve of another state may have moved the
        // same object since this slot last wrote.
        if (!entering && slot.written && slot.value == value) continue;
        Write(target->transform(), c.property, value);
        slot.value = value;
        slot.written = true;
    }
}

ENGINE_REGISTER_COMPONENT(Animator);

} // namespace engine
