// The game's own paintings, workshop, bonus chest and workshop screen, loaded from their templates:
// one restoration done the way a player does it (finger strokes that drag the real tools over the
// painting lying on the table, until each step ends and the result panel opens), and one opening of
// the chest through its own animations.
#include "PaintingsFixture.h"

#include "engine/Animator.h"
#include "engine/SceneIO.h"
#include "engine/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/PointerEventData.h"
#include "paintings/BonusChestController.h"
#include "paintings/ExaminationRoomManager.h"
#include "paintings/PaintingManager.h"
#include "tests/support/TempSettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace paintings_test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Game", "children": [{"template": "paintings"}]},
  {"name": "UI", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Canvas"}],
   "children": [{"template": "ui_workshop"}]}
]})";

class SceneContent : public PaintingsFixture {
protected:
    void SetUp() override {
        // Dust flight is timed on the device clock; here it follows the game's clock.
        engine::WallClock::SetSource([] {
            return std::chrono::system_clock::time_point{} +
                   std::chrono::milliseconds(static_cast<int64_t>(engine::Time::time() * 1000));
        });
        engine::Camera::SetScreenSize({540, 960});
        engine::LoadResult loaded =
            engine::SceneIO::LoadSceneJson(world, nlohmann::json::parse(kScene), "test");
        ASSERT_TRUE(loaded) << loaded.error;
        world.Frame(0.02f);
        workshop = WorkshopManager::Instance;
        ASSERT_NE(workshop, nullptr);
        ASSERT_NE(PaintingManager::Instance, nullptr);
        screenObject = world.Find("UI/Workshop");
        ASSERT_NE(screenObject, nullptr);
        screenObject->SetActive(true); // what the screen flow does before the workshop opens
        world.Frame(0.02f);
    }
    void TearDown() override { engine::WallClock::SetSource(nullptr); }

    engine::GameObject* screenObject = nullptr;

    static engine::PointerEventData At(engine::Vec2 p) {
        engine::PointerEventData e;
        e.position = p;
        return e;
    }
    engine::Vec2 Screen(engine::Vec3 world) const {
        engine::Vec3 s = workshop->GetCurrentCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // One finger stroke that brings the current tool's centre over `target` (table plane): the
    // finger goes down where the tool is seen and moves one and a half times as far, in short steps
    // with a frame after each, as a finger's drag arrives.
    void StrokeTo(engine::Vec3 target, int steps = 4) {
        ToolController* tool = workshop->GetCurrentTool();
        engine::Vec3 from = tool->transform().position();
        engine::Vec3 finger = from;
        finger.y = target.y = 0.92f; // the table top, under the tool
        engine::Vec3 move = (target - engine::Vec3(from.x, 0.92f, from.z)) * 1.5f;
        game->HandleTouchDown(At(Screen(finger)));
        world.Frame(0.02f);
        for (int i = 1; i <= steps && tool->gameObject().activeSelf(); ++i) {
            game->HandleDrag(At(Screen(finger + move * (static_cast<float>(i) / steps))));
            world.Frame(0.02f);
        }
        game->HandleTouchUp();
        world.Frame(0.02f);
    }

    // Rows across the canvas lying on the table, `spacing` apart, until the current tool's step
    // ends (the tool hides itself) or the sweep is done.
    void Sweep(PaintingController* p, float spacing, int passes = 2) {
        engine::Vec3 c = p->transform().position();
        engine::Vec3 size = p->GetPaintingSize();
        ToolController* tool = workshop->GetCurrentTool();
        for (int pass = 0; pass < passes; ++pass) {
            float offset = pass * spacing / 2;
            bool leftToRight = true;
            for (float z = -size.z / 2 + 0.1f + offset; z <= size.z / 2 - 0.1f; z += spacing) {
                for (float k = 0; k <= 1.001f; k += 0.2f) {
                    float x = -size.x / 2 + 0.12f + (size.x - 0.24f) * (leftToRight ? k : 1 - k);
                    if (!tool->gameObject().activeSelf()) return;
                    StrokeTo(c + engine::Vec3(x, 0, z), 2);
                }
                leftToRight = !leftToRight;
            }
        }
    }

    int ActiveDust(PaintingController* p) const {
        int n = 0;
        for (engine::GameObject* d : p->dynamicDust->children())
            if (d->activeSelf()) ++n;
        return n;
    }
};

TEST_F(SceneContent, RestorationWithTheRealToolsReachesTheResultPanel) {
    // A painting on the racks from the start: later stock waits out of sight for its room and level.
    PaintingController* p = PaintingManager::Instance->GetPaintingController("painting_11");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->canvas.size(), 3u);
    ASSERT_GT(p->GetCanvasDustAmount(), 20);
    auto* ui = WorkshopUIController::Instance;
    ASSERT_NE(ui, nullptr);

