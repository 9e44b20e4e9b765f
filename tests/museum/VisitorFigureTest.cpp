// The visitor figures as shipped: their reaction bubble and progress bar float over the head.
#include "MuseumFixture.h"

#include "engine/Camera.h"
#include "engine/SceneIO.h"
#include "engine/widgets/Image.h"
#include "museum/VisitorBubbleController.h"
#include "museum/VisitorController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace curator::test {
namespace {

using engine::Vec3;

TEST(VisitorFigure, FacesAndTheProgressBarShowOverTheHeadAndAreParkedOffScreenOtherwise) {
    MuseumFixture f;
    // On this screen the middle is x = 270, y = 480. The camera stands at x = 0 at a height of
    // 1.7, so a figure at x = 0 shows at 270, and anything above eye level lies over 480.
    engine::Camera::SetScreenSize({540, 960});
    engine::GameObject* eye = f.world.CreateObject("Camera");
    eye->transform().SetPosition({0, 1.7f, -6});
    eye->AddComponent<engine::Camera>()->isMainCamera = true;

    for (const char* figure : {"museum_visitor", "museum_visitor_2", "museum_visitor_3"}) {
        SCOPED_TRACE(figure);
        engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{figure});
        ASSERT_TRUE(o);
        auto* visitor = o->GetComponent<VisitorController>();
        auto* bubble = o->GetComponentInChildren<VisitorBubbleController>();
        // The two components are tested first, so their members are not read through a null
        // pointer; a failure ends the test here.
        ASSERT_TRUE(visitor && bubble && visitor->sadEmoji && visitor->loveEmoji &&
                    visitor->waitingTimeProgress);
        EXPECT_GE(visitor->photoCameras.size(), 3u);
        engine::GameObject* panel = bubble->panel.get();
        // The panel is placed during a frame, so every change below is followed by one before its
        // position is read.
        f.world.Frame(0.02f);
        EXPECT_LT(panel->transform().position().x, -1000) << "nothing to show: parked";

        visitor->StartReaction(true);
        f.world.Frame(0.02f);
        // activeInHierarchy also needs all parents of the face to be active, while activeSelf
        // looks at the other face's own flag alone.
        EXPECT_TRUE(visitor->sadEmoji->gameObject().activeInHierarchy());
        EXPECT_FALSE(visitor->loveEmoji->gameObject().activeSelf());
        Vec3 at = panel->transform().position();
        EXPECT_NEAR(at.x, 270, 1) << "straight ahead of the camera";
        EXPECT_GT(at.y, 480) << "above the eye line, over the head";

        o->transform().SetEulerAngles({0, 90, 0});
        f.world.Frame(0.02f);
        EXPECT_NEAR(panel->transform().position().x, 270, 1) << "the figure's turn does not carry the panel";

        // With the two frames already run, the reaction has had 2.14 s and must be over.
        f.Run(2.1f);
        EXPECT_FALSE(visitor->sadEmoji->gameObject().activeInHierarchy());
        EXPECT_LT(panel->transform().position().x, -1000);

        visitor->StartWaitingTimeProgress(1);
        // Halfway through a wait of 1 s the bar stands at 0.5; the tolerance of 0.05 allows for
        // about two frames of 0.02 s.
        f.Run(0.5f);
        EXPECT_TRUE(visitor->waitingTimeProgress->gameObject().activeInHierarchy());
        EXPECT_NEAR(visitor->waitingTimeProgress->fillAmount, 0.5f, 0.05f);
        EXPECT_NEAR(panel->transform().position().x, 270, 1) << "the progress bar floats over the head too";
        // This brings the wait to 1.1 s, past its end: the bar goes and the visitor is back to
        // Waiting.
        f.Run(0.6f);
        EXPECT_FALSE(visitor->waitingTimeProgress->gameObject().activeInHierarchy());
        EXPECT_EQ(visitor->state, VisitorController::State::Waiting);

        // Behind the camera the bubble is not drawn.
        o->transform().SetPosition({0, 0, -10});
        // The first reaction has run out, so a new one is needed; otherwise the panel would be
        // parked for having nothing to show, not for being behind the camera.
        visitor->StartReaction(true);
        f.world.Frame(0.02f);
        EXPECT_LT(panel->transform().position().x, -1000);
        // Turned while out of view, then back in it: square to the screen again, over the head.
        o->transform().SetEulerAngles({0, 45, 0});
        // This frame lets the turn take effect while the figure is still out of view. Without it,
        // turn and return would fall into the same frame.
        f.world.Frame(0.02f);
        o->transform().SetPosition({0, 0, 0});
        f.world.Frame(0.02f);
        EXPECT_NEAR(panel->transform().position().x, 270, 1);
        const engine::Quat square = bubble->transform().rotation();
        // q and -q are the same rotation, hence the absolute value. A canvas carried along by the
        // 45 degree turn would give cos(22.5), about 0.924.
        EXPECT_NEAR(std::abs(square.w), 1, 1e-4f) << "the canvas faces the screen";
        f.world.Destroy(o);
    }
}

