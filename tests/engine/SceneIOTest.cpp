/*
 * Checks that JSON scenes and templates become live objects with the right fields and references,
 * and that a bad file leaves nothing in the world. The fixture points the assets root at a
 * temporary folder; tests write JSON there, load it into the fixture's world and compare the
 * objects or the error text. The assets root, the template cache and the Recorder log outlive a
 * single test, so the fixture resets them. The final test needs no files and parses its scene from
 * a string.
 */
#include "engine/SceneIO.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/AudioSource.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"
#include "engine/World.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using testing_support::Recorder;

namespace {

namespace fs = std::filesystem;

// Scene and template files in a folder of their own, as the assets folder.
struct SceneIOTest : ::testing::Test {
    // The old root is saved before it is replaced, since TearDown puts it back. The process id in
    // the folder name keeps simultaneous runs from writing over each other. The cache is emptied
    // because a template of the same name may have been loaded from another root.
    void SetUp() override {
        Recorder::Log().clear();
        dir = fs::temp_directory_path() / ("curator_scene_" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "scenes");
        oldRoot = Assets::Root();
        Assets::SetRoot(dir.string());
        SceneIO::ClearTemplateCache();
    }
    // The cache is cleared again so that no later test can be served a template from the folder
    // being deleted.
    void TearDown() override {
        Assets::SetRoot(oldRoot);
        SceneIO::ClearTemplateCache();
        fs::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before a load that follows. The subfolder must exist already; SetUp makes the two in
    // use.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }

    fs::path dir;
    std::string oldRoot;
    World world;
};

// Every case puts a faulty object after a sound one in the same scene. The load must fail with a
// message that leads to the fault, and the sound object must be gone too. One world serves all the
// cases, so anything left by one would also show in the next.
TEST_F(SceneIOTest, BadSceneFilesNameFileObjectAndFieldAndLeaveNothingBehind) {
    struct Case {
        const char* what;
        std::string badObject; // the second root of the scene, after a good one; empty: broken JSON
        std::vector<std::string> mentions;
    };
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // Templates that place each other in a ring, and one deeper than any scene needs.
    Write("templates/ring_a.json", R"({"name": "A", "children": [{"template": "ring_b"}]})");
    Write("templates/ring_b.json", R"({"name": "B", "children": [{"template": "ring_a"}]})");
    Write("templates/self.json", R"({"name": "Self", "children": [{"template": "self"}]})");
    // chain_0 places chain_1 and so on to chain_70, 71 objects below Hall, which passes the limit
    // of 64. No name repeats, so the check for a template placing itself cannot stop this one; the
    // depth limit has to.
    for (int i = 0; i < 70; ++i)
        Write("templates/chain_" + std::to_string(i) + ".json",
              R"({"name": "C", "children": [{"template": "chain_)" + std::to_string(i + 1) + R"("}]})");
    Write("templates/chain_70.json", R"({"name": "End"})");
    // This file is valid and exists at the path the bad names reach, so those cases fail over the
    // name itself and not over a missing file.
    Write("scenes/outside.json", R"({"name": "Outside"})");
    const std::string longText(100000, 'w');
    // The numbers sit past the edge of their type: 1e10 exceeds a 32-bit int, 18446744073709551615
    // is 2^64 - 1, 1e39 exceeds the largest float, about 3.4e38, and 1e400 exceeds even a double,
    // so that one is refused as broken JSON. Indexes in the expected paths count from zero:
    // states[1].loop belongs to state B.
    const std::vector<Case> cases = {
        {"unknown component",
         R"({"name": "Hall", "children": [{"name": "Desk", "components": [{"type": "Nope"}]}]})",
         {"Hall/Desk", "unknown component type 'Nope'"}},
        {"unknown field",
         R"({"name": "Hall", "children": [{"name": "Desk", "components": [{"type": "Recorder", "lable": "x"}]}]})",
         {"Hall/Desk", "Recorder", "'lable'", "unknown field"}},
        {"wrong field type",
         R"({"name": "Hall", "children": [{"name": "Desk", "components": [{"type": "Recorder", "speed": "fast"}]}]})",
         {"Hall/Desk", "'speed'", "expected a number"}},
        {"wrong element type",
         R"({"name": "Hall", "components": [{"type": "Recorder", "numbers": [1, 2.5]}]})",
         {"'Hall'", "'numbers[1]'", "whole number"}},
        {"field of a struct in a list",
         R"({"name": "Hall", "components": [{"type": "Animator", "states": [{"name": "A"}, {"name": "B",
             "loop": 1}]}]})",
         {"component Animator", "'states[1].loop'", "true or false"}},
        {"dangling reference",
         R"({"name": "Hall", "components": [{"type": "Recorder", "target": "Good/Missing"}]})",
         {"'Hall'", "'target'", "dangling reference", "Good/Missing"}},
        {"reference of the wrong type",
         R"({"name": "Hall", "components": [{"type": "Recorder", "peer": "Good/Plain"}]})",
         {"'Hall'", "'peer'", "no component of the field's type"}},
        {"100,000 nested children",
         R"({"name": "Hall", "children": [)" + repeat(R"({"name": "n", "children": [)", 100000) +
             repeat("]}", 100000) + "]}",
         {"line 2, column", "nested deeper than 100 levels"}},
        {"200,000-deep array",
         R"({"name": "Hall", "components": [{"type": "Recorder", "numbers": )" + repeat("[", 200000) +
             repeat("]", 200000) + "}]}",
         {"line 2, column", "nested deeper"}},
        {"objects nested through templates",
         R"({"name": "Hall", "children": [{"template": "chain_0"}]})",
         {"Hall", "deeper than 64 levels"}},
        {"template placing itself",
         R"({"name": "Hall", "children": [{"template": "self"}]})",
         {"Hall", "'self' places itself (self > self)"}},
        {"templates placing each other",
         R"({"template": "ring_a"})",
         {"places itself (ring_a > ring_b > ring_a)"}},
        {"template outside its folder", R"({"template": "../scenes/outside"})", {"bad template name"}},
        {"template from the root folder",
         R"({"name": "Hall", "children": [{"template": "/etc/passwd"}]})",
         {"Hall", "bad template name '/etc/passwd'"}},
        {"template field outside its folder",
         R"({"name": "Hall", "components": [{"type": "WaitingQueueController", "cashPrefab": "../scenes/outside"}]})",
         {"'cashPrefab'", "bad template name '../scenes/outside'"}},
        {"stored start cash out of range",
         R"({"name": "Hall", "components": [{"type": "UserManager", "startCash": 1e10}]})",
         {"'startCash'", "whole number from"}},
        {"whole number out of range",
         R"({"name": "Hall", "components": [{"type": "Recorder", "numbers": [1e10]}]})",
         {"'numbers[0]'", "whole number from -2147483648 to 2147483647", "10000000000"}},
        {"integer out of range",
         R"({"name": "Hall", "components": [{"type": "Recorder", "numbers": [18446744073709551615]}]})",
         {"'numbers[0]'", "whole number from"}},
        {"float out of range",
         R"({"name": "Hall", "components": [{"type": "Recorder", "speed": -1e300}]})",
         {"'speed'", "a number a float can hold"}},
        {"position out of range", R"({"name": "Hall", "position": [0, 1e39, 0]})", {"Hall", "'position'"}},
        {"number beyond a double", R"({"name": "Hall", "position": [0, 1e400, 0]})", {"broken JSON"}},
        {"rotation of no length",
         R"({"name": "Hall", "rotation": [0, 0, 0, 0]})",
         {"Hall", "must have a length"}},
        {"enumeration number out of range",
         R"({"name": "Hall", "components": [{"type": "Light", "lightType": 7}]})",
         {"'lightType'", "one of"}},
        {"colour with a bad digit",
         R"({"name": "Hall", "components": [{"type": "Light", "color": "#12zz45"}]})",
         {"'color'", "expected a colour"}},
        {"long value",
         R"({"name": "Hall", "components": [{"type": "Recorder", "speed": ")" + longText + R"("}]})",
         {"'speed'", "expected a number, found \"www"}},
        {"long key", R"({"name": "Hall", ")" + longText + R"(": 1})", {"Hall", "unknown key 'www"}},
        {"long unknown type",
         R"({"name": "Hall", "components": [{"type": ")" + longText + R"("}]})",
         {"unknown component type 'www"}},
        {"broken JSON", "", {"broken JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string good = R"({"name": "Good", "components": [{"type": "Recorder", "label": "good"}],
                               "children": [{"name": "Plain"}]})";
        // An empty badObject gets a Hall with a comma before its closing brace, which JSON does
        // not allow.
        std::string text = !c.badObject.empty() ? "{\"objects\": [" + good + ", " + c.badObject + "]}"
                                                : "{\"objects\": [" + good + ", {\"name\": \"Hall\",}]}";
        Write("scenes/bad.json", text);
        LoadResult r = SceneIO::LoadScene(world, "scenes/bad.json");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
        // The 100,000-character values make this bound matter: a message quoting one whole would
        // be far longer than 600.
        EXPECT_LE(r.error.size(), 600u) << "a message shows only the start of a value";
        for (const std::string& m : c.mentions)
            EXPECT_NE(r.error.find(m), std::string::npos) << r.error;
        EXPECT_EQ(world.Find("Good"), nullptr);
        EXPECT_EQ(world.Find("Hall"), nullptr);
        // A frame runs before the count and the log are checked, so a wake-up put off until then
        // would be caught as well.
        world.Frame(0.02f);
        EXPECT_EQ(world.objectCount(), 0u);
        EXPECT_TRUE(Recorder::Log().empty()) << "nothing of a bad file wakes up";
    }
}