    game->ShowWorkshop(WorkshopTask::Restore, &p->gameObject(), true);
    ASSERT_EQ(game->gameState, GameState::Workshop);
    ASSERT_EQ(workshop->GetCurrentTool(), workshop->GetTool(0));
    ASSERT_NE(dynamic_cast<VacuumController*>(workshop->GetTool(0)), nullptr);
    ASSERT_NE(dynamic_cast<SanderController*>(workshop->GetTool(1)), nullptr);
    ASSERT_NE(dynamic_cast<SprayController*>(workshop->GetTool(2)), nullptr);
    EXPECT_EQ(ActiveDust(p), p->GetCanvasDustAmount());
    EXPECT_LT(p->GetPaintingSize().y, 0.1f); // lying flat on the table

    // Suction: the nozzle's trigger catches the dust, which flies into the bag.
    Sweep(p, 0.16f);
    world.Frame(0.5f);
    auto* vacuum = static_cast<VacuumController*>(workshop->GetTool(0));
    EXPECT_GE(vacuum->itemSucked, static_cast<int>(p->GetCanvasDustAmount() * 0.95f));
    EXPECT_EQ(ActiveDust(p), 0);
    EXPECT_FALSE(vacuum->gameObject().activeSelf());
    Run(2.1f);

    // Sanding brings in the sanded picture where the pad goes.
    ASSERT_EQ(workshop->currentToolIndex, 1);
    ASSERT_TRUE(ui->coloringTitle->activeSelf());
    Sweep(p, 0.2f);
    EXPECT_FALSE(workshop->GetTool(1)->gameObject().activeSelf())
        << "sander ratio " << engine::ChangeCounter::GetRatio();
    EXPECT_FALSE(p->canvas[0]->activeSelf());
    EXPECT_TRUE(p->canvas[1]->activeSelf());
    Run(2.1f);

    // Spraying paints where the nozzle points while its spray plays.
    ASSERT_EQ(workshop->currentToolIndex, 2);
    ASSERT_TRUE(ui->protectingTitle->activeSelf());
    Sweep(p, 0.25f);
    EXPECT_FALSE(workshop->GetTool(2)->gameObject().activeSelf())
        << "spray ratio " << engine::ChangeCounter::GetRatio();
    EXPECT_TRUE(p->canvas[2]->activeSelf());
    EXPECT_FALSE(p->canvas[1]->activeSelf());
    EXPECT_EQ(ui->progressText->text, "100<size=55>%</size>");

    Run(2.1f);
    ASSERT_TRUE(ui->restorationCompleted->activeSelf());
    EXPECT_TRUE(ui->paintingRarityTransforms[2]->activeSelf()); // the painting is Epic
    EXPECT_EQ(ui->paintingRewardText->text, "+3");
    EXPECT_EQ(ui->beforeAfterImage->spritePath(), p->beforeAfter);

    // Its button leaves the workshop with the painting back where it was taken from.
    engine::GameObject* warehouse = world.Find("Game/Paintings/Warehouse");
    ui->ExitWorkshop();
    EXPECT_EQ(game->gameState, GameState::Museum);
    EXPECT_EQ(p->gameObject().parent(), warehouse);
    EXPECT_TRUE(p->hasBeenRestored);
    EXPECT_FALSE(workshop->portraitTransform->activeSelf());
}

// Share of texels in which some channel differs by more than the change counters' tolerance: a
// stage painted over the one before it can only reach the step's end where they differ.
float DifferingShare(const engine::Texture& a, const engine::Texture& b, float tolerance) {
    if (a.width() != b.width() || a.height() != b.height()) return 0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            float d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d > tolerance) ++differing;
        }
    return static_cast<float>(differing) / (a.width() * a.height());
}