// A reacting visitor out of view is parked once: its panel then moves and turns with the figure, and
// must stay off every screen however the figure walks and turns, and show over the head the very
// frame the head comes into view.
TEST(VisitorFigure, AReactionOutOfViewStaysOffScreenAsTheFigureWalksAndShowsAtOnceInView) {
    MuseumFixture f;
    engine::Camera::SetScreenSize({540, 960});
    engine::GameObject* eye = f.world.CreateObject("Camera");
    eye->transform().SetPosition({0, 1.7f, -6});
    eye->AddComponent<engine::Camera>()->isMainCamera = true;
    engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_visitor"});
    ASSERT_TRUE(o);
    auto* visitor = o->GetComponent<VisitorController>();
    // The loop below lasts 200 * 0.02 = 4 s. The reaction must outlast it, or the panel would be
    // off screen merely because the reaction had ended.
    visitor->reactionDuration = 100;
    engine::GameObject* panel = o->GetComponentInChildren<VisitorBubbleController>()->panel.get();
    o->transform().SetPosition({0, 0, -20}); // behind the camera
    visitor->StartReaction(true);
    f.world.Frame(0.02f);
    // Turning the figure swings the parked panel around it, so neither its axis nor its sign is
    // fixed; being far out along either axis is enough.
    auto offScreen = [&] {
        const Vec3 at = panel->transform().position();
        return std::max(std::abs(at.x), std::abs(at.y)) > 10000;
    };
    EXPECT_TRUE(offScreen());
    // The figure walks from x = -25 to 24.75 at z = -20, behind the camera at z = -6, and turns 7
    // degrees a frame, nearly four full turns, so the panel is tried in many directions.
    for (int i = 0; i < 200; ++i) {
        o->transform().SetPosition({-25 + 0.25f * static_cast<float>(i), 0, -20});
        o->transform().SetEulerAngles({0, 7.0f * static_cast<float>(i), 0});
        f.world.Frame(0.02f);
        ASSERT_TRUE(offScreen()) << "frame " << i;
    }
    // Only the position changes; the last turn is kept, and a single frame has to bring the panel
    // over the head.
    o->transform().SetPosition({0, 0, 0});
    f.world.Frame(0.02f);
    const Vec3 at = panel->transform().position();
    EXPECT_NEAR(at.x, 270, 1) << "straight ahead of the camera";
    EXPECT_GT(at.y, 480) << "over the head";
    EXPECT_LT(at.y, 960);
}

// With m camera props out of ten draws, a visitor holds one with chance m / 10, and shows it.
TEST(VisitorFigure, AboutFourInTenVisitorsCarryACameraAndHoldItUp) {
    MuseumFixture f;
    int holding = 0, shown = 0;
    const int visitors = 200;
    for (int i = 0; i < visitors; ++i) {
        auto* v = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_visitor_2"})
                      ->GetComponent<VisitorController>();
        // The expected share rests on there being four props: 4 / 10 of 200 is 80, and the check
        // below accepts 60 to 100, nearly three standard deviations either way.
        ASSERT_EQ(v->photoCameras.size(), 4u);
        if (!v->photoCamera) continue;
        ++holding;
        int active = 0;
        for (auto& prop : v->photoCameras)
            active += prop->activeSelf();
        // One active prop is not enough, it must also be the drawn one. No frame has run, so the
        // choice must already show when Instantiate returns.
        shown += active == 1 && v->photoCamera->activeSelf();
    }
    EXPECT_NEAR(holding, visitors * 4 / 10, visitors / 10);
    EXPECT_EQ(shown, holding) << "exactly the drawn prop is shown";
}

} // namespace
} // namespace curator::test
