// The heads-up display stays readable over the shipped museum on every window we lay out for: its own
// rows never meet, and what floats over the museum (a visitor's bar or heart, an edge pointer and its
// count plate) keeps out of the display's areas and off the next-goal line.
#include "ui/HudLayout.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/MainUIController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "museum/CashController.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumManager.h"
#include "museum/OfficerManagerUIController.h"
#include "museum/VisitorBubbleController.h"
#include "museum/VisitorController.h"
#include "museum/VisitorManager.h"
#include "paintings/BonusChestUIController.h"
#include "paintings/ExaminationRoomUIController.h"
#include "player/PlayerController.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/EdgePointersUIController.h"
#include "ui/MuseumUIController.h"
#include "ui/NextGoalUIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace curator;

namespace {

const engine::Vec2 kScreens[] = {{540, 960}, {480, 800}, {720, 1280}, {960, 540}, {1080, 1920}, {1280, 720}};

struct Display : ::testing::Test {
    testing_support::TempSettingsStore store;
    engine::World world;
    HudLayout* layout = nullptr;

    void SetUp() override {
        store->SetInt("tutorial", 0);
        auto loaded = engine::SceneIO::LoadScene(world, "scenes/main.json");
        ASSERT_TRUE(loaded) << loaded.error;
        Run(5);
        layout = HudLayout::Instance;
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->topElements.size(), 5u);
        ASSERT_EQ(layout->bottomElements.size(), 1u);
        ASSERT_TRUE(GoalLine()->gameObject().activeInHierarchy()) << "after the tutorial there is a goal";
    }
    void TearDown() override { engine::Camera::SetScreenSize({540, 960}); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            world.Frame(1.0f / 60);
    }
    engine::RectTransform* GoalLine() const { return layout->bottomElements[0].get(); }
    static bool Meet(const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    static bool OnScreen(const engine::Rect& r, engine::Vec2 screen) {
        return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= screen.x && r.yMax() <= screen.y;
    }
    engine::Vec3 PlayerAt() const {
        return GameManager::Instance->GetPlayerController()->transform().position();
    }
};

TEST_F(Display, ItsOwnElementsNeverMeetAndStayOnEveryScreenWeLayOutFor) {
    for (engine::Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        engine::Camera::SetScreenSize(screen);
        std::vector<engine::RectTransform*> shown;
        for (auto& e : layout->topElements)
            shown.push_back(e.get());
        shown.push_back(GoalLine());
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_TRUE(shown[i]);
            const engine::Rect a = shown[i]->ScreenRect();
            EXPECT_TRUE(OnScreen(a, screen)) << shown[i]->gameObject().name();
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Meet(a, shown[j]->ScreenRect()))
                    << shown[i]->gameObject().name() << " meets " << shown[j]->gameObject().name();
        }
    }
}