TEST_F(SceneContent, EveryStockPaintingCanBeTakenThroughTheRoad) {
    const auto& stock = PaintingManager::Instance->paintingControllers;
    ASSERT_GE(stock.size(), 16u);
    std::set<std::string> identifiers;
    std::set<PaintingRarity> rarities;
    std::set<PaintingFormat> formats;
    for (const auto& handle : stock) {
        PaintingController* p = handle.get();
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(p->identifier);
        EXPECT_TRUE(identifiers.insert(p->identifier).second) << "identifier used twice";
        rarities.insert(p->rarity);
        formats.insert(p->format);
        EXPECT_GT(p->price, 0);
        EXPECT_NE(p->sphereCollider.get(), nullptr);
        EXPECT_FALSE(p->beforeAfter.empty());
        // In store: the damaged canvas under its fixed dust, the dust items put away.
        ASSERT_EQ(p->canvas.size(), 3u);
        EXPECT_TRUE(p->canvas[0]->activeSelf());
        EXPECT_FALSE(p->canvas[1]->activeSelf());
        EXPECT_FALSE(p->canvas[2]->activeSelf());
        EXPECT_TRUE(p->staticDust->activeSelf());
        EXPECT_FALSE(p->dynamicDust->activeSelf());
        EXPECT_GE(p->GetCanvasDustAmount(), 20);
        for (engine::GameObject* d : p->dynamicDust->children()) {
            EXPECT_TRUE(d->CompareTag("Dust"));
            EXPECT_NE(d->GetComponent<DustController>(), nullptr);
        }
        for (int stage = 0; stage < 2; ++stage) {
            EXPECT_NE(p->canvas[stage]->GetComponent<engine::ChangeCounter>(), nullptr) << "stage " << stage;
            std::shared_ptr<engine::Texture> from = p->GetTexture(stage), to = p->GetTexture(stage + 1);
            ASSERT_TRUE(from && to) << "stage " << stage;
            EXPECT_GT(DifferingShare(*from, *to, 0.03f), 0.99f) << "stage " << stage;
        }
        // Hanging in store, a portrait painting is higher than wide.
        engine::Vec3 size = p->GetPaintingSize();
        EXPECT_EQ(p->format == PaintingFormat::Portrait, size.y > std::max(size.x, size.z)); // on any wall
    }
    EXPECT_EQ(rarities.size(), 4u);
    EXPECT_EQ(formats.size(), 2u);
    EXPECT_NE(PaintingManager::Instance->GetRandomPaintingController(), nullptr);
}

// Seen from `eye`, the picture must show its face (a canvas quad shows it to its own -z); seen by
// `camera`, when one is given, it must also lie well inside the view and stand the right way up.
void ExpectFacing(PaintingController* p, engine::Vec3 eye, engine::Camera* camera) {
    SCOPED_TRACE(p->identifier);
    engine::Vec3 face = -p->canvas.back()->transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(eye - p->transform().position()), face), 0.6f);
    if (!camera) return;
    EXPECT_GT(glm::dot(p->transform().up(), camera->transform().up()), 0.3f) << "upside down";
    engine::Vec3 v = camera->WorldToViewportPoint(p->transform().position());
    EXPECT_GT(v.z, 0);
    EXPECT_TRUE(v.x > 0.3f && v.x < 0.7f && v.y > 0.3f && v.y < 0.8f) << v.x << ", " << v.y;
}

TEST_F(SceneContent, PaintingsShowTheirFaceInStoreAndToTheRoomsCameras) {
    // The museum camera looks along -x: in store every picture is turned to +x.
    for (auto& p : PaintingManager::Instance->paintingControllers)
        ExpectFacing(p.get(), p->transform().position() + engine::Vec3(10, 0, 0), nullptr);

    auto* examination = ExaminationRoomManager::Instance;
    ASSERT_NE(examination, nullptr);
    for (const char* id : {"painting_01", "painting_02"}) {
        PaintingController* p = PaintingManager::Instance->GetPaintingController(id);
        game->ShowExaminationRoom(&p->gameObject(), true);
        engine::GameObject* setUp = p->format == PaintingFormat::Portrait
                                        ? examination->portraitTransform.get()
                                        : examination->landscapeTransform.get();
        auto* camera = setUp->GetComponentInChildren<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        ExpectFacing(p, camera->transform().position(), camera);
        game->ShowExaminationRoom(&p->gameObject(), false);

        game->ShowWorkshop(WorkshopTask::Restore, &p->gameObject(), true);
        ExpectFacing(p, workshop->GetCurrentCamera()->transform().position(), workshop->GetCurrentCamera());
        game->ShowWorkshop(WorkshopTask::Restore, &p->gameObject(), false);
        workshop->HideRoom();
    }
}

// A button whose call names an operation nobody on its target registered does nothing when tapped.
TEST_F(SceneContent, EveryPanelButtonCallsAnOperationOfItsTarget) {
    const std::pair<const char*, int> panels[] = {
        {"ui_workshop", 3}, {"ui_examination", 2}, {"ui_bonus_chest", 1}, {"ui_painting_panel", 4}};
    for (auto [name, expected] : panels) {
        SCOPED_TRACE(name);
        std::string error;
        engine::GameObject* panel =
            engine::SceneIO::Instantiate(world, engine::TemplateRef{name}, nullptr, &error);
        ASSERT_NE(panel, nullptr) << error;
        int buttons = 0;
        for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true)) {
            SCOPED_TRACE(button->gameObject().name());
            ASSERT_EQ(button->onClick.persistentCalls.size(), 1u);
            const engine::PersistentCall& call = button->onClick.persistentCalls[0];
            ASSERT_NE(call.target.get(), nullptr);
            bool known = false;
            for (auto& c : call.target->components())
                known = known || c->HasOperation(call.method);
            EXPECT_TRUE(known) << call.method;
            ++buttons;
        }
        EXPECT_GE(buttons, expected);
    }
}