// Covers three kinds of failure: a reference that finds no target, a file that is not there and a
// component type that is unknown. Each returns null and fills the error, and the shelf given as
// parent must end without children.
TEST_F(SceneIOTest, BadTemplateBuildsNothing) {
    Write("templates/broken.json", R"({"name": "Box", "children": [{"name": "Lid", "components": [
        {"type": "Recorder", "target": "Hinge"}]}]})");
    std::string error;
    GameObject* parent = world.CreateObject("Shelf");
    EXPECT_EQ(SceneIO::Instantiate(world, TemplateRef{"broken"}, parent, &error), nullptr);
    EXPECT_NE(error.find("template 'broken'"), std::string::npos) << error;
    EXPECT_NE(error.find("'target'"), std::string::npos) << error;
    EXPECT_EQ(SceneIO::Instantiate(world, TemplateRef{"absent"}, nullptr, &error), nullptr);
    EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
    // Fails while building, before any field is read.
    Write("templates/half.json", R"({"name": "Box", "children": [{"name": "Lid"}, {"name": "Key",
        "components": [{"type": "Recorder"}, {"type": "Nope"}]}]})");
    EXPECT_EQ(SceneIO::Instantiate(world, TemplateRef{"half"}, parent, &error), nullptr);
    EXPECT_NE(error.find("Box/Key"), std::string::npos) << error;
    // After the frame the shelf is the one object left, so no part of Box remains, and the
    // Recorder listed before the unknown type has logged nothing.
    world.Frame(0.02f);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_TRUE(Recorder::Log().empty());
}

