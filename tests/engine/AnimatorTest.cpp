#include "engine/Animator.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;
using nlohmann::json;
using testing_support::Recorder;

namespace {

// A chest lid as a scene would set it up: a looping idle, a one-shot "Open" that reports its end, and
// a way back once the clip is over.
const char* kLid = R"({
  "name": "Lid",
  "children": [{"name": "Hinge"}],
  "components": [
    {"type": "Recorder", "label": "lid"},
    {"type": "Animator",
     "parameters": [
       {"name": "open", "type": "Trigger"},
       {"name": "shake", "type": "Trigger"},
       {"name": "Carrying", "type": "Bool"},
       {"name": "ActionIndex", "type": "Int", "defaultInt": 3},
       {"name": "Movement Magnitude", "type": "Float"}],
     "states": [
       {"name": "Idle", "length": 1, "loop": true},
       {"name": "Open", "length": 0.5, "endOperation": "Tick",
        "curves": [{"path": "Hinge", "property": "LocalRotation",
                    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-90, 0, 0]}]}]},
       {"name": "Shake", "length": 0.25, "loop": true, "endOperation": "Tick"}],
     "transitions": [
       {"from": "Idle", "to": "Open", "conditions": [{"mode": "If", "parameter": "open"}]},
       {"from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 2},
       {"from": "Any State", "to": "Shake", "conditions": [{"mode": "If", "parameter": "shake"}]}]}
  ]})";

struct AnimatorTest : ::testing::Test {
    void SetUp() override {
        Recorder::Log().clear();
        std::string error;
        lid = SceneIO::InstantiateJson(world, json::parse(kLid), nullptr, "lid", &error);
        ASSERT_NE(lid, nullptr) << error;
        animator = lid->GetComponent<Animator>();
        recorder = lid->GetComponent<Recorder>();
    }
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.Frame(dt);
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }

    World world;
    GameObject* lid = nullptr;
    Animator* animator = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
    Run(0.3f);
    EXPECT_EQ(State(), "Idle");
    animator->SetTrigger("open");
    world.Frame(0.02f);
    EXPECT_EQ(State(), "Open");
    EXPECT_FALSE(animator->GetTrigger("open")) << "the transition consumes its trigger";
    // Exit time 2 means two clip lengths in the state, then back to Idle, and not into Open again.
    Run(1.1f);
    EXPECT_EQ(State(), "Idle");
    Run(1.0f);
    EXPECT_EQ(State(), "Idle");
    // A trigger no transition of the current state uses waits until one can take it.
    animator->SetTrigger("shake");
    world.Frame(0.02f);
    EXPECT_EQ(State(), "Shake");
    animator->SetTrigger("shake"); // any-state transitions do not re-enter their own target
    Run(0.1f);
    EXPECT_EQ(State(), "Shake");
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, EndOperationOncePerPlayOfAOneShotClipAndEveryLoopOfALoopingOne) {
    animator->SetTrigger("open");
    Run(0.9f);
    EXPECT_EQ(recorder->ticks, 1);
    animator->Play("Open");
    Run(0.9f);
    EXPECT_EQ(recorder->ticks, 2);
    // The clip's last key holds once the clip is over.
    Quat hinge = lid->Find("Hinge")->transform().localRotation();
    EXPECT_NEAR(glm::dot(hinge, math::Euler({-90, 0, 0})), 1.0f, 1e-4f);

    recorder->ticks = 0;
    animator->Play("Shake");
    Run(1.1f); // four passes of 0.25 s
    EXPECT_EQ(recorder->ticks, 4);
}

