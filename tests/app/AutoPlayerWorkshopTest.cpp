// The built-in player's hand in a small workshop: the paintings' own test workshop, with a screen
// receiver over it, restored from dusty canvas to exhibition canvas by drags on the screen alone.
#include "app/AutoPlayerWorkshop.h"
#include "app/AutoPlayerPointer.h"
#include "app/Game.h"
#include "core/ClickManager.h"
#include "engine/Input.h"
#include "engine/painting/PaintFromNozzle.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "tests/paintings/PaintingsFixture.h"

#include <functional>

namespace {

using namespace paintings_test;

class WorkshopHand : public PaintingsFixture {
protected:
    void SetUp() override {
        MakeWorkshop();
        // The suction tool catches dust in a trigger round its nozzle, the sander's pad touches the
        // canvas, and the spray paints where its nozzle points while its effect plays, as the scene
        // sets them up.
        for (WorkshopSetUp* s : {&portrait, &landscape}) {
            s->sander->paintLocation->transform().SetLocalPosition({0, 0, 0.5f});
            s->vacuum->suckPoint = world.CreateObject("SuckPoint", &s->vacuum->gameObject());
            auto* trigger = s->vacuum->gameObject().AddComponent<engine::SphereCollider>();
            trigger->isTrigger = true;
            trigger->radius = 0.7f;
            engine::GameObject* nozzle = world.CreateObject("Nozzle", &s->spray->gameObject());
            auto* paint = nozzle->AddComponent<engine::PaintFromNozzle>();
            paint->paintSphere = s->spray->paintSphere;
            paint->effect = s->spray->sprayEffect;
        }
        engine::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* receiver = world.CreateObject("Receiver", canvas);
        auto* rect = receiver->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        receiver->AddComponent<engine::Image>();
        receiver->AddComponent<ClickManager>();
        world.System<engine::EventSystem>();
        engine::Input::TakePointerEvents();
        app::Game::UseGameTimeAsWallClock(); // dust flies for a time measured on the device's clock
    }
    void TearDown() override {
        engine::Input::TakePointerEvents();
        engine::WallClock::SetSource(nullptr);
    }

    // Frames of the hand's work until `done`; the game seconds it took, or -1.
    float WorkUntil(const std::function<bool()>& done, float seconds) {
        app::AutoPlayerPointer finger;
        app::AutoPlayerWorkshop hand(finger);
        const float dt = 1.0f / 60.0f;
        for (float t = 0; t < seconds; t += dt) {
            hand.Work(world);
            finger.BeginFrame();
            world.Frame(dt);
            if (done()) return t;
        }
        return -1;
    }
};

TEST_F(WorkshopHand, RestoresAPaintingThroughAllThreeStepsByDraggingOnTheScreen) {
    PaintingController* painting = MakePainting("hand", PaintingFormat::Portrait, PaintingRarity::Normal, 20);
    world.Frame(0.02f);
    game->ShowWorkshop(WorkshopTask::Restore, &painting->gameObject(), true);
    ASSERT_EQ(game->gameState, GameState::Workshop);
    float took = WorkUntil([&] { return screen.restoration->activeSelf(); }, 120);
    EXPECT_GE(took, 0) << "stopped at step " << workshop->currentToolIndex << ", dust left "
                       << painting->GetCanvasDustAmount();
    EXPECT_EQ(workshop->currentToolIndex, 2);
    EXPECT_TRUE(painting->canvas[2]->activeSelf()) << "the last stage shows once the spray is done";
}

TEST_F(WorkshopHand, CleansADirtyPaintingWithTheSuctionToolAlone) {
    PaintingController* painting = MakePainting("dirty", PaintingFormat::Landscape, PaintingRarity::Rare, 12);
    world.Frame(0.02f);
    game->ShowWorkshop(WorkshopTask::Clean, &painting->gameObject(), true);
    float took = WorkUntil([&] { return screen.cleaning->gameObject().activeSelf(); }, 60);
    EXPECT_GE(took, 0) << "dust captured " << landscape.vacuum->itemSucked;
    EXPECT_EQ(workshop->currentToolIndex, 0);
}

} // namespace
