// The game's own paintings, workshop, bonus chest and workshop screen, loaded from their templates:
// one restoration done the way a player does it (finger strokes that drag the real tools over the
// painting lying on the table, until each step ends and the result panel opens), and one opening of
// the chest through its own animations.
#include "PaintingsFixture.h"

#include "engine/Animator.h"
#include "engine/SceneIO.h"
#include "engine/Time.h"
#include "engine/widgets/PointerEventData.h"
#include "paintings/BonusChestController.h"
#include "paintings/PaintingManager.h"

#include <chrono>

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
    PaintingController* p = PaintingManager::Instance->GetPaintingController("painting_14");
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
    EXPECT_TRUE(ui->paintingRarityTransforms[3]->activeSelf()); // the painting is Legendary
    EXPECT_EQ(ui->paintingRewardText->text, "+4");
    EXPECT_EQ(ui->beforeAfterImage->spritePath(), p->beforeAfter);

    // Its button leaves the workshop with the painting back where it was taken from.
    engine::GameObject* warehouse = world.Find("Game/Paintings/Warehouse");
    ui->ExitWorkshop();
    EXPECT_EQ(game->gameState, GameState::Museum);
    EXPECT_EQ(p->gameObject().parent(), warehouse);
    EXPECT_TRUE(p->hasBeenRestored);
    EXPECT_FALSE(workshop->portraitTransform->activeSelf());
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
            EXPECT_EQ(p->gameObject().parent(), world.Find("Game/Paintings/Warehouse"));
            continue;
        }
        ++chosen;
        EXPECT_EQ(p->gameObject().parent(), chest->paintingsTransform.get());
        EXPECT_TRUE(p->gameObject().activeSelf());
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