TEST_F(Display, APanelInItsAreasIsFoundAndMovedClear) {
    struct Case {
        engine::Vec2 screen;
        engine::Rect panel;
        bool meets;
        const char* where;
    };
    // A visitor's progress bar is 90 x 16; the display's left column ends 166 px from the top, its right
    // column 212 px, the next-goal line 76 px above the foot (all plus an 8 px gap).
    const Case cases[] = {
        {{540, 960}, {100, 900, 90, 16}, true, "over the level bar"},
        {{540, 960}, {200, 840, 90, 16}, true, "between the level and popularity rows"},
        {{540, 960}, {420, 760, 90, 16}, true, "beside the settings button, under the popularity row's foot"},
        {{540, 960}, {200, 760, 90, 16}, false, "under the left column"},
        {{540, 960}, {225, 480, 90, 16}, false, "the middle of the screen"},
        {{540, 960}, {225, 60, 90, 16}, true, "on the next-goal line"},
        {{540, 960}, {0, 60, 20, 16}, false, "left of the next-goal line"},
        {{960, 540}, {435, 500, 90, 16}, false, "between the columns of a landscape screen"},
        {{960, 540}, {800, 380, 90, 16}, true, "over the settings button of a landscape screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        engine::Camera::SetScreenSize(c.screen);
        const HudLayout::Areas areas = HudLayout::Current();
        EXPECT_EQ(areas.Meets(c.panel), c.meets);
        const engine::Rect moved = areas.Clear(c.panel);
        EXPECT_FALSE(areas.Meets(moved)) << "moved to y " << moved.y;
        EXPECT_EQ(moved.x, c.panel.x) << "straight up or down only";
        if (!c.meets) {
            EXPECT_EQ(moved, c.panel) << "a panel clear of the display stays where it is";
        }
    }
    // Nothing is claimed while the display is hidden (the workshop, the examination room).
    layout->gameObject().SetActive(false);
    EXPECT_FALSE(HudLayout::Current().Meets({100, 900, 90, 16}));
}

// The examination room's card over the display on every screen: beside or below its rows, whole,
// and on a landscape screen off the middle, where the painting stands.
TEST_F(Display, TheExaminationCardKeepsClearOfTheDisplayAndOfTheMiddleOfALandscapeScreen) {
    auto* room =
        MainUIController::Instance ? MainUIController::Instance->examinationRoomUIController.get() : nullptr;
    ASSERT_TRUE(room);
    room->gameObject().SetActive(true);
    engine::GameObject* card = room->gameObject().Find("Bottom");
    ASSERT_TRUE(card);
    for (engine::Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        engine::Camera::SetScreenSize(screen);
        world.Frame(1.0f / 60);
        const engine::Rect r = card->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(OnScreen(r, screen)) << r.x << "," << r.y;
        for (auto& e : layout->topElements)
            EXPECT_FALSE(Meet(r, e->ScreenRect())) << e->gameObject().name();
        if (screen.x > screen.y) {
            EXPECT_LT(r.xMax(), screen.x / 2 + 10) << "left of the painting";
        }
    }
    engine::Camera::SetScreenSize(kScreens[0]);
    world.Frame(1.0f / 60);
    const engine::Rect upright = card->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(upright.center().x, 270, 0.5f) << "upright again: back at the foot's middle";
}

// The tutorial's popup lies over the display's shade, never over its rows, on every screen.
TEST_F(Display, TheTutorialsPopupKeepsClearOfTheDisplaysRows) {
    engine::GameObject* tutorial = layout->gameObject().parent()->Find("Tutorial");
    ASSERT_TRUE(tutorial);
    tutorial->SetActive(true);
    engine::GameObject* popup = tutorial->Find("Popup0");
    ASSERT_TRUE(popup);
    popup->SetActive(true);
    for (engine::Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        engine::Camera::SetScreenSize(screen);
        Run(0.5f); // popped in
        // The card and the badge on its top edge, each as drawn.
        for (engine::GameObject* part : {popup, popup->Find("Badge")}) {
            ASSERT_TRUE(part);
            const engine::Rect r = part->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_TRUE(OnScreen(r, screen)) << part->name() << " at " << r.x << "," << r.y;
            for (auto& e : layout->topElements)
                EXPECT_FALSE(Meet(r, e->ScreenRect())) << part->name() << " meets " << e->gameObject().name();
        }
    }
}

// The real visitor figure, its head seen first under the display's top rows and then mid-screen.
TEST_F(Display, AVisitorsBubbleUnderTheDisplayIsParkedAndShowsAgainBelowIt) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    engine::GameObject* o = engine::SceneIO::Instantiate(world, engine::TemplateRef{"museum_visitor"});
    ASSERT_TRUE(o);
    auto* visitor = o->GetComponent<VisitorController>();
    auto* bubble = o->GetComponentInChildren<VisitorBubbleController>();
    ASSERT_TRUE(visitor && bubble && bubble->target);
    engine::GameObject* panel = bubble->panel.get();
    // Stands the figure where its bubble's anchor (over the head) is seen at the screen point.
    auto standAt = [&](engine::Vec2 screen) {
        const engine::Vec3 over = bubble->target->transform().position() + engine::Vec3(0, bubble->height, 0);
        const engine::Vec3 lift = over - o->transform().position();
        const engine::Ray ray = camera->ScreenPointToRay(screen);
        const float along = glm::length(camera->transform().position() - over);
        o->transform().SetPosition(ray.GetPoint(along) - lift);
        visitor->StartReaction(true);
        world.Frame(1.0f / 60);
    };
    standAt({150, 900});
    EXPECT_LT(panel->transform().position().x, -1000) << "parked under the level bar";
    standAt({270, 480});
    EXPECT_NEAR(panel->transform().position().x, 270, 5) << "shown over the head mid-screen";
    EXPECT_FALSE(HudLayout::Current().Meets(HudLayout::ShownExtent(*panel)));
}

