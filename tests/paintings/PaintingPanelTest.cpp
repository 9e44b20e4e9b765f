/*
 * Checks the panel that belongs to a painting: which buttons it shows, what the cleaning label
 * says and what a tap on it charges. The panel is built from bare objects, and its state comes
 * from the flags passed to UpdateUI together with the tutorial flag and the cash held by the user.
 * Tests set those first and then refresh the panel, by a frame or a direct call, before reading
 * it. Tests that tap the button also need a workshop and a painting assigned to the panel, as the
 * tap pays and then opens the cleaning.
 */
#include "PaintingsFixture.h"

#include "engine/widgets/Button.h"
#include "paintings/PaintingUIController.h"

namespace paintings_test {
namespace {

class PaintingPanel : public PaintingsFixture {
protected:
    PaintingUIController* panel = nullptr;

    void SetUp() override {
        engine::GameObject* o = world.CreateObject("PaintingPanel");
        panel = o->AddComponent<PaintingUIController>();
        panel->buyButton = world.CreateObject("Buy", o);
        panel->examineButton = world.CreateObject("Examine", o);
        panel->restoreButton = world.CreateObject("Restore", o);
        engine::GameObject* clean = world.CreateObject("Clean", o);
        clean->AddComponent<engine::Image>();
        panel->cleanButton = clean->AddComponent<engine::Button>();
        panel->cleanButtonPriceText = world.CreateObject("Price", clean)->AddComponent<engine::Text>();
        panel->dustImage = world.CreateObject("Dust", o)->AddComponent<engine::Image>();
    }

    // Joins the name of each visible part in a fixed order, so one comparison also catches a part
    // that should have been hidden. Each name keeps its trailing space, which the expected strings
    // must include.
    std::string Shown() const {
        std::string s;
        if (panel->buyButton->activeSelf()) s += "buy ";
        if (panel->examineButton->activeSelf()) s += "examine ";
        if (panel->restoreButton->activeSelf()) s += "restore ";
        if (panel->cleanButton->gameObject().activeSelf()) s += "clean ";
        if (panel->dustImage->gameObject().activeSelf()) s += "dust ";
        return s;
    }
};

TEST_F(PaintingPanel, ButtonsFollowWhereThePaintingIsAndWhoStandsNearIt) {
    struct Case {
        bool tutorial, close, restored, attached, bonus, dirty;
        const char* shown;
    };
    const Case cases[] = {
        {false, true, false, false, false, false, "examine "}, // in storage, player near
        {false, false, false, false, false, false, ""},        // in storage, player away
        {true, true, false, false, false, false, "buy "},      // the tutorial's painting
        {false, true, false, false, true, false, "restore "},  // chosen by the chest
        {true, true, false, false, true, false, "buy "},       // the tutorial wins over the chest
        {false, true, true, false, false, false, ""},          // back from the workshop, in hand
        {false, true, false, true, false, true, "clean "},     // dirty, player near
        {false, false, false, true, false, true, "dust "},     // dirty, seen from afar
        {false, true, false, true, false, false, ""},          // hung and clean
    };
    // One panel goes through all the rows, so each update must also hide what the row before it
    // showed, as when "restore " gives way to "buy ".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        user->shouldShowTutorial = c.tutorial;
        panel->UpdateUI({120, 340}, c.close, c.restored, c.attached, c.bonus, c.dirty);
        EXPECT_EQ(Shown(), c.shown);
    }
    EXPECT_EQ(panel->transform().position(), engine::Vec3(120, 340, 0));
}

TEST_F(PaintingPanel, CleanPriceReadsFreeInTheTutorialButTheButtonStillNeedsFifty) {
    user->shouldShowTutorial = true;
    // The label is filled in by a frame, without a call to UpdateUI.
    world.Frame(0.02f);
    EXPECT_EQ(panel->cleanButtonPriceText->text, "Free");
    // "Free" is only the label: with the tutorial still on, 49 leaves the button off and 50
    // switches it on.
    SetCash(49);
    panel->UpdateCleanButton();
    EXPECT_FALSE(panel->cleanButton->enabled());
    SetCash(50);
    panel->UpdateCleanButton();
    EXPECT_TRUE(panel->cleanButton->enabled());
    // Given a price directly, the label shows the number even during the tutorial.
    panel->UpdateCleanButtonPrice(50);
    EXPECT_EQ(panel->cleanButtonPriceText->text, "50");
}

TEST_F(PaintingPanel, CleanButtonPaysAndOpensTheCleaning) {
    MakeWorkshop();
    PaintingController* p = MakePainting("dirty", PaintingFormat::Portrait, PaintingRarity::Normal, 2);
    // The tap hands this painting to the workshop, so it must be set beforehand.
    panel->painting = &p->gameObject();
    world.Frame(0.02f);
    SetCash(120);
    panel->DidTapCleanButton();
    // 120 less the price of 50.
    EXPECT_EQ(user->GetCash(), 70);
    EXPECT_EQ(game->gameState, GameState::Workshop);
    EXPECT_EQ(workshop->workshopTask, WorkshopTask::Clean);
    // A cleaning never switches the canvas counter on.
    EXPECT_FALSE(p->canvas[0]->GetComponent<engine::ChangeCounter>()->enabled());
}

// Panels are kept for good: one made during the tutorial lives on after it, and its label must still
// show what a tap charges.
TEST_F(PaintingPanel, ThePriceLabelShowsWhatATapChargesAfterTheTutorialEnds) {
    MakeWorkshop();
    PaintingController* p = MakePainting("dirty", PaintingFormat::Portrait, PaintingRarity::Normal, 2);
    panel->painting = &p->gameObject();
    user->shouldShowTutorial = true;
    world.Frame(0.02f);
    EXPECT_EQ(panel->cleanButtonPriceText->text, "Free");

    user->shouldShowTutorial = false;
    // Near, hung and dirty is the case that shows the cleaning button. No frame runs after the
    // tutorial ends, so this update alone must replace "Free" with the price.
    panel->UpdateUI({120, 340}, true, false, true, false, true);
    EXPECT_EQ(panel->cleanButtonPriceText->text, "50");
    SetCash(120);
    panel->DidTapCleanButton();
    // The charge matches the label: 120 - 50 = 70.
    EXPECT_EQ(user->GetCash(), 70);
}

} // namespace
} // namespace paintings_test
