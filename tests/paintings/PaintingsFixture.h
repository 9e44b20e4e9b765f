/*
 * Prepares the process-wide state the paintings rely on, then assembles in code the objects a
 * scene would otherwise supply. The constructor installs the settings store, haptics backend and
 * random seed before it creates components, and the destructor removes the objects before it takes
 * the store away. Builders hand out raw pointers to objects that the world owns, or fill the
 * workshop members. Capture and Sweep then do a tool's work directly, without finger input.
 */
#pragma once
// A small world for the paintings' tests: a player record on a fresh store, the game state, a player
// figure, and builders for paintings, locations, the workshop and its screen.
#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Layers.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/painting/ChangeCounter.h"
#include "engine/painting/PaintSphere.h"
#include "engine/painting/PaintableTexture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "paintings/CleaningUIController.h"
#include "paintings/DustController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "paintings/SanderController.h"
#include "paintings/SprayController.h"
#include "paintings/VacuumController.h"
#include "paintings/WorkshopManager.h"
#include "paintings/WorkshopRewardController.h"
#include "paintings/WorkshopUIController.h"
#include "player/PlayerController.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace paintings_test {

using namespace curator;
namespace fs = std::filesystem;

// Makes a new texture on each call, so painting on one canvas stage cannot alter another stage or
// another painting.
inline std::shared_ptr<engine::Texture> Solid(engine::Color c) {
    return std::make_shared<engine::Texture>(16, 16, c);
}

// Plain pointers into the world, null until MakeWorkshopScreen has run. Titles are in tool order
// (suction, coloring, protecting), and badges match the indices of the screen's
// paintingRarityTransforms.
struct WorkshopScreen {
    WorkshopUIController* ui = nullptr;
    engine::GameObject* titles[3] = {};
    engine::GameObject* restoration = nullptr;
    engine::GameObject* badges[4] = {};
    CleaningUIController* cleaning = nullptr;
};

struct WorkshopSetUp {
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    VacuumController* vacuum = nullptr;
    SanderController* sander = nullptr;
    SprayController* spray = nullptr;
};