// A bubble measured on one window and then seen on a window of another size parks where one that
// first showed there does: the interface's scale changed its panel's size in pixels, so the size
// measured before says nothing any more. Heads are walked up a column of the display's top rows,
// from well below them into them.
TEST_F(Display, ABubbleMeasuredOnAnotherWindowSizeParksWhereAFreshOneDoes) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    struct Figure {
        VisitorController* visitor = nullptr;
        VisitorBubbleController* bubble = nullptr;
        bool Parked() const { return bubble->panel->transform().position().x < -1000; }
    };
    std::vector<engine::GameObject*> made;
    auto spawn = [&] {
        engine::GameObject* o = engine::SceneIO::Instantiate(world, engine::TemplateRef{"museum_visitor"});
        made.push_back(o);
        Figure f{o ? o->GetComponent<VisitorController>() : nullptr,
                 o ? o->GetComponentInChildren<VisitorBubbleController>() : nullptr};
        // A reaction that lasts the whole walk, so that both figures always show one.
        if (f.visitor) f.visitor->reactionDuration = 1000;
        return f;
    };
    // Stands the figure where its bubble's anchor (over the head) is seen at the screen point.
    auto standAt = [&](const Figure& f, engine::Vec2 screen) {
        engine::Transform& figure = f.visitor->transform();
        const engine::Vec3 over =
            f.bubble->target->transform().position() + engine::Vec3(0, f.bubble->height, 0);
        const engine::Vec3 lift = over - figure.position();
        const engine::Ray ray = camera->ScreenPointToRay(screen);
        figure.SetPosition(ray.GetPoint(glm::length(camera->transform().position() - over)) - lift);
        f.visitor->StartReaction(true);
    };
    struct Case {
        engine::Vec2 measuredOn, seenOn;
    };
    for (const Case& c :
         {Case{kScreens[0], kScreens[4]}, Case{kScreens[4], kScreens[0]}, Case{kScreens[0], kScreens[5]}}) {
        SCOPED_TRACE(testing::Message() << c.measuredOn.x << " x " << c.measuredOn.y << " then " << c.seenOn.x
                                        << " x " << c.seenOn.y);
        engine::Camera::SetScreenSize(c.measuredOn);
        Run(0.1f);
        const Figure old = spawn();
        ASSERT_TRUE(old.visitor && old.bubble && old.bubble->target);
        standAt(old, c.measuredOn * 0.5f);
        world.Frame(1.0f / 60);
        ASSERT_FALSE(old.Parked()) << "measured mid-screen";

        engine::Camera::SetScreenSize(c.seenOn);
        Run(0.1f);
        const Figure fresh = spawn();
        ASSERT_TRUE(fresh.visitor && fresh.bubble);
        const HudLayout::Areas& areas = HudLayout::Current();
        ASSERT_FALSE(areas.top.empty());
        const engine::Rect lowest =
            *std::min_element(areas.top.begin(), areas.top.end(),
                              [](const engine::Rect& a, const engine::Rect& b) { return a.y < b.y; });
        int parked = 0, steps = 0;
        for (float y = lowest.y - 0.3f * c.seenOn.y; y < lowest.y; y += 0.01f * c.seenOn.y, ++steps) {
            const engine::Vec2 head{lowest.center().x, y};
            standAt(old, head);
            standAt(fresh, head);
            world.Frame(1.0f / 60);
            EXPECT_EQ(old.Parked(), fresh.Parked()) << "head at " << head.x << "," << head.y;
            parked += fresh.Parked();
        }
        EXPECT_GT(parked, 0) << "the walk reaches into the display";
        EXPECT_LT(parked, steps) << "and starts below it";
        for (engine::GameObject* o : made)
            world.Destroy(o);
        made.clear();
        world.Frame(1.0f / 60);
    }
}