// The root points at its own child and the child back at the root: every copy's references land in
// that copy.
TEST_F(SceneIOTest, TemplateReferencesPointIntoEachCopy) {
    // Reference paths start at the template's root, whichever object holds them: the dot on Lid
    // means Box, not Lid. A target is an object, while a peer is the Recorder found on the object
    // the path names.
    Write("templates/box.json", R"({"name": "Box", "components": [{"type": "Recorder", "label": "box",
        "target": "Lid", "peer": "Lid"}], "children": [{"name": "Lid", "components": [
        {"type": "Recorder", "label": "lid", "target": ".", "peer": "."}]}]})");
    GameObject* a = SceneIO::Instantiate(world, TemplateRef{"box"});
    GameObject* b = SceneIO::Instantiate(world, TemplateRef{"box"});
    ASSERT_TRUE(a && b);
    // The copies are compared by pointer once both exist, so a reference of the second copy that
    // landed in the first would fail.
    for (GameObject* copy : {a, b}) {
        GameObject* lid = copy->Find("Lid");
        auto* root = copy->GetComponent<Recorder>();
        auto* lidRec = lid->GetComponent<Recorder>();
        EXPECT_EQ(root->target.get(), lid);
        EXPECT_EQ(root->peer.get(), lidRec);
        EXPECT_EQ(lidRec->target.get(), copy);
        EXPECT_EQ(lidRec->peer.get(), root);
    }
}