// The museum's locations and the paintings come from two templates: a painting hung on any wall must
// show its picture to the visitors' line in front of it.
TEST(WholeScene, EveryLocationHangsAPaintingFacingItsVisitors) {
    testing_support::TempSettingsStore store;
    engine::World world;
    engine::LoadResult loaded = engine::SceneIO::LoadScene(world, "scenes/main.json");
    ASSERT_TRUE(loaded) << loaded.error;
    world.Frame(1.0f / 60);
    ASSERT_NE(PaintingManager::Instance, nullptr);
    const auto& stock = PaintingManager::Instance->paintingControllers;
    std::vector<PaintingLocationController*> locations =
        world.FindObjectsOfType<PaintingLocationController>();
    ASSERT_FALSE(locations.empty());
    for (size_t i = 0; i < locations.size(); ++i) {
        SCOPED_TRACE(locations[i]->identifier);
        PaintingController* p = stock[i % stock.size()].get();
        engine::GameObject* line = locations[i]->gameObject().Find("Queue");
        ASSERT_NE(line, nullptr);
        locations[i]->painting.reset(); // the same painting is tried on the next walls too
        locations[i]->AttachPainting(p, false);
        ASSERT_EQ(p->gameObject().parent(), &locations[i]->gameObject());
        engine::Vec3 eye = line->transform().position();
        eye.y = p->transform().position().y;
        ExpectFacing(p, eye, nullptr);
    }
}

TEST_F(SceneContent, ChestTurnsOpensChoosesAPaintingAndClosesIntoItsShake) {
    auto* chest = world.Find("Game/Paintings/BonusChest")->GetComponent<BonusChestController>();
    ASSERT_NE(chest, nullptr);
    engine::Animator* body = chest->chestAnimator.get();
    engine::Animator* lid = chest->chestTopAnimator.get();
    ASSERT_TRUE(body && lid);
    size_t stock = PaintingManager::Instance->paintingControllers.size();

    PaintingManager::Instance->OpenBonusChest(true);
    Run(1.1f); // the turn ends and reports itself: the candidates move into the chest
    ASSERT_EQ(chest->paintingControllers.size(), stock);
    EXPECT_TRUE(lid->GetCurrentAnimatorStateInfo().IsName("Open"));
    EXPECT_TRUE(chest->paintingsTransform->GetComponent<engine::Animator>()->enabled());
    Run(2.5f);
    int chosen = 0;
    for (auto& p : chest->paintingControllers) {
        if (!p->HasBeenBonusSelected()) {
            // Back to its place: a rack, or the stock that waits for its room out of sight.
            engine::GameObject* parent = p->gameObject().parent();
            EXPECT_TRUE(parent == world.Find("Game/Paintings/Warehouse") ||
                        parent == world.Find("Game/Paintings/Warehouse/Away"));
            continue;
        }
        ++chosen;
        EXPECT_EQ(p->gameObject().parent(), chest->paintingsTransform.get());
        EXPECT_TRUE(p->gameObject().activeSelf());
        // It looks at the chest's zone, where the player stands to take it.
        auto* zone = chest->gameObject().GetComponent<engine::BoxCollider>();
        engine::Vec3 centre = chest->transform().localToWorld() * engine::Vec4(zone->center, 1);
        centre.y = p->transform().position().y; // seen from across the zone, whatever the height
        ExpectFacing(p.get(), centre, nullptr);
    }
    EXPECT_EQ(chosen, 1);
    EXPECT_NEAR(glm::dot(body->transform().localRotation(), engine::Quat(1, 0, 0, 0)), 1,
                1e-4); // turned back

    chest->SetSelectedPaintingRestored();
    PaintingManager::Instance->OpenBonusChest(false);
    Run(0.6f); // the lid's closing ends and starts the body's shake
    EXPECT_TRUE(body->GetCurrentAnimatorStateInfo().IsName("Shake"));
    EXPECT_FALSE(chest->paintingsTransform->GetComponent<engine::Animator>()->enabled());
}

} // namespace
} // namespace paintings_test