// Litter far off in every direction around the player, on each screen: the garbage pointer shows at
// the edge with its count plate whole on screen, clear of the display and of the next-goal line. Cash
// on screen but under an element of the display at the top is as hidden: its pointer shows just below
// that element, whole and clear of the display too.
TEST_F(Display, AnEdgePointersPlateNeverMeetsTheGoalLineOrTheDisplay) {
    auto* pointers = world.FindObjectsOfType<EdgePointersUIController>().front();
    engine::GameObject* pointer = pointers->pointers[EdgePointersUIController::Garbage].get();
    engine::GameObject* cash = pointers->pointers[EdgePointersUIController::Cash].get();
    VisitorManager* population = VisitorManager::Instance;
    ASSERT_TRUE(pointer && cash && population);
    const engine::Vec3 directions[] = {{1, 0, 0},  {1, 0, 1},   {0, 0, 1},  {-1, 0, 1},
                                       {-1, 0, 0}, {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
    for (engine::Vec2 screen : {kScreens[0], kScreens[1], kScreens[3], kScreens[4], kScreens[5]}) {
        engine::Camera::SetScreenSize(screen);
        for (engine::Vec3 d : directions) {
            SCOPED_TRACE(testing::Message()
                         << screen.x << " x " << screen.y << ", towards " << d.x << "," << d.z);
            population->ClearGarbageItems();
            population->ThrowGarbageItem(PlayerAt() + glm::normalize(d) * 60.0f + engine::Vec3(0, 0.3f, 0));
            Run(0.3f);
            ASSERT_TRUE(pointer->activeSelf());
            const engine::Rect drawn = HudLayout::ShownExtent(*pointer);
            const engine::Rect plate =
                pointer->Find("CountBox")->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_FALSE(Meet(plate, GoalLine()->ScreenRect())) << "plate at " << plate.x << "," << plate.y;
            EXPECT_FALSE(HudLayout::Current().Meets(drawn)) << "pointer at " << drawn.x << "," << drawn.y;
            // The arrow's picture is drawn inside its square, the square's corners empty when turned.
            const engine::Vec3 at = pointer->transform().position();
            EXPECT_TRUE(OnScreen(plate, screen) && OnScreen({at.x - 36, at.y - 36, 72, 72}, screen))
                << "pointer at " << at.x << "," << at.y;
        }
        // On the floor seen through the middle of each element at the top.
        const std::vector<engine::Rect> top = HudLayout::Current().top;
        ASSERT_FALSE(top.empty());
        for (const engine::Rect& area : top) {
            const engine::Vec2 hidden{area.center().x, (area.yMin() + screen.y) / 2};
            SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y << ", under the display at "
                                            << hidden.x << "," << hidden.y);
            const engine::Camera* camera = engine::Camera::main();
            ASSERT_TRUE(camera);
            const engine::Ray ray = camera->ScreenPointToRay(hidden);
            ASSERT_LT(ray.direction.y, 0);
            // A note of cash lies still where it is put, where thrown litter rolls on.
            for (CashController* c : world.FindObjectsOfType<CashController>())
                world.Destroy(&c->gameObject());
            engine::GameObject* note =
                engine::SceneIO::Instantiate(world, engine::TemplateRef{"museum_cash"});
            ASSERT_TRUE(note);
            note->transform().SetPosition(ray.GetPoint((0.3f - ray.origin.y) / ray.direction.y));
            Run(0.3f);
            const engine::Vec3 seen = camera->WorldToScreenPoint(note->transform().position());
            ASSERT_TRUE(area.Contains({seen.x, seen.y})) << "cash seen at " << seen.x << "," << seen.y;
            ASSERT_TRUE(cash->activeSelf()) << "no way shown to cash the display hides";
            const engine::Rect drawn = HudLayout::ShownExtent(*cash);
            EXPECT_FALSE(HudLayout::Current().Meets(drawn)) << "pointer at " << drawn.x << "," << drawn.y;
            EXPECT_TRUE(OnScreen(drawn, screen)) << "pointer at " << drawn.x << "," << drawn.y;
            const engine::Vec3 at = cash->transform().position();
            EXPECT_LT(at.y, area.yMin()) << "below the element";
            EXPECT_NEAR(at.x, seen.x, 40 * engine::Canvas::ScaleFactor()) << "under the cash";
        }
    }
}

} // namespace

