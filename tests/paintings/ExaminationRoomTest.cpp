/*
 * Checks the room in which a painting is looked at and bought. The fixture builds the workshop,
 * the room with its two format objects and the screen with price and button. Showing a painting
 * moves it from storage to the room's place. Buying takes its price and passes it to the workshop
 * for restoration, while leaving puts it back where it was. Both ways out change the shared game
 * state and hide the room.
 */
#include "PaintingsFixture.h"

#include "engine/widgets/Button.h"
#include "paintings/ExaminationRoomManager.h"
#include "paintings/ExaminationRoomUIController.h"
#include "services/Extensions.h"

namespace paintings_test {
namespace {

class ExaminationRoom : public PaintingsFixture {
protected:
    ExaminationRoomManager* room = nullptr;
    ExaminationRoomUIController* ui = nullptr;
    engine::GameObject* storage = nullptr;

    void SetUp() override {
        // Fixes the separator, so that a price such as "1.5k" reads the same under any locale;
        // TearDown removes the override again.
        Extensions::SetDecimalSeparatorOverride(".");
        // A purchase ends in the workshop, so the workshop must exist although the room itself is
        // under test.
        MakeWorkshop();
        engine::GameObject* o = world.CreateObject("ExaminationRoom");
        o->transform().SetPosition({300, 0, 0});
        room = o->AddComponent<ExaminationRoomManager>();
        room->portraitTransform = world.CreateObject("Portrait", o);
        room->landscapeTransform = world.CreateObject("Landscape", o);
        engine::GameObject* place = world.CreateObject("Place", o);
        // With the room at x = 300, this local offset puts the painting at (300, 1.5, 2) in the
        // world, and the half turn makes it face (0, 0, -1).
        place->transform().SetLocalPosition({0, 1.5f, 2});
        place->transform().SetLocalEulerAngles({0, 180, 0});
        room->paintingLocationTransform = place;
        // Starts hidden, so a format object found active later was switched on by showing a
        // painting.
        room->HideRoom();
        engine::GameObject* screenObject = world.CreateObject("ExaminationUI");
        ui = screenObject->AddComponent<ExaminationRoomUIController>();
        engine::GameObject* buy = world.CreateObject("Buy", screenObject);
        buy->AddComponent<engine::Image>();
        ui->buyButton = buy->AddComponent<engine::Button>();
        ui->pricetext = world.CreateObject("Price", screenObject)->AddComponent<engine::Text>();
        storage = world.CreateObject("Storage");
        storage->transform().SetPosition({0, 0, 30});
    }
    void TearDown() override { Extensions::SetDecimalSeparatorOverride(std::nullopt); }

    PaintingController* Enter(PaintingFormat format, int price) {
        PaintingController* p = MakePainting("exam", format, PaintingRarity::Epic, 3, storage);
        p->price = price;
        // Set before the room takes the painting, because this is the place it must return to on
        // leaving.
        p->transform().SetLocalPosition({1, 2, 0});
        world.Frame(0.02f);
        game->ShowExaminationRoom(&p->gameObject(), true);
        // The screen is refreshed by hand after the painting is on show, since it needs the
        // painting for price and button.
        ui->UpdateUI(p);
        return p;
    }
};

TEST_F(ExaminationRoom, BuyingSpendsThePriceAndStartsTheRestoration) {
    // One short of the price, so the button must stay off; with exactly 100 it comes on.
    SetCash(99);
    PaintingController* p = Enter(PaintingFormat::Portrait, 100);
    EXPECT_EQ(game->gameState, GameState::ExaminationRoom);
    EXPECT_FALSE(ui->buyButton->enabled());
    EXPECT_EQ(ui->pricetext->text, "100");
    EXPECT_TRUE(room->portraitTransform->activeSelf());
    EXPECT_FALSE(room->landscapeTransform->activeSelf());
    EXPECT_EQ(room->GetPaintingPrice(), 100);

    SetCash(100);
    // The button reflects the cash at the time of the last update, so new cash needs another call.
    ui->UpdateUI(p);
    EXPECT_TRUE(ui->buyButton->enabled());
    ui->BuyPainting();
    EXPECT_EQ(user->GetCash(), 0);
    EXPECT_EQ(game->gameState, GameState::Workshop);
    EXPECT_EQ(workshop->GetPainting(), &p->gameObject());
    EXPECT_EQ(workshop->workshopTask, WorkshopTask::Restore);
    // Restoration has begun on the canvas itself, not just in the workshop's task.
    EXPECT_TRUE(p->canvas[0]->GetComponent<engine::ChangeCounter>()->enabled());
    EXPECT_FALSE(room->portraitTransform->activeSelf());
}

TEST_F(ExaminationRoom, TurningThenLeavingPutsThePaintingBackAsItWas) {
    SetCash(5000);
    PaintingController* p = Enter(PaintingFormat::Landscape, 1500);
    EXPECT_EQ(ui->pricetext->text, "1.5k");
    EXPECT_FALSE(room->portraitTransform->activeSelf());
    EXPECT_TRUE(room->landscapeTransform->activeSelf());
    EXPECT_EQ(p->gameObject().parent(), &room->gameObject());
    EXPECT_NEAR(glm::length(p->transform().position() - engine::Vec3(300, 1.5f, 2)), 0, 1e-4);

    // Touches reach the painting on show through the game state.
    {
        engine::PointerEventData down;
        // Both points start equal, so the press alone carries no movement; the drag below then
        // moves only the current position.
        down.position = down.pressPosition = {100, 400};
        game->HandleTouchDown(down);
        engine::PointerEventData drag = down;
        drag.position = {170, 400};
        game->HandleDrag(drag);
    }
    game->HandleTouchUp();
    // The 70 pixel drag turned the painting 20 degrees away from the direction it faced at its
    // place.
    EXPECT_NEAR(engine::math::Angle(p->transform().forward(), {0, 0, -1}), 20, 1e-3);

    ui->ExitRoom();
    EXPECT_EQ(game->gameState, GameState::Museum);
    EXPECT_EQ(p->gameObject().parent(), storage);
    // Position and turn are both restored in storage, so the drag leaves no trace.
    EXPECT_NEAR(glm::length(p->transform().localPosition() - engine::Vec3(1, 2, 0)), 0, 1e-5);
    EXPECT_NEAR(engine::math::Angle(p->transform().forward(), {0, 0, 1}), 0, 1e-3);
    // The collider is on again, and the cash below shows that looking costs nothing.
    EXPECT_TRUE(p->sphereCollider->enabled());
    EXPECT_FALSE(room->landscapeTransform->activeSelf());
    EXPECT_EQ(user->GetCash(), 5000);
}

TEST_F(ExaminationRoom, BuyingWithNothingOnShowOnlyLeaves) {
    SetCash(300);
    // Sets the state by hand without showing a painting, so there is no price to take and buying
    // falls back to leaving.
    game->gameState = GameState::ExaminationRoom;
    ui->BuyPainting();
    EXPECT_EQ(user->GetCash(), 300);
    EXPECT_EQ(game->gameState, GameState::Museum);
}

} // namespace
} // namespace paintings_test
