/*
 * Plays whole workshop visits, from showing a painting through its tool steps to the closing
 * panel, and checks the painting, tools, labels and rewards on the way. Finishing a step switches
 * its tool off at once, but the next tool or the closing panel follows only about two seconds
 * later, so the tests move time on with Run between steps. A cleaning uses the vacuum alone; a
 * restoration goes through vacuum, sander and spray, each uncovering the next stage of the
 * picture. Other tests check the progress label, the landscape set-up and the bonus wheel
 * directly.
 */
#include "PaintingsFixture.h"

namespace paintings_test {
namespace {

class Workshop : public PaintingsFixture {
protected:
    void SetUp() override { MakeWorkshop(); }

    bool TitleShown(int i) const { return screen.titles[i]->activeSelf(); }
    // The text includes the size tag around the percent sign, so expected strings must carry it
    // too.
    std::string Progress() const { return screen.ui->progressText->text; }
};

TEST_F(Workshop, CleaningVisitEndsOnTheCleaningPanelWithThePaintingClean) {
    PaintingController* p = MakePainting("clean", PaintingFormat::Portrait, PaintingRarity::Rare, 10);
    PaintingLocationController* loc = MakeLocation("room1_0", {0, 4, 6.9f});
    world.Frame(0.02f);
    loc->AttachPainting(p, false);
    p->SetDirty();
    // Read after SetDirty, so that a change made there is not mistaken for the new maximum that
    // cleaning must bring.
    int oldMax = p->maxVisitorsCount;
    SetCash(100);

    game->ShowWorkshop(WorkshopTask::Clean, &p->gameObject(), true);
    EXPECT_EQ(game->gameState, GameState::Workshop);
    EXPECT_TRUE(portrait.root->activeSelf());
    EXPECT_FALSE(landscape.root->activeSelf());
    EXPECT_EQ(workshop->GetCurrentCamera(), portrait.camera);
    EXPECT_EQ(workshop->GetCurrentTool(), portrait.vacuum);
    EXPECT_TRUE(portrait.vacuum->gameObject().activeSelf());
    EXPECT_TRUE(TitleShown(0));
    EXPECT_FALSE(TitleShown(1));

    // The range leaves out its end: items 0 to 8 are sucked, 9 of 10, which is 90 percent and not
    // yet enough to end the step.
    Capture(p, portrait.vacuum, 0, 9);
    EXPECT_EQ(Progress(), "90<size=55>%</size>");
    EXPECT_TRUE(portrait.vacuum->gameObject().activeSelf());
    Capture(p, portrait.vacuum, 9, 10);
    EXPECT_FALSE(portrait.vacuum->gameObject().activeSelf());
    EXPECT_EQ(Progress(), "100<size=55>%</size>");
    // Clean before the panel shows: count 0, a new maximum stored, no dust.
    EXPECT_EQ(p->currentVisitorsCount, 0);
    EXPECT_NE(p->maxVisitorsCount, oldMax);
    EXPECT_EQ(store.GetInt(UserManager::Key(UserManager::PAINTING_MAX_VISITORS, "clean")),
              p->maxVisitorsCount);
    EXPECT_FALSE(screen.cleaning->gameObject().activeSelf());

    // Just over the two-second wait between the end of the step and the panel.
    Run(2.1f);
    EXPECT_TRUE(screen.cleaning->gameObject().activeSelf());
    EXPECT_FALSE(portrait.sander->gameObject().activeSelf()); // a cleaning has one step only
    EXPECT_EQ(screen.cleaning->reward, 2);

    // The bonus is drawn by chance, so it is read before closing; the expected gain follows from
    // it, for example 2 * 4 = 8.
    int bonus = screen.cleaning->bonus;
    int xp = user->GetXp();
    screen.cleaning->CloseUI(true);
    EXPECT_EQ(user->GetXp(), xp + 2 * bonus);
    EXPECT_EQ(game->gameState, GameState::Museum);
    // The workshop takes the painting as its own child during the visit, so closing has to hand it
    // back to its location.
    EXPECT_EQ(p->gameObject().parent(), &loc->gameObject());
    EXPECT_TRUE(p->hasBeenRestored);
    EXPECT_FALSE(portrait.root->activeSelf());
    EXPECT_FALSE(screen.cleaning->gameObject().activeSelf());
    // Back on its wall it can be found again, for the next cleaning.
    ASSERT_TRUE(p->sphereCollider);
    EXPECT_TRUE(p->sphereCollider->enabled());
}

TEST_F(Workshop, RestorationStepsThroughTheThreeToolsSwappingStages) {
    PaintingController* p = MakePainting("restore", PaintingFormat::Portrait, PaintingRarity::Legendary, 4);
    world.Frame(0.02f);
    // Stage 0 is the damaged canvas, 1 the sanded one and 2 the finished one; each painting tool
    // must later carry the picture of the stage after its own.
    std::shared_ptr<engine::Texture> sanded = p->GetTexture(1);
    std::shared_ptr<engine::Texture> finished = p->GetTexture(2);

    game->ShowWorkshop(WorkshopTask::Restore, &p->gameObject(), true);
    EXPECT_TRUE(p->canvas[0]->GetComponent<engine::ChangeCounter>()->enabled());
    Capture(p, portrait.vacuum, 0, 4);
    EXPECT_FALSE(p->dynamicDust->activeSelf());
    // 1.9 seconds and then 0.2 more bracket the two-second wait: the vacuum's step is still
    // current before it and the sander's after it.
    Run(1.9f);
    EXPECT_EQ(workshop->currentToolIndex, 0);
    Run(0.2f);
    EXPECT_EQ(workshop->GetCurrentTool(), portrait.sander);
    EXPECT_TRUE(TitleShown(1));
    EXPECT_FALSE(TitleShown(0));
    EXPECT_EQ(portrait.sander->paintSphere->blendMode.texture, sanded);

    portrait.sander->HandleTouchDown({270, 480});
    // The sweep is meant to be the work of a running tool, so the test stops here if the touch did
    // not start it.
    ASSERT_TRUE(portrait.sander->isEnabled);
    Sweep(portrait.sander, p);
    // The tool notices the finished coverage in its frame update, and only then are the canvases
    // swapped.
    world.Frame(0.02f);
    EXPECT_FALSE(portrait.sander->gameObject().activeSelf());
    EXPECT_FALSE(p->canvas[0]->activeSelf());
    EXPECT_TRUE(p->canvas[1]->activeSelf());
    // The damaged canvas took the sanded picture's colours where the pad went.
    engine::Color c = p->canvas[0]->GetComponent<engine::PaintableTexture>()->texture()->GetPixel(8, 8);
    EXPECT_NEAR(c.r, sanded->GetPixel(8, 8).r, 0.01f);

    Run(2.1f);
    EXPECT_EQ(workshop->GetCurrentTool(), portrait.spray);
    EXPECT_TRUE(TitleShown(2));
    EXPECT_EQ(portrait.spray->paintSphere->blendMode.texture, finished);
    portrait.spray->HandleTouchDown({270, 480});
    EXPECT_TRUE(portrait.spray->sprayEffect->isPlaying());
    Sweep(portrait.spray, p);
    world.Frame(0.02f);
    EXPECT_FALSE(p->canvas[1]->activeSelf());
    EXPECT_TRUE(p->canvas[2]->activeSelf());
    EXPECT_FALSE(screen.restoration->activeSelf());

    Run(2.1f);
    EXPECT_TRUE(screen.restoration->activeSelf());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(TitleShown(i));
    // Just the badge at index 3 may show for a Legendary painting.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen.badges[i]->activeSelf(), i == 3);
    EXPECT_EQ(screen.ui->paintingRewardText->text, "+4");
    EXPECT_EQ(screen.ui->xpRewardText->text, "+5");
}

TEST_F(Workshop, SuctionStepEndsAtNinetyFivePercentOfTheItems) {
    PaintingController* p = MakePainting("twenty", PaintingFormat::Portrait, PaintingRarity::Normal, 20);
    world.Frame(0.02f);
    game->ShowWorkshop(WorkshopTask::Restore, &p->gameObject(), true);
    // 18 of 20 is 90 percent, below the limit; the nineteenth item makes 19 / 20 = 95 percent and
    // ends the step.
    Capture(p, portrait.vacuum, 0, 18);
    EXPECT_EQ(Progress(), "90<size=55>%</size>");
    EXPECT_TRUE(portrait.vacuum->gameObject().activeSelf());
    Capture(p, portrait.vacuum, 18, 19);
    // The label jumps from 90 to 100 although only 95 percent was sucked, because ending the step
    // shows it as complete.
    EXPECT_EQ(Progress(), "100<size=55>%</size>");
    EXPECT_FALSE(portrait.vacuum->gameObject().activeSelf());
    // The twentieth item vanished with the rest of the dust without being sucked.
    EXPECT_FALSE(p->dynamicDust->GetChild(19)->GetComponent<DustController>()->isActive);
    EXPECT_EQ(portrait.vacuum->itemSucked, 19);
}

// The suction step ends by force with an item still in flight; on the next cleaning the tool must
// take the first touch, and that item must wait on the canvas like the others.
TEST_F(Workshop, NextCleaningTakesTheFirstTouchAndLeavesNoItemFlyingByItself) {
    PaintingController* p = MakePainting("again", PaintingFormat::Portrait, PaintingRarity::Normal, 20);
    PaintingLocationController* loc = MakeLocation("room1_1", {0, 4, 6.9f});
    world.Frame(0.02f);
    loc->AttachPainting(p, false);
    p->SetDirty();
    VacuumController* vacuum = portrait.vacuum;
    // Items in flight need a point to head for; the tool's own object serves here.
    vacuum->suckPoint = &vacuum->gameObject();
    game->ShowWorkshop(WorkshopTask::Clean, &p->gameObject(), true);
    auto* straggler = p->dynamicDust->GetChild(19)->GetComponent<DustController>();
    vacuum->HandleTouchDown({270, 480});
    // This starts the last item's flight without finishing it, so it is still under way when the
    // other 19 end the step.
    vacuum->OnTriggerEnter(*straggler->gameObject().GetComponent<engine::Collider>());
    Capture(p, vacuum, 0, 19);
    // The forced state refuses touches, so it must really be set here for the second visit to
    // prove that it gets cleared.
    ASSERT_TRUE(vacuum->isForced);
    Run(2.1f);
    screen.cleaning->CloseUI(false);

    p->SetDirty();
    game->ShowWorkshop(WorkshopTask::Clean, &p->gameObject(), true);
    EXPECT_TRUE(straggler->gameObject().activeSelf());
    // Taken before time moves on; a flight left over from the first visit would show as a change
    // within the next second.
    engine::Vec3 resting = straggler->transform().localPosition();
    Run(1.0f);
    EXPECT_EQ(straggler->transform().localPosition(), resting);
    EXPECT_TRUE(straggler->isActive);
    vacuum->HandleTouchDown({270, 480});
    EXPECT_TRUE(vacuum->isEnabled);
    // A count kept at 19 would bring the new cleaning to its end with the very first item.
    EXPECT_EQ(vacuum->itemSucked, 0);
}

TEST_F(Workshop, ProgressLabelRoundsHalvesToEven) {
    // 12.5 goes down to the even 12, where rounding halves up would give 13, while 13.5 goes up to
    // 14.
    const std::pair<float, const char*> cases[] = {
        {0.125f, "12"}, {0.135f, "14"}, {0.949f, "95"}, {1.0f, "100"}, {0.0f, "0"}};
    for (auto [progress, shown] : cases) {
        screen.ui->UpdateProgress(progress);
        EXPECT_EQ(Progress(), std::string(shown) + "<size=55>%</size>") << progress;
        // The bar takes the exact fraction; only the text is rounded.
        EXPECT_FLOAT_EQ(screen.ui->progressImage->fillAmount, progress);
    }
}

TEST_F(Workshop, LandscapePaintingUsesOnlyTheLandscapeSetUp) {
    PaintingController* p = MakePainting("wide", PaintingFormat::Landscape);
    world.Frame(0.02f);
    workshop->SetPainting(&p->gameObject(), WorkshopTask::Restore);
    EXPECT_FALSE(portrait.root->activeSelf());
    EXPECT_TRUE(landscape.root->activeSelf());
    EXPECT_EQ(workshop->GetCurrentCamera(), landscape.camera);
    // Both set-ups have their own three tools, so the lookups below also show that the list was
    // filled from the landscape one.
    ASSERT_EQ(workshop->toolControllers.size(), 3u);
    EXPECT_EQ(workshop->GetTool(0), landscape.vacuum);
    EXPECT_EQ(workshop->GetTool(1), landscape.sander);
    EXPECT_EQ(workshop->GetTool(2), landscape.spray);
    // An index past the last tool gives null.
    EXPECT_EQ(workshop->GetTool(3), nullptr);
    EXPECT_EQ(p->gameObject().parent(), &workshop->gameObject());
    EXPECT_NEAR(glm::length(p->transform().localPosition() - engine::Vec3(0, 1, 0)), 0, 1e-5);
}

TEST_F(Workshop, CleaningBonusWheel) {
    // The bonus is random, so many draws are made to give each value a chance to appear.
    for (int run = 0; run < 40; ++run) {
        screen.cleaning->UpdateUI(2);
        int b = screen.cleaning->bonus;
        EXPECT_TRUE(b == 1 || b == 2 || b == 4);
        float z = screen.cleaning->arrowImage->transform().localEulerAngles().z;
        // Angles read back lie between 0 and 360, so a pointer turned 30 degrees the other way
        // reads 330; 360 - 330 = 30 restores the size of the turn.
        float angle = z > 180 ? 360 - z : z;
        EXPECT_NEAR(angle, CleaningUIController::PointerAngle(b), 1e-3);
        EXPECT_EQ(screen.cleaning->bonusRewardText->text, "+" + std::to_string(2 * b));
    }
    // The tutorial leaves nothing to chance: the bonus is 4 and the pointer stands at zero.
    user->shouldShowTutorial = true;
    screen.cleaning->UpdateUI(2);
    EXPECT_EQ(screen.cleaning->bonus, 4);
    EXPECT_NEAR(screen.cleaning->arrowImage->transform().localEulerAngles().z, 0, 1e-3);
    int xp = user->GetXp();
    screen.cleaning->CloseUI(false);
    // Closing with false pays the plain reward of 2, although the wheel shows a bonus of 4.
    EXPECT_EQ(user->GetXp(), xp + 2);
}

} // namespace
} // namespace paintings_test