namespace {

// Cash and litter off the same way: their pointers stand side by side along the edge, not on one spot.
TEST_F(Display, PointersOfTwoKindsOffTheSameWayStandApart) {
    auto* pointers = world.FindObjectsOfType<EdgePointersUIController>().front();
    engine::GameObject* cash = pointers->pointers[EdgePointersUIController::Cash].get();
    engine::GameObject* litter = pointers->pointers[EdgePointersUIController::Garbage].get();
    ASSERT_TRUE(cash && litter);
    for (engine::Vec3 d : {engine::Vec3(0, 0, 1), engine::Vec3(1, 0, 0), engine::Vec3(-1, 0, -1)}) {
        SCOPED_TRACE(testing::Message() << "towards " << d.x << "," << d.z);
        VisitorManager::Instance->ClearGarbageItems();
        for (CashController* c : world.FindObjectsOfType<CashController>())
            world.Destroy(&c->gameObject());
        const engine::Vec3 far = PlayerAt() + glm::normalize(d) * 60.0f + engine::Vec3(0, 0.3f, 0);
        engine::GameObject* note = engine::SceneIO::Instantiate(world, engine::TemplateRef{"museum_cash"});
        ASSERT_TRUE(note && note->GetComponent<CashController>());
        note->transform().SetPosition(far);
        VisitorManager::Instance->ThrowGarbageItem(far + engine::Vec3(0.2f, 0, 0));
        Run(0.3f);
        ASSERT_TRUE(cash->activeSelf() && litter->activeSelf());
        const engine::Rect a = HudLayout::ShownExtent(*cash), b = HudLayout::ShownExtent(*litter);
        EXPECT_FALSE(Meet(a, b)) << a.x << "," << a.y << " and " << b.x << "," << b.y;
        EXPECT_FALSE(HudLayout::Current().Meets(b));
    }
}

} // namespace

namespace {

// The full-screen panels (level up, experience reward, settings) are laid out for the phone held
// upright; on a shorter window they shrink to fit whole, their pop-in animation played over it.
TEST_F(Display, FullScreenPanelsFitEveryScreenWholeAfterPoppingIn) {
    engine::GameObject* canvas = layout->gameObject().parent();
    ASSERT_TRUE(canvas);
    for (const char* name : {"LevelCompleted", "XpReward", "Settings"}) {
        engine::GameObject* screenPanel = canvas->Find(name);
        ASSERT_TRUE(screenPanel) << name;
        engine::GameObject* panel = screenPanel->Find("Panel");
        ASSERT_TRUE(panel) << name;
        for (engine::Vec2 screen : kScreens) {
            SCOPED_TRACE(testing::Message() << name << " on " << screen.x << " x " << screen.y);
            engine::Camera::SetScreenSize(screen);
            screenPanel->SetActive(false);
            world.Frame(1.0f / 60);
            screenPanel->SetActive(true);
            Run(0.6f); // the pop-in is over
            const engine::Rect r = panel->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_TRUE(OnScreen(r, screen)) << r.x << "," << r.y << " " << r.width << " x " << r.height;
            const bool fits = screen.y >= 960;
            if (fits) {
                EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1) << "left alone where it fits";
            }
        }
        screenPanel->SetActive(false);
    }
}

} // namespace