TEST_F(SceneIOTest, CopyOfAnObjectKeepsOutsideReferencesAndRetargetsInsideOnes) {
    GameObject* outside = world.CreateObject("Manager");
    auto* manager = outside->AddComponent<Recorder>();
    GameObject* original = world.CreateObject("Visitor");
    GameObject* body = world.CreateObject("Body", world.CreateObject("Rig", original));
    auto* rec = original->AddComponent<Recorder>();
    rec->label = "visitor";
    rec->speed = 2.5f;
    rec->numbers = {4, 5};
    // The four references cover each pairing of object or component with inside or outside the
    // tree. Visitor targets Body inside and has its peer outside; Body targets Manager outside and
    // has its peer inside.
    rec->target = body;
    rec->peer = manager;
    auto* bodyRec = body->AddComponent<Recorder>();
    bodyRec->target = outside;
    bodyRec->peer = rec;
    original->transform().SetLocalPosition({1, 2, 3});

    GameObject* copy = SceneIO::Instantiate(world, *original);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<Recorder>();
    GameObject* copyBody = copy->Find("Rig/Body");
    ASSERT_NE(copyBody, nullptr);
    EXPECT_NE(copyBody, body);
    EXPECT_EQ(c->label, "visitor");
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(c->target.get(), copyBody);
    EXPECT_EQ(c->peer.get(), manager);
    auto* cb = copyBody->GetComponent<Recorder>();
    EXPECT_EQ(cb->target.get(), outside);
    EXPECT_EQ(cb->peer.get(), c);
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(rec->target.get(), body) << "the original is left as it was";
}

} // namespace

namespace {

// The engine's own components are found by name in scene files, with their enumerations spelled out.
TEST(EngineComponentsInScenes, LoadByNameWithEnumNames) {
    World world;
    // In a component the key type is taken by the component's name, so the light's own type is
    // written as lightType. The green pair 80 in the colour is 128, expected below as 128 / 255.
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [{"name": "Flash", "components": [
        {"type": "Light", "lightType": "Spot", "range": 0, "color": "#ff8000"},
        {"type": "AudioSource", "clip": "Buy", "volume": 0.5},
        {"type": "ParticleSystem", "style": "confetti", "shape": "Sphere", "playOnAwake": false},
        {"type": "Animator", "parameters": [{"name": "hide", "type": "Trigger"}]}]}]})");
    LoadResult r = SceneIO::LoadSceneJson(world, scene, "inline");
    ASSERT_TRUE(r.ok) << r.error;
    GameObject* o = world.Find("Flash");
    auto* light = o->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, Light::Type::Spot);
    EXPECT_FLOAT_EQ(light->color.g, 128 / 255.0f);
    auto* fx = o->GetComponent<ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->shape, ParticleSystemShapeType::Sphere);
    // playOnAwake is false in the scene, so loading alone must not start it.
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FLOAT_EQ(o->GetComponent<AudioSource>()->volume, 0.5f);
    EXPECT_TRUE(o->GetComponent<Animator>()->HasParameter("hide"));
    // A dump spells the enumerations by name, so that it reads back.
    nlohmann::json dump = SceneIO::Dump(*o);
    EXPECT_EQ(dump["components"][0]["lightType"], "Spot");
}

} // namespace
