#include "PaintingsFixture.h"

#include "engine/physics/Physics.h"

namespace paintings_test {
namespace {

// The portrait set-up with a painting on the table and the sander as current tool.
class Tools : public PaintingsFixture {
protected:
    PaintingController* painting = nullptr;
    SanderController* sander = nullptr;

    void SetUp() override {
        MakeWorkshop();
        painting = MakePainting("tool");
        world.Frame(0.02f);
        workshop->SetPainting(&painting->gameObject(), WorkshopTask::Restore);
        // Restoration begins at tool 0, the vacuum; one step forward makes index 1, the sander,
        // current.
        workshop->ActivateNextTool();
        sander = portrait.sander;
        world.Frame(0.02f);
    }

    // Where the finger's ray meets the table, lifted by the table's up axis, as the tools measure it.
    engine::Vec3 TablePoint(engine::Vec2 screen) {
        engine::RaycastHit hit;
        engine::Ray ray = portrait.camera->ScreenPointToRay(screen);
        // The mask lets the ray meet only the table's layer, so a painting or tool lying in front
        // cannot take the hit.
        EXPECT_TRUE(
            engine::Physics::Raycast(ray, hit, 10, engine::Layers::Mask(engine::Layers::ArtistTable)));
        // On a flat table this lift is the same for two points and cancels in their difference; it
        // matters where lastTouchPosition is compared directly.
        return hit.point + hit.gameObject->transform().up();
    }
};

TEST_F(Tools, DragMovesTheToolByTwoThirdsOfTheFingerOnTheTable) {
    engine::Vec3 start = sander->transform().position();
    sander->HandleTouchDown({270, 480});
    EXPECT_TRUE(sander->hasTouchDown);
    EXPECT_TRUE(sander->isEnabled);
    EXPECT_EQ(sander->powerButtonRenderer->material.color, sander->powerButtonMaterials[1].color);
    engine::Vec3 from = TablePoint({270, 480});
    engine::Vec3 to = TablePoint({300, 520});
    sander->HandleDrag({300, 520});
    engine::Vec3 moved = sander->transform().position() - start;
    // The division by 1.5 is the two thirds: a finger that travels 3 units takes the tool 2.
    EXPECT_NEAR(glm::length(moved - (to - from) / 1.5f), 0, 1e-4);
    // The stored point is the finger's place on the table, not the tool's, so the next drag starts
    // from the finger.
    EXPECT_NEAR(glm::length(sander->lastTouchPosition - to), 0, 1e-4);

    sander->HandleTouchUp();
    EXPECT_FALSE(sander->isEnabled);
    EXPECT_EQ(sander->powerButtonRenderer->material.color, sander->powerButtonMaterials[0].color);
}

TEST_F(Tools, DragBeyondTheMarginLeavesToolAndLastPointWhereTheyWere) {
    sander->screenMargin = 0.2f; // the tool must stay well inside the view
    sander->HandleTouchDown({270, 480});
    engine::Vec3 before = sander->transform().position();
    engine::Vec3 last = sander->lastTouchPosition;
    sander->HandleDrag({540, 480}); // would take it to about x 0.83 of the view
    // If the refused drag had moved the stored point, this 5-pixel step back would count as a
    // small legal move and shift the tool.
    sander->HandleDrag({535, 480});
    EXPECT_EQ(sander->transform().position(), before);
    EXPECT_EQ(sander->lastTouchPosition, last);
    // A drag back inside is measured from the old point.
    engine::Vec3 to = TablePoint({300, 480});
    sander->HandleDrag({300, 480});
    EXPECT_NEAR(glm::length(sander->transform().position() - (before + (to - last) / 1.5f)), 0, 1e-4);
}

TEST_F(Tools, TouchOffTheTableRunsTheToolWithoutMovingItUntilADragHits) {
    // The smaller table lets a ray near the top of the screen miss while one through the middle
    // still hits.
    portrait.root->Find("Table")->GetComponent<engine::BoxCollider>()->size = {1, 0.1f, 1};
    engine::Vec3 start = sander->transform().position();
    sander->HandleTouchDown({270, 950}); // above the table's top edge
    // Running and holding are separate states: a finger down starts the tool, but hasTouchDown
    // needs a hit on the table.
    EXPECT_TRUE(sander->isEnabled);
    EXPECT_FALSE(sander->hasTouchDown);
    sander->HandleDrag({270, 940});
    EXPECT_FALSE(sander->hasTouchDown);
    EXPECT_EQ(sander->transform().position(), start);
    sander->HandleDrag({270, 480}); // handled as a touch-down: it only takes hold
    EXPECT_TRUE(sander->hasTouchDown);
    EXPECT_EQ(sander->transform().position(), start);
}

TEST_F(Tools, FinishedStepIgnoresTouchesUntilTheToolIsReset) {
    sander->HandleTouchDown({270, 480});
    Sweep(sander, painting);
    world.Frame(0.02f);
    EXPECT_TRUE(sander->isForced);
    EXPECT_FALSE(sander->gameObject().activeSelf());
    // The handlers are called directly, which an inactive object does not prevent, so the refusal
    // has to come from the tool itself.
    sander->HandleTouchDown({270, 480});
    sander->HandleDrag({300, 480});
    EXPECT_FALSE(sander->isEnabled);
    sander->ResetTool();
    EXPECT_FALSE(sander->isForced);
    EXPECT_NEAR(glm::length(sander->transform().position() - sander->startPosition), 0, 1e-5);
}

// Every visit starts the suction tool where it was made: carried over from visit to visit, the way
// the drags had taken it between the two set-ups' tables added up until the nozzle missed the dust.
TEST_F(Tools, TheSuctionToolStartsEveryVisitWhereItWasMade) {
    VacuumController* vacuum = portrait.vacuum;
    ASSERT_TRUE(vacuum);
    const engine::Vec3 start = vacuum->startPosition;
    vacuum->gameObject().SetActive(true);
    vacuum->HandleTouchDown({270, 480});
    vacuum->HandleDrag({300, 520});
    vacuum->HandleDrag({330, 560});
    vacuum->HandleTouchUp();
    ASSERT_GT(glm::length(vacuum->transform().position() - start), 0.01f) << "the drags moved it";
    vacuum->ResetTool();
    EXPECT_NEAR(glm::length(vacuum->transform().position() - start), 0, 1e-5);
    EXPECT_EQ(vacuum->itemSucked, 0);
    EXPECT_FALSE(vacuum->isForced);
}

TEST_F(Tools, PartialPaintingKeepsTheStepRunning) {
    sander->HandleTouchDown({270, 480});
    // One dab lifts the rounded percentage above 0 but stays short of what ends the step.
    sander->paintSphere->PaintAt(painting->transform().position());
    world.Frame(0.02f);
    EXPECT_TRUE(sander->gameObject().activeSelf());
    EXPECT_EQ(workshop->currentToolIndex, 1);
    EXPECT_NE(screen.ui->progressText->text, "0<size=55>%</size>");
}

TEST_F(Tools, VibrationRepeatsOnlyWhileRunningWithTheSettingOn) {
    sander->HandleTouchDown({270, 480});
    EXPECT_TRUE(sander->IsInvoking("Vibrate"));
    sander->HandleTouchUp();
    EXPECT_FALSE(sander->IsInvoking("Vibrate"));
    // The setting changes while the tool is idle, so the next touch-down has to heed the new
    // value.
    user->SetShouldPlayVibrations(false);
    sander->HandleTouchDown({270, 480});
    EXPECT_FALSE(sander->IsInvoking("Vibrate"));
}

// A tool reveals the next stage by replacing canvas pixels with those of this picture, so the
// blend must carry the picture itself.
TEST_F(Tools, UpdateTextureSetsTheReplacementBlend) {
    auto picture = Solid({1, 0, 0, 1});
    sander->UpdateTexture(picture);
    const engine::PaintBlend& blend = sander->paintSphere->blendMode;
    EXPECT_EQ(blend.mode, engine::PaintBlend::Mode::ReplaceCustom);
    EXPECT_EQ(blend.texture, picture);
    EXPECT_EQ(blend.color, engine::Color(1, 1, 1, 0));
    EXPECT_EQ(blend.channels, engine::Vec4(1, 1, 1, 1));
}

} // namespace
} // namespace paintings_test