namespace {

// The shipped floating panels with buttons (a painting's, the office manager's, the bonus chest's, the
// warehouse marker, a locked spot's) asked to stand in the display's areas come out clear of them,
// still whole on screen: they are needed, so they move rather than hide.
TEST_F(Display, FloatingPanelsAskedIntoItsAreasComeOutClearOfThem) {
    MuseumUIController* host = MuseumUIController::Instance;
    ASSERT_TRUE(host);
    engine::GameObject* painting = world.CreateObject("Painting");
    engine::GameObject* spot = world.CreateObject("Spot");
    struct Case {
        const char* what;
        engine::Vec2 at;
    };
    const Case cases[] = {
        {"painting", {150, 930}},         {"painting", {420, 800}},    {"painting", {270, 40}},
        {"office manager", {150, 900}},   {"bonus chest", {400, 860}}, {"bonus chest", {270, 20}},
        {"warehouse marker", {270, 940}}, {"locked spot", {100, 900}}, {"locked spot", {300, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " at " << c.at.x << "," << c.at.y);
        engine::GameObject* shown = nullptr;
        const std::string what = c.what;
        if (what == "painting") {
            host->UpdatePainting(painting, c.at, true, false, false, false, false);
            host->LateUpdate();
            shown = host->paintingControllers.begin()->second.get();
        } else if (what == "office manager") {
            host->ShowOfficeManager(c.at.x, c.at.y);
            shown = &host->officeManagerUIController->gameObject();
        } else if (what == "bonus chest") {
            host->ShowBonusChest(c.at);
            shown = &host->bonusChestUIController->gameObject();
        } else if (what == "warehouse marker") {
            host->ShowWarehouseDoor(c.at.x, c.at.y);
            shown = host->unlockNewRoomTransform.get();
        } else {
            host->ShowLockedSpot(spot, c.at.x, c.at.y, "Reach level 3 to unlock Robot");
            shown = host->lockedSpotControllers.begin()->second.get();
        }
        ASSERT_TRUE(shown && shown->activeInHierarchy());
        const engine::Rect drawn = HudLayout::ShownExtent(*shown);
        ASSERT_GT(drawn.width, 0);
        EXPECT_FALSE(HudLayout::Current().Meets(drawn)) << "at " << drawn.x << "," << drawn.y;
        EXPECT_TRUE(OnScreen(drawn, {540, 960})) << "at " << drawn.x << "," << drawn.y;
    }
}

} // namespace

namespace {

// Off to the examination room or the workshop, the next-goal line and the pointers leave with the
// museum in the same frame, not at their next look, and come back with it.
TEST_F(Display, TheGoalLineAndThePointersLeaveWithTheMuseumAtOnce) {
    auto* pointers = world.FindObjectsOfType<EdgePointersUIController>().front();
    engine::GameObject* pointer = pointers->pointers[EdgePointersUIController::Garbage].get();
    VisitorManager::Instance->ThrowGarbageItem(PlayerAt() + engine::Vec3(0, 0.3f, -60));
    Run(0.5f);
    ASSERT_TRUE(pointer->activeSelf() && GoalLine()->gameObject().activeSelf());
    GameManager::Instance->gameState = GameState::ExaminationRoom;
    world.Frame(1.0f / 60);
    EXPECT_FALSE(GoalLine()->gameObject().activeSelf());
    EXPECT_FALSE(pointer->activeSelf());
    GameManager::Instance->gameState = GameState::Museum;
    world.Frame(1.0f / 60);
    EXPECT_TRUE(GoalLine()->gameObject().activeSelf());
    EXPECT_TRUE(pointer->activeSelf());
}

} // namespace