class PaintingsFixture : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time off each other's file, and the
    // test name separates tests within one process. current_test_info() is valid here because
    // GoogleTest constructs the fixture while its test is the current one.
    fs::path storePath =
        fs::temp_directory_path() / ("curator-paintings-" + std::to_string(getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    engine::SettingsStore store;
    engine::World world;
    UserManager* user = nullptr;
    GameManager* game = nullptr;
    PlayerController* player = nullptr;

    PaintingsFixture() {
        // A run that was killed leaves its file behind, and a process id can come round again, so
        // the path is cleared before opening.
        fs::remove(storePath);
        store.Open(storePath.string());
        // Has to precede the components below: the player record's tutorial setting is changed
        // only a few lines later, and the main store must be in place by then.
        engine::SettingsStore::SetMain(&store);
        engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
        // Makes random draws repeatable from one run to the next; tests that compare two drawn
        // values depend on it.
        engine::Random::Seed(7);
        user = world.CreateObject("User")->AddComponent<UserManager>();
        user->SetShouldShowTutorial(false);
        game = world.CreateObject("Game")->AddComponent<GameManager>();
        game->gameState = GameState::Museum;
        engine::GameObject* p = world.CreateObject("Player");
        p->SetTag("Player");
        player = p->AddComponent<PlayerController>();
        game->playerController = player;
    }
    // The order matters. Objects go first, while the store is still open in case they use it on
    // the way out; then the global pointer is cleared so that it cannot outlive the store, and the
    // file is deleted only after closing.
    ~PaintingsFixture() override {
        world.DestroyAllNow();
        engine::SettingsStore::SetMain(nullptr);
        store.Close();
        fs::remove(storePath);
    }

    // Adds the difference to the present amount, which may be negative: going from 120 to 50 adds
    // -70.
    void SetCash(int cash) { user->AddCash(cash - user->GetCash(), false); }

    // Runs whole frames, rounding up: 0.12 seconds at 0.05 gives three. The small tolerance
    // absorbs float error in the running sum; without it, twenty steps of 0.05 could end just
    // under 1 and add a 21st frame.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.Frame(dt);
    }

    // A painting 1 x 2 units with three canvas stages (counters on the first two) and `dust` items.
    PaintingController* MakePainting(const std::string& id, PaintingFormat format = PaintingFormat::Portrait,
                                     PaintingRarity rarity = PaintingRarity::Normal, int dust = 0,
                                     engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateObject("Painting_" + id, parent);
        // The builder does not assign the controller's sphereCollider, yet tests read it from
        // there, so the collider has to sit on the painting's own object.
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        auto* painting = o->AddComponent<PaintingController>();
        painting->identifier = id;
        painting->format = format;
        painting->rarity = rarity;
        engine::GameObject* frame = world.CreateObject("Frame", o);
        frame->transform().SetLocalScale({1, 2, 0.05f});
        frame->transform().SetLocalPosition({0, 0, 0.03f});
        frame->AddComponent<engine::MeshRenderer>()->mesh = "box";
        painting->frame = frame;
        const engine::Color colours[3] = {
            {0.4f, 0.3f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0.1f, 0.5f, 0.9f, 1}};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* stage = world.CreateObject("Canvas" + std::to_string(i), o);
            stage->transform().SetLocalScale({1, 2, 1});
            auto* renderer = stage->AddComponent<engine::MeshRenderer>();
            renderer->mesh = "quad";
            renderer->material.mainTexture = Solid(colours[i]);
            // The last stage is the finished picture, which is not painted over, so code that uses
            // canvas[2] must not expect a counter on it.
            if (i < 2) {
                stage->AddComponent<engine::PaintableTexture>();
                stage->AddComponent<engine::ChangeCounter>();
            }
            stage->SetActive(i == 0);
            painting->canvas.emplace_back(stage);
        }
        painting->staticDust = world.CreateObject("StaticDust", o);
        engine::GameObject* dynamic = world.CreateObject("DynamicDust", o);
        painting->dynamicDust = dynamic;
        for (int i = 0; i < dust; ++i) {
            engine::GameObject* item = world.CreateObject("Dust" + std::to_string(i), dynamic);
            item->SetTag("Dust");
            // Items start at x -0.4 and go right in steps of 0.04: item 0 at -0.4, item 5 at -0.2.
            // Item 22 at 0.48 is the last one centred on the canvas, whose edge is at 0.5, so more
            // than 23 would spill over. The negative z puts them in front of the picture.
            item->transform().SetLocalPosition({-0.4f + 0.04f * i, 0, -0.06f});
            item->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
            item->AddComponent<engine::SphereCollider>()->isTrigger = true;
            item->AddComponent<DustController>();
        }
        return painting;
    }

    PaintingLocationController* MakeLocation(const std::string& id, engine::Vec3 anchor) {
        engine::GameObject* o = world.CreateObject("Location_" + id);
        o->SetTag("PaintingLocation");
        o->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* location = o->AddComponent<PaintingLocationController>();
        location->identifier = id;
        engine::GameObject* target = world.CreateObject("Target", o);
        // The anchor is a world position, and the hung painting is placed from this target rather
        // than from the location object itself.
        target->transform().SetPosition(anchor);
        location->locationTarget = target;
        location->arrowSign = world.CreateObject("Arrow", o);
        return location;
    }

    // A set-up in the workshop's hierarchy: camera with confetti, table, and the three tools.
    WorkshopSetUp MakeSetUp(engine::GameObject* workshop, const char* name) {
        WorkshopSetUp s;
        s.root = world.CreateObject(name, workshop);
        engine::GameObject* cam = world.CreateObject("Camera", s.root);
        cam->transform().SetPosition({200, 1, -3});
        s.camera = cam->AddComponent<engine::Camera>();
        world.CreateObject("Confetti", cam)->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
        engine::GameObject* table = world.CreateObject("Table", s.root);
        table->SetLayer(engine::Layers::ArtistTable);
        // The collider is 0.1 thick along the up axis, so its face lies at z 0.15. The painting
        // place from MakeWorkshop is at z 0, which puts a painting between the table and the
        // camera at z -3.
        table->transform().SetPosition({200, 1, 0.2f});
        table->transform().SetEulerAngles({-90, 0, 0}); // its up axis faces the camera
        table->AddComponent<engine::BoxCollider>()->size = {6, 0.1f, 6};
        s.vacuum = MakeTool<VacuumController>(s.root, "Vacuum");
        s.sander = MakeTool<SanderController>(s.root, "Sander");
        s.spray = MakeTool<SprayController>(s.root, "Spray");
        // These two parts belong to one kind of tool each, so the shared builder cannot set them.
        // They are assigned after MakeTool has already called Awake.
        s.sander->paintLocation = world.CreateObject("Pad", &s.sander->gameObject());
        s.spray->sprayEffect =
            world.CreateObject("Spray", &s.spray->gameObject())->AddComponent<engine::ParticleSystem>();
        s.root->SetActive(false);
        return s;
    }

    // T must offer powerButton, paintSphere, powerButtonMaterials and a callable Awake. The tool
    // comes back inactive, so a test sees it only once something switches it on.
    template <class T> T* MakeTool(engine::GameObject* parent, const char* name) {
        engine::GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition({200, 1, -0.5f});
        engine::GameObject* lamp = world.CreateObject("Lamp", o);
        lamp->AddComponent<engine::MeshRenderer>();
        auto* sphere = o->AddComponent<engine::PaintSphere>();
        sphere->radius = 0.2f;
        T* tool = o->AddComponent<T>();
        tool->powerButton = lamp;
        tool->paintSphere = sphere;
        engine::Material off, on;
        off.color = {0.3f, 0, 0, 1};
        on.color = {0, 1, 0, 1};
        // Position matters: index 0 is the lamp's off material and index 1 its on material.
        tool->powerButtonMaterials = {off, on};
        tool->Awake(); // fields are set after creation in code, as a scene would have them before
        o->SetActive(false);
        return tool;
    }

    // Null until MakeWorkshop is called; tests that never enter the workshop can leave that out.
    WorkshopManager* workshop = nullptr;
    WorkshopSetUp portrait, landscape;
    WorkshopScreen screen;

    void MakeWorkshop() {
        engine::GameObject* o = world.CreateObject("Workshop");
        // Set 200 units along x, well apart from paintings and locations built near the origin.
        // The set-ups use world coordinates with the same 200, so moving one means moving the
        // other.
        o->transform().SetPosition({200, 0, 0});
        workshop = o->AddComponent<WorkshopManager>();
        engine::GameObject* place = world.CreateObject("PaintingPlace", o);
        place->transform().SetLocalPosition({0, 1, 0});
        workshop->paintingLocationTransform = place;
        portrait = MakeSetUp(o, "Portrait");
        landscape = MakeSetUp(o, "Landscape");
        workshop->portraitTransform = portrait.root;
        workshop->landscapeTransform = landscape.root;
        MakeWorkshopScreen();
    }

    void MakeWorkshopScreen() {
        engine::GameObject* o = world.CreateObject("WorkshopUI");
        auto* ui = o->AddComponent<WorkshopUIController>();
        screen.ui = ui;
        const char* names[3] = {"Suction", "Coloring", "Protecting"};
        for (int i = 0; i < 3; ++i)
            screen.titles[i] = world.CreateObject(names[i], o);
        ui->suctionTitle = screen.titles[0];
        ui->coloringTitle = screen.titles[1];
        ui->protectingTitle = screen.titles[2];
        engine::GameObject* bar = world.CreateObject("ProgressBar", o);
        ui->progressImage = world.CreateObject("Fill", bar)->AddComponent<engine::Image>();
        ui->progressText = world.CreateObject("ProgressText", o)->AddComponent<engine::Text>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* word = world.CreateObject("Reward" + std::to_string(i), o);
            word->AddComponent<WorkshopRewardController>();
            word->SetActive(false);
            ui->rewards.emplace_back(word);
        }
        screen.restoration = world.CreateObject("RestorationCompleted", o);
        ui->restorationCompleted = screen.restoration;
        ui->beforeAfterImage =
            world.CreateObject("BeforeAfter", screen.restoration)->AddComponent<engine::Image>();
        for (int i = 0; i < 4; ++i) {
            // Badges are children of the result panel, so hiding that panel below hides them as
            // well, whatever their own flags say.
            screen.badges[i] = world.CreateObject("Badge" + std::to_string(i), screen.restoration);
            ui->paintingRarityTransforms.emplace_back(screen.badges[i]);
        }
        ui->paintingRewardText = world.CreateObject("Cash", screen.restoration)->AddComponent<engine::Text>();
        ui->xpRewardText = world.CreateObject("Xp", screen.restoration)->AddComponent<engine::Text>();
        screen.restoration->SetActive(false);
        engine::GameObject* cleaningPanel = world.CreateObject("Cleaning", o);
        screen.cleaning = cleaningPanel->AddComponent<CleaningUIController>();
        screen.cleaning->arrowImage =
            world.CreateObject("Arrow", cleaningPanel)->AddComponent<engine::Image>();
        screen.cleaning->rewardText =
            world.CreateObject("Reward", cleaningPanel)->AddComponent<engine::Text>();
        screen.cleaning->bonusRewardText =
            world.CreateObject("Bonus", cleaningPanel)->AddComponent<engine::Text>();
        cleaningPanel->SetActive(false);
        ui->cleaningUIController = screen.cleaning;
    }

    // Captures dust items [from, to) one by one as the suction tool would.
    static void Capture(PaintingController* painting, VacuumController* vacuum, int from, int to) {
        // Starts and finishes each capture at once, with no flight in between. The upper bound is
        // exclusive: (0, 2) takes items 0 and 1, and a following call starts from 2. It must not
        // exceed the number of dust items, since children are fetched without a check.
        engine::GameObject* dust = painting->dynamicDust.get();
        for (int i = from; i < to; ++i) {
            auto* item = dust->GetChild(i)->GetComponent<DustController>();
            item->StartCapture(vacuum);
            item->DidCaptureDust();
        }
    }

    // Paints a grid over the painting's unit-wide, two-high canvas with a tool's sphere.
    static void Sweep(ToolController* tool, PaintingController* painting) {
        // Covers 21 rows by 11 columns, 231 dabs at 0.1 spacing; the 0.2 radius from MakeTool
        // makes neighbours overlap. The bounds of 1.001 and 0.501 keep the last row and column
        // despite rounding. Offsets are along the world's x and y, so the painting must stand
        // upright and unrotated.
        auto* sphere = tool->paintSphere.get();
        engine::Vec3 c = painting->transform().position();
        for (float y = -1; y <= 1.001f; y += 0.1f)
            for (float x = -0.5f; x <= 0.501f; x += 0.1f)
                sphere->PaintAt(c + engine::Vec3(x, y, 0));
    }
};

} // namespace paintings_test
