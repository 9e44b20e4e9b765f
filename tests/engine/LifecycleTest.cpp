/*
 * These tests drive a World frame by frame and check when component callbacks, timed calls and
 * coroutines run, and when they stop. Recorder components write "label:Event" lines to one shared
 * log, and most tests clear it, make a change, run frames of a chosen length and compare the log
 * with the exact lines or counts they expect. Objects are created and switched between frames or
 * from inside an Update, since the two cases are scheduled differently. The last two tests leave
 * the log aside and compare the world's structure stamp before and after a change.
 */
#include "engine/Routine.h"
#include "engine/World.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;
using testing_support::Recorder;

namespace {

struct LifecycleTest : ::testing::Test {
    // The log is reached without an instance and outlives each test's world, so lines from an
    // earlier test would otherwise show up in the exact comparisons here.
    void SetUp() override { Recorder::Log().clear(); }
    World world;
    std::vector<std::string>& log = Recorder::Log();
};

// The label is set after AddComponent returns, so the creation calls carry the default "r" and
// everything later carries "a". The first 0.02 s frame logs no FixedUpdate; the second logs one,
// ahead of Update, and no second Start.
TEST_F(LifecycleTest, FrameOrderAndStartBeforeFirstUpdate) {
    GameObject* o = world.CreateObject("A");
    o->AddComponent<Recorder>()->label = "a";
    // Awake and OnEnable ran at creation with the default label.
    ASSERT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();
    world.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    world.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// Destroying the parent must empty handles to the child and to the child's component too, not just
// handles to the object named in the call.
TEST_F(LifecycleTest, DestroyIsDeferredButHandlesEmptyAtOnce) {
    GameObject* parent = world.CreateObject("P");
    GameObject* child = world.CreateObject("C", parent);
    auto* rec = child->AddComponent<Recorder>();
    rec->label = "c";
    Handle<GameObject> hp(parent);
    Handle<Recorder> hr(rec);
    world.Frame(0.01f);
    log.clear();
    world.Destroy(parent);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(log.empty()); // nothing runs until the frame ends
    world.Frame(0.01f);
    // The exact match also shows that a component awaiting destruction gets no Update or
    // LateUpdate in the frame that ends it.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

// Counts the removal notices the world sends its systems.
struct RemovalCounter : WorldSystem {
    explicit RemovalCounter(World&) {}
    void OnComponentRemoved(Component&) override { ++removed; }
    int removed = 0;
};

// However a component and the objects above it are destroyed within one frame, it gets its end-of-life
// calls once, and the lists it leaves keep the objects that stay, in order.
TEST_F(LifecycleTest, DestroyedTwiceInOneFrameEndsOnce) {
    enum class Order { ComponentThenObject, ObjectThenComponent, ComponentThenParent, ChildThenParent };
    // One world serves all four orders, so each round has to leave it empty and the removal count
    // starts again from zero.
    for (Order order : {Order::ComponentThenObject, Order::ObjectThenComponent, Order::ComponentThenParent,
                        Order::ChildThenParent}) {
        log.clear();
        auto& removals = world.System<RemovalCounter>();
        removals.removed = 0;
        GameObject* parent = world.CreateObject("P");
        GameObject* keep = world.CreateObject("Keep", parent);
        GameObject* child = world.CreateObject("C", parent);
        GameObject* last = world.CreateObject("Last", parent);
        auto* rec = child->AddComponent<Recorder>();
        rec->label = "c";
        // This frame gets Start and the first updates over with; the clear after it leaves only
        // end-of-life calls to compare.
        world.Frame(0.01f);
        log.clear();
        // The second Destroy in each pair meets something already marked, directly or through its
        // owner. The raw pointers can still be passed because nothing is freed before the frame
        // ends.
        switch (order) {
        case Order::ComponentThenObject:
            world.Destroy(rec);
            world.Destroy(child);
            break;
        case Order::ObjectThenComponent:
            world.Destroy(child);
            world.Destroy(rec);
            break;
        case Order::ComponentThenParent:
            world.Destroy(rec);
            world.Destroy(parent);
            break;
        case Order::ChildThenParent:
            world.Destroy(child);
            world.Destroy(parent);
            break;
        }
        world.Frame(0.01f);
        int o = static_cast<int>(order);
        EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"})) << o;
        EXPECT_EQ(removals.removed, 1) << o;
        bool parentStays = order == Order::ComponentThenObject || order == Order::ObjectThenComponent;
        // Where the parent went, its pointer is gone too: only a parent that stays is destroyed here.
        if (parentStays) {
            // C sat between Keep and Last, so this catches a removal that swaps the last child
            // into the gap or takes out a neighbour as well.
            EXPECT_EQ(parent->children(), (std::vector<GameObject*>{keep, last})) << o;
            world.Destroy(parent);
            world.Frame(0.01f);
        }
        EXPECT_EQ(world.objectCount(), 0u) << o;
    }
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndStartWaitsForActivation) {
    GameObject* root = world.CreateObject("Root");
    root->SetActive(false);
    auto* rec = world.CreateObject("Child", root)->AddComponent<Recorder>();
    // Awake has not run yet, so unlike on an active object the label is in place for it: the log
    // will show "c:Awake", not "r:Awake".
    rec->label = "c";
    EXPECT_TRUE(log.empty()); // an inactive object does not wake
    world.Frame(0.01f);
    EXPECT_TRUE(log.empty());
    root->SetActive(true);
    // Activation runs Awake and OnEnable inside SetActive itself, while Start waits for the next
    // frame. Switching off likewise calls OnDisable at once.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    world.Frame(0.01f);
    EXPECT_EQ(log.front(), "c:Start");
    log.clear();
    root->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
}

// Switches another component on during its Update.
struct Enabler : Component {
    ENGINE_COMPONENT(Enabler)
    Recorder* other = nullptr;
    // This runs in the middle of the Update phase, and again each frame when the target is already
    // enabled, so repeating the call must not list the target twice.
    void Update() override { other->SetEnabled(true); }
};

// Switched off, a component leaves the frame's lists; back on, it takes its old place among the others,
// however it came back (enabled, its object or a parent activated) and even while a phase runs.
TEST_F(LifecycleTest, ComponentsSwitchedOffAndOnKeepTheirPlaceInEveryPhase) {
    GameObject* parent = world.CreateObject("Parent");
    std::vector<Recorder*> r;
    for (const char* label : {"a", "b", "c", "d"}) {
        r.push_back(world.CreateObject(label, parent)->AddComponent<Recorder>());
        r.back()->label = label;
    }
    world.Frame(0.01f);
    // Runs one frame and returns the labels in the order their Update ran, e.g. "ad" when b and c
    // are off. The colon in ":Update" keeps LateUpdate and FixedUpdate lines out, and taking the
    // first character relies on one-letter labels. The full log of that frame stays available
    // afterwards.
    auto updates = [&] {
        log.clear();
        world.Frame(0.01f);
        std::string order;
        for (auto& line : log)
            if (line.ends_with(":Update")) order += line.front();
        return order;
    };
    r[1]->SetEnabled(false);
    r[2]->gameObject().SetActive(false);
    EXPECT_EQ(updates(), "ad");
    EXPECT_EQ(updates(), "ad");
    // c comes back before b, so a list that simply appended what returns would give "adcb".
    r[2]->gameObject().SetActive(true);
    r[1]->SetEnabled(true);
    EXPECT_EQ(updates(), "abcd");
    parent->SetActive(false);
    EXPECT_EQ(updates(), "");
    parent->SetActive(true);
    EXPECT_EQ(updates(), "abcd");

    // Off and on again within one frame: nothing missed.
    r[3]->SetEnabled(false);
    r[3]->SetEnabled(true);
    EXPECT_EQ(updates(), "abcd");
    // Brought back during the phase itself: from the next frame on, in its place.
    r[0]->SetEnabled(false);
    EXPECT_EQ(updates(), "bcd");
    world.CreateObject("Enabler")->AddComponent<Enabler>()->other = r[0];
    // The enabler starts and updates in this same frame, so a is switched on part-way through the
    // Update phase; the next frame is the first one checked.
    world.Frame(0.01f); // the enabler starts
    EXPECT_EQ(updates(), "abcd");
    // a must also be back in the other phases, and only once, although the enabler has by now
    // enabled it twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:LateUpdate"), 1);
}

TEST_F(LifecycleTest, TimedCallsRunByNameAndStopWithTheirComponent) {
    GameObject* o = world.CreateObject("A");
    auto* rec = o->AddComponent<Recorder>();
    // In 0.375 s the repeating call falls due at 0.1, 0.2 and 0.3, and the single one at 0.05,
    // which makes 4. The total lies well between 0.3 and 0.4, so rounding in the summed frame
    // times cannot change the count.
    rec->InvokeRepeating("Tick", 0.1f, 0.1f);
    rec->Invoke("Tick", 0.05f);
    for (int i = 0; i < 10; ++i)
        world.Frame(0.0375f); // 0.375 s: once + 3 repeats
    EXPECT_EQ(rec->ticks, 4);
    EXPECT_TRUE(rec->IsInvoking("Tick"));
    rec->CancelInvoke("Tick");
    EXPECT_FALSE(rec->IsInvoking("Tick"));
    rec->InvokeRepeating("Tick", 0.0f, 0.1f);
    // Reactivating does not bring the timer back: the 0.5 s that follow would otherwise add
    // several ticks to the 4.
    o->SetActive(false); // deactivation stops the component's timed work
    o->SetActive(true);
    for (int i = 0; i < 10; ++i)
        world.Frame(0.05f);
    EXPECT_EQ(rec->ticks, 4);

    // An object destroyed between frames is freed at the end of the next one: its timer, due in
    // that frame, stays silent, and another object's timer due with it still runs.
    GameObject* other = world.CreateObject("B");
    auto* gone = other->AddComponent<Recorder>();
    gone->label = "gone";
    rec->label = "kept";
    // With a one-second interval each timer can fall due only once in the 0.05 s frame below, so
    // the counts are exactly one or zero.
    gone->InvokeRepeating("Tick", 0.01f, 1);
    rec->InvokeRepeating("Tick", 0.01f, 1);
    world.Destroy(other);
    log.clear();
    world.Frame(0.05f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "kept:Tick"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "gone:Tick"), 0);
}

// The parameter is a reference held across the waits, so the caller's counter has to outlive the
// routine. Each step marks one stretch between suspensions: at the start, after the timed wait,
// and a frame later.
Routine Counter(int& steps, float wait) {
    ++steps;
    co_await WaitForSeconds{wait};
    ++steps;
    co_await NextFrame{};
    ++steps;
}

// Awaiting Counter holds this routine until the child has finished; after that it polls the
// condition, which the test meets by writing to steps itself.
Routine Outer(int& steps, std::vector<std::string>& order) {
    order.push_back("outer-start");
    co_await Counter(steps, 0.1f);
    order.push_back("outer-after-child");
    co_await WaitUntil{[&steps] { return steps >= 100; }};
    order.push_back("outer-end");
}

TEST_F(LifecycleTest, RoutinesWaitInGameTimeAndNest) {
    GameObject* o = world.CreateObject("A");
    auto* rec = o->AddComponent<Recorder>();
    int steps = 0;
    std::vector<std::string> order;
    RoutineHandle h = rec->StartCoroutine(Outer(steps, order));
    EXPECT_EQ(steps, 1); // ran at once up to the first wait
    EXPECT_TRUE(h.running());
    world.Frame(0.05f);
    EXPECT_EQ(steps, 1);
    // At half speed this 0.05 s frame adds 0.025, bringing the wait to 0.075 of 0.1; in unscaled
    // time it would be over. The next full-speed frame takes it to 0.125 and ends it.
    Time::SetTimeScale(0.5f); // waits are in game time
    world.Frame(0.05f);
    EXPECT_EQ(steps, 1);
    // The time scale is static state, not part of this world, so it must be back at 1 before other
    // tests run.
    Time::SetTimeScale(1);
    world.Frame(0.05f);
    EXPECT_EQ(steps, 2);
    world.Frame(0.01f);
    world.Frame(0.01f);
    EXPECT_EQ(steps, 3);
    // Counter finished at 3, so nothing else writes to steps, and this value alone releases the
    // WaitUntil.
    steps = 100;
    for (int i = 0; i < 3; ++i)
        world.Frame(0.01f);
    EXPECT_EQ(order.back(), "outer-end");
    EXPECT_FALSE(h.running());
}

TEST_F(LifecycleTest, RoutinesStopWhenTheirObjectIsDestroyedOrDeactivated) {
    int a = 0, b = 0;
    GameObject* o1 = world.CreateObject("A");
    GameObject* o2 = world.CreateObject("B");
    auto ha = o1->AddComponent<Recorder>()->StartCoroutine(Counter(a, 0.1f));
    auto hb = o2->AddComponent<Recorder>()->StartCoroutine(Counter(b, 0.1f));
    // Both routines are in their 0.1 s wait. The 1 s of frames below would finish them if either
    // were still being resumed.
    world.Destroy(o1);
    o2->SetActive(false);
    for (int i = 0; i < 20; ++i)
        world.Frame(0.05f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The first handle is asked after its component has been freed and must still answer.
    EXPECT_FALSE(ha.running());
    EXPECT_FALSE(hb.running());
}

struct Spawner : Component {
    ENGINE_COMPONENT(Spawner)
    void Update() override {
        // The flag limits this to a single spawn, so the counts in the test belong to one object.
        if (!spawned) {
            spawned = true;
            world().CreateObject("Spawned")->AddComponent<Recorder>()->label = "s";
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    world.CreateObject("S")->AddComponent<Spawner>();
    world.Frame(0.01f);
    // The spawner starts and updates in the first frame, so the new object appears while that
    // phase is running and must not join it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "s:Update"), 0);
    world.Frame(0.01f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "s:Start"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "s:Update"), 1);
}

} // namespace

TEST_F(LifecycleTest, StructureStampChangesWithWhatAWalkWouldMeet) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    GameObject* child = world.CreateObject("Child", a);
    GameObject* second = world.CreateObject("Second", a);
    GameObject* off = world.CreateObject("Off");
    off->SetActive(false);
    GameObject* underOff = world.CreateObject("UnderOff", off);
    auto* rec = child->AddComponent<Recorder>();
    world.Frame(0.02f);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changes;
    };
    // In order: each case starts from the world the one before left.
    const Case cases[] = {
        {"an object made", [&] { world.CreateObject("New", b); }, true},
        {"a component added", [&] { b->AddComponent<Recorder>(); }, true},
        {"an object switched off", [&] { second->SetActive(false); }, true},
        {"and on again", [&] { second->SetActive(true); }, true},
        {"an object moved to another parent", [&] { second->SetParent(b); }, true},
        {"an object moved among its siblings", [&] { second->SetSiblingIndex(0); }, true},
        {"a component destroyed", [&] { world.Destroy(rec); }, true},
        {"an object destroyed", [&] { world.Destroy(child); }, true},
        {"the destroyed ones freed", [&] { world.Frame(0.02f); }, true},
        {"a frame with nothing to free", [&] { world.Frame(0.02f); }, false},
        {"a move",
         [&] {
             a->transform().SetPosition({1, 2, 3});
         },
         false},
        {"a component switched off", [&] { b->GetComponent<Recorder>()->SetEnabled(false); }, false},
        {"an object switched under a parent that is off", [&] { underOff->SetActive(false); }, false},
    };
    // The stamp is read afresh for each case, so a case answers only for its own change.
    // Destroying and the later freeing each count as a change, while moving an object, disabling a
    // component or switching an object already hidden by its parent leaves the set of active
    // objects as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = world.structureStamp();
        c.change();
        EXPECT_EQ(world.structureStamp() != before, c.changes);
    }
}

// The inner block ends the first world before the second is made, so the new one may even sit at
// the same address; the stamp still has to tell them apart for anyone who kept the old value.
TEST(WorldStructureTest, ANewWorldNeverStartsWithAnOldOnesStamp) {
    uint64_t old = 0;
    {
        World first;
        first.CreateObject("A");
        old = first.structureStamp();
    }
    World second;
    EXPECT_NE(second.structureStamp(), old);
}