TEST_F(AnimatorTest, ClipCurveMovesTheNamedChild) {
    animator->SetTrigger("open");
    world.Frame(0.02f); // enters Open and plays 0.02 s of it
    world.Frame(0.23f);
    Quat hinge = lid->Find("Hinge")->transform().localRotation();
    EXPECT_NEAR(glm::dot(hinge, math::Euler({-45, 0, 0})), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndStartsOverWhenEnabled) {
    animator->SetTrigger("open");
    world.Frame(0.02f);
    Run(0.1f);
    float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    animator->SetEnabled(false);
    Run(1.0f);
    EXPECT_EQ(State(), "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
    EXPECT_EQ(recorder->ticks, 0);

    lid->SetActive(false); // an inactive object's animator does not step either
    animator->SetEnabled(true);
    Run(1.0f);
    EXPECT_EQ(recorder->ticks, 0);

    animator->SetInteger("ActionIndex", 7);
    lid->SetActive(true);
    EXPECT_EQ(State(), "Idle") << "enabling again starts from the default state";
    EXPECT_EQ(animator->GetInteger("ActionIndex"), 3) << "and with the default parameters";

    animator->keepAnimatorStateOnDisable = true;
    animator->SetTrigger("open");
    world.Frame(0.02f);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(State(), "Open");
}

// Lids of one template share what their steps read; each keeps its own state, values and children,
// and one whose lists change goes its own way without touching the others.
TEST_F(AnimatorTest, AnimatorsWithTheSameListsStayApart) {
    std::string error;
    GameObject* other = SceneIO::InstantiateJson(world, json::parse(kLid), nullptr, "lid", &error);
    ASSERT_NE(other, nullptr) << error;
    auto* second = other->GetComponent<Animator>();
    auto hinge = [](GameObject* o) { return o->Find("Hinge")->transform().localEulerAngles().x; };
    world.Frame(0.02f);
    animator->SetTrigger("open");
    second->SetFloat("Movement Magnitude", 2);
    Run(0.3f);
    EXPECT_EQ(State(), "Open");
    EXPECT_EQ(second->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_EQ(animator->GetFloat("Movement Magnitude"), 0);
    EXPECT_GT(std::abs(hinge(lid)), 1.0f) << "the lid opens";
    EXPECT_EQ(hinge(other), 0.0f) << "the other lid's hinge is its own";

    // The second lid learns a new way out of Idle; the first keeps the old lists.
    second->transitions[0].conditions[0].parameter = "shake";
    second->transitions[2].conditions[0].parameter = "open";
    second->Rebind();
    animator->Play("Idle");
    animator->SetTrigger("open");
    second->SetTrigger("open");
    world.Frame(0.02f);
    EXPECT_EQ(State(), "Open");
    EXPECT_EQ(second->GetCurrentAnimatorStateInfo().name, "Shake");
}

// A three-state machine built in code: A leaves for B on "go" once its exit time has passed, B leaves
// for C as soon as "speed" is low; "noise" is read by no transition at all.
struct Machine {
    Machine() {
        GameObject* o = world.CreateObject("o");
        arm = world.CreateObject("Arm", o);
        a = o->AddComponent<Animator>();
        a->parameters = {{"go", AnimatorControllerParameterType::Bool},
                         {"speed", AnimatorControllerParameterType::Float, 1},
                         {"noise", AnimatorControllerParameterType::Float}};
        a->states.resize(3);
        for (int i = 0; i < 3; ++i) {
            a->states[i].name = std::string(1, static_cast<char>('A' + i));
            a->states[i].loop = true;
        }
        // A holds the arm still, B swings it.
        a->states[0].curves = {{"Arm", AnimatedProperty::LocalPosition, {{0, {0, 1, 0}}, {1, {0, 1, 0}}}}};
        a->states[1].curves = {{"Arm", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}};
        AnimatorStateTransition ab;
        ab.from = "A";
        ab.to = "B";
        ab.hasExitTime = true;
        ab.exitTime = 1.5f;
        ab.conditions = {{AnimatorConditionMode::If, "go", 0}};
        AnimatorStateTransition bc;
        bc.from = "B";
        bc.to = "C";
        bc.conditions = {{AnimatorConditionMode::Less, "speed", 0.01f}};
        a->transitions = {ab, bc};
        a->Rebind();
    }
    std::string State() const { return a->GetCurrentAnimatorStateInfo().name; }
    float Time() const { return a->GetCurrentAnimatorStateInfo().normalizedTime; }
    // Steps until the state changes or the time is up; the normalized time the old state reached.
    float RunUntilLeaving(float seconds, const std::function<void(int)>& eachFrame = {}) {
        std::string from = State();
        float reached = 0;
        for (int frame = 0; frame * 0.02f < seconds && State() == from; ++frame) {
            if (eachFrame) eachFrame(frame);
            reached = Time();
            world.Frame(0.02f);
        }
        return reached;
    }
    World world;
    Animator* a = nullptr;
    GameObject* arm = nullptr;
};

TEST(AnimatorChecks, ExitTimeAndConditionFireWhicheverComesLast) {
    {
        Machine m; // the condition holds first: the exit time decides
        m.a->SetBool("go", true);
        float reached = m.RunUntilLeaving(3, [&](int) { m.a->SetFloat("noise", m.Time()); });
        EXPECT_EQ(m.State(), "B");
        EXPECT_GE(reached, 1.5f);
        EXPECT_LT(reached, 1.5f + 0.03f) << "fired the first step past the exit time";
    }
    {
        Machine m; // the exit time passes first: the condition decides, long after
        m.RunUntilLeaving(2.5f);
        EXPECT_EQ(m.State(), "A");
        m.a->SetBool("go", true);
        m.world.Frame(0.02f);
        EXPECT_EQ(m.State(), "B");
    }
    {
        Machine m; // entering at a time past the exit time
        m.a->SetBool("go", true);
        m.a->Play("A", 2);
        m.world.Frame(0.02f);
        EXPECT_EQ(m.State(), "B");
    }
}

TEST(AnimatorChecks, AParameterChangedWhereNothingReadsItCountsInTheNextStateThatDoes) {
    Machine m;
    m.world.Frame(0.02f);
    m.a->SetFloat("speed", 0); // A's transitions do not read it
    m.a->SetBool("go", true);  // but this one, before A's exit time: A checks and stays
    m.world.Frame(0.02f);
    m.world.Frame(0.02f);
    EXPECT_EQ(m.State(), "A");
    m.a->Play("B");
    m.world.Frame(0.02f);
    EXPECT_EQ(m.State(), "C") << "B reads the speed set while in A";

    m.a->SetFloat("speed", 1);
    m.a->Play("B");
    m.world.Frame(0.02f);
    EXPECT_EQ(m.State(), "B");
    m.a->SetFloat(Animator::StringToHash("speed"), 0);
    m.world.Frame(0.02f);
    EXPECT_EQ(m.State(), "C");
}

TEST(AnimatorChecks, ListsGrownAfterTheFirstStepAreRead) {
    Machine m;
    m.a->SetFloat("noise", 0.5f);
    m.world.Frame(0.02f);
    for (const char* extra : {"e1", "e2", "e3", "e4"}) // past the values an animator keeps inline
        m.a->parameters.push_back({extra, AnimatorControllerParameterType::Int});
    m.a->parameters.push_back({"back", AnimatorControllerParameterType::Trigger});
    AnimatorState d;
    d.name = "D";
    m.a->states.push_back(d);
    AnimatorStateTransition any;
    any.to = "D";
    any.conditions = {{AnimatorConditionMode::If, "back", 0}};
    m.a->transitions.push_back(any);
    m.world.Frame(0.02f);
    m.a->SetTrigger("back");
    m.world.Frame(0.02f);
    EXPECT_EQ(m.State(), "D");
    EXPECT_FALSE(m.a->GetTrigger("back"));
    EXPECT_EQ(m.a->GetFloat("noise"), 0.5f) << "values kept as the list grew";
    m.a->SetInteger("e4", 4);
    EXPECT_EQ(m.a->GetInteger("e4"), 4);
    m.a->parameters.resize(3); // and as it shrinks back
    m.world.Frame(0.02f);
    EXPECT_EQ(m.a->GetFloat("noise"), 0.5f);
}

TEST(AnimatorChecks, ClipsWriteOnEntryAndFollowTheirChildren) {
    Machine m;
    auto arm = [&] { return m.a->gameObject().Find("Arm")->transform().localPosition(); };
    EXPECT_EQ(arm(), Vec3(0, 1, 0)) << "a still clip writes on entry";
    m.a->Play("B", 0.25f);
    m.world.Frame(0.02f);
    EXPECT_NEAR(arm().x, 0.27f, 1e-4f);
    m.a->Play("A");
    EXPECT_EQ(arm(), Vec3(0, 1, 0)) << "and again on entering it again";

    // A child that is replaced, or one that appears only after the state began, is still animated.
    m.a->Play("B");
    m.world.Frame(0.02f);
    m.world.Destroy(m.arm);
    GameObject* second = m.world.CreateObject("Arm", &m.a->gameObject());
    m.world.Frame(0.02f);
    EXPECT_GT(second->transform().localPosition().x, 0.0f);
    m.world.Destroy(second);
    m.world.Frame(0.02f);
    m.a->Play("A");
    GameObject* late = m.world.CreateObject("Arm", &m.a->gameObject());
    m.world.Frame(0.02f);
    EXPECT_EQ(late->transform().localPosition(), Vec3(0, 1, 0));
}

template <class E> E Named(const char* name) {
    auto names = EnumNames<E>::names();
    return static_cast<E>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(AnimatorConditions, EachModeAgainstItsParameterType) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    auto setF = [](float v) { return [v](Animator& a) { a.SetFloat("p", v); }; };
    auto setI = [](int v) { return [v](Animator& a) { a.SetInteger("p", v); }; };
    auto setB = [](bool v) { return [v](Animator& a) { a.SetBool("p", v); }; };
    const std::vector<Case> cases = {
        {"Float", "Greater", 0.1f, setF(0.2f), true},
        {"Float", "Greater", 0.1f, setF(0.1f), false},
        {"Float", "Less", 0.1f, setF(0.05f), true},
        {"Float", "Less", 0.1f, setF(0.1f), false},
        {"Int", "Equals", 1, setI(1), true},
        {"Int", "Equals", 1, setI(0), false},
        {"Int", "NotEqual", 1, setI(0), true},
        {"Int", "Greater", 1, setI(2), true},
        {"Int", "Greater", 1, setI(1), false},
        {"Int", "Less", 1, setI(0), true},
        {"Bool", "If", 0, setB(true), true},
        {"Bool", "If", 0, setB(false), false},
        {"Bool", "IfNot", 0, setB(false), true},
        {"Bool", "IfNot", 0, setB(true), false},
        // By id, looked up once as callers that set a parameter each frame do.
        {"Float", "Greater", 0.1f, [](Animator& a) { a.SetFloat(Animator::StringToHash("p"), 0.2f); }, true},
        {"Int", "Equals", 1, [](Animator& a) { a.SetInteger(Animator::StringToHash("p"), 1); }, true},
        {"Bool", "If", 0, [](Animator& a) { a.SetBool(Animator::StringToHash("p"), true); }, true},
        {"Trigger", "If", 0, [](Animator& a) { a.SetTrigger(Animator::StringToHash("p")); }, true},
        {"Trigger", "If", 0, [](Animator& a) { a.SetTrigger(Animator::StringToHash("q")); }, false},
        {"Float", "Greater", 0.5f, [](Animator& a) { a.SetInteger(Animator::StringToHash("p"), 1); }, false},
        // Setters of another type leave the parameter alone.
        {"Int", "Equals", 1, [](Animator& a) { a.SetFloat("p", 1); }, false},
        {"Float", "Greater", 0.5f, [](Animator& a) { a.SetInteger("p", 1); }, false},
        {"Trigger", "If", 0, [](Animator& a) { a.SetBool("p", true); }, false},
        {"Trigger", "If", 0, [](Animator& a) { a.SetTrigger("p"); }, true},
        {"Trigger", "If", 0,
         [](Animator& a) {
             a.SetTrigger("p");
             a.ResetTrigger("p");
         },
         false},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* o = world.CreateObject("o");
        auto* a = o->AddComponent<Animator>();
        a->parameters.resize(1);
        a->parameters[0].name = "p";
        a->parameters[0].type = Named<AnimatorControllerParameterType>(c.type);
        auto mode = Named<AnimatorConditionMode>(c.mode);
        a->states.resize(2);
        a->states[0].name = "A";
        a->states[1].name = "B";
        a->states[0].loop = a->states[1].loop = true;
        AnimatorStateTransition t;
        t.from = "A";
        t.to = "B";
        t.conditions.push_back({mode, "p", c.threshold});
        a->transitions = {t};
        a->Rebind();
        c.set(*a);
        world.Frame(0.02f);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, c.moves ? "B" : "A")
            << c.type << " " << c.mode << " " << c.threshold;
    }
}

} // namespace
