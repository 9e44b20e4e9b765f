// The interface at every window size: one factor from the 540 x 960 phone scales all of it, so on each
// window the shipped screens' panels and buttons stay whole on screen and apart, and a touch lands on
// the button that is drawn there.
#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "paintings/ExaminationRoomManager.h"
#include "paintings/ExaminationRoomUIController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingManager.h"
#include "paintings/ToolController.h"
#include "paintings/WorkshopManager.h"
#include "paintings/WorkshopUIController.h"
#include "player/PlayerController.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/HudLayout.h"
#include "ui/LandscapeLayout.h"
#include "ui/MuseumUIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace curator;

namespace {

struct Window {
    engine::Vec2 screen;
    float factor; // the interface's scale on it
};
// Phones held upright (smaller, the reference, larger and much larger) and a desktop window on its side,
// measured against the reference turned the same way.
const Window kWindows[] = {
    {{480, 800}, 800.0f / 960}, {{540, 960}, 1},         {{720, 1280}, 4.0f / 3},
    {{1080, 1920}, 2},          {{1280, 720}, 4.0f / 3},
};

bool Meet(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool OnScreen(const engine::Rect& r, engine::Vec2 screen) {
    constexpr float kRounding = 0.01f;
    return r.xMin() >= -kRounding && r.yMin() >= -kRounding && r.xMax() <= screen.x + kRounding &&
           r.yMax() <= screen.y + kRounding;
}

bool Within(const engine::GameObject* hit, const engine::GameObject& o) {
    for (; hit; hit = hit->parent())
        if (hit == &o) return true;
    return false;
}

void Collect(engine::GameObject& o, std::vector<engine::Button*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* b = o.GetComponent<engine::Button>()) out.push_back(b);
    for (engine::GameObject* child : o.children())
        Collect(*child, out);
}

struct WindowSize : ::testing::Test {
    testing_support::TempSettingsStore store;
    engine::World world;

    void SetUp() override {
        store->SetInt("tutorial", 0);
        auto loaded = engine::SceneIO::LoadScene(world, "scenes/main.json");
        ASSERT_TRUE(loaded) << loaded.error;
        Run(5);
        ASSERT_TRUE(HudLayout::Instance && MuseumUIController::Instance && MainUIController::Instance);
    }
    void TearDown() override { engine::Camera::SetScreenSize({540, 960}); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            world.Frame(1.0f / 60);
    }
    engine::GameObject& Canvas() const { return *HudLayout::Instance->gameObject().parent(); }
};

TEST(WindowScale, OneFactorFromThePhoneHeldUpright) {
    for (const Window& w : kWindows)
        EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor(w.screen), w.factor)
            << w.screen.x << " x " << w.screen.y;
    // A landscape window at the reference turned on its side is laid out one unit a pixel.
    EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor({960, 540}), 1);
    // Narrower than a phone's shape: the short side sets it; wider, the long one.
    EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor({1080, 2400}), 2);
    EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor({1080, 1440}), 1.5f);
}

// Each screen the player meets, on every window: its buttons are drawn whole on screen, drawn the
// reference's size times the factor, none over another, and a touch at a button's drawn middle hits it.
TEST_F(WindowSize, EveryButtonIsWholeApartAndHitWhereItIsDrawn) {
    engine::GameObject* examination = &MainUIController::Instance->examinationRoomUIController->gameObject();
    engine::GameObject* tutorial = Canvas().Find("Tutorial");
    ASSERT_TRUE(tutorial && tutorial->Find("Popup0"));
    struct View {
        const char* what;
        std::function<engine::GameObject*()> open; // the screen's root, shown
        std::function<void()> close;
    };
    const View views[] = {
        {"the museum's display", [] { return &HudLayout::Instance->gameObject(); }, [] {}},
        {"the examination room",
         [examination] {
             examination->SetActive(true);
             return examination;
         },
         [examination] { examination->SetActive(false); }},
        {"the tutorial's first popup",
         [tutorial] {
             tutorial->SetActive(true);
             tutorial->Find("Popup0")->SetActive(true);
             return tutorial->Find("Popup0");
         },
         [tutorial] { tutorial->SetActive(false); }},
    };
    auto& events = world.System<engine::EventSystem>();
    for (const View& view : views) {
        engine::GameObject* root = view.open();
        // Sizes on the reference screen, to compare the others with.
        engine::Camera::SetScreenSize({540, 960});
        Run(0.6f); // popped in
        std::vector<engine::Button*> buttons;
        Collect(*root, buttons);
        ASSERT_FALSE(buttons.empty()) << view.what;
        std::vector<engine::Vec2> reference;
        for (engine::Button* b : buttons)
            reference.push_back(b->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().size());
        for (const Window& w : kWindows) {
            SCOPED_TRACE(testing::Message() << view.what << " on " << w.screen.x << " x " << w.screen.y);
            engine::Camera::SetScreenSize(w.screen);
            Run(0.1f);
            for (size_t i = 0; i < buttons.size(); ++i) {
                const engine::GameObject& o = buttons[i]->gameObject();
                const engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
                EXPECT_TRUE(OnScreen(r, w.screen)) << o.name() << " at " << r.x << "," << r.y;
                // Landscape screens shrink what does not fit their height; upright ones scale it exactly.
                if (w.screen.y > w.screen.x) {
                    EXPECT_NEAR(r.width, reference[i].x * w.factor, 0.05f) << o.name();
                    EXPECT_NEAR(r.height, reference[i].y * w.factor, 0.05f) << o.name();
                }
                EXPECT_TRUE(Within(events.RaycastTop(r.center()), o)) << o.name() << " not hit at its middle";
                const engine::Vec2 beside(r.xMax() + 2, r.center().y);
                EXPECT_FALSE(Within(events.RaycastTop(beside), o))
                    << o.name() << " hit beside its drawn edge";
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(
                        Meet(r, buttons[j]->gameObject().GetComponent<engine::RectTransform>()->ScreenRect()))
                        << o.name() << " meets " << buttons[j]->gameObject().name();
            }
        }
        view.close();
    }
}

// A painting's panel asked to stand at any edge of any window is drawn whole on it, clear of the
// display, and its button takes a touch at its drawn middle.
TEST_F(WindowSize, APaintingsPanelAtTheScreensEdgeStaysWholeOnIt) {
    MuseumUIController* host = MuseumUIController::Instance;
    engine::GameObject* painting = world.CreateObject("Painting");
    auto& events = world.System<engine::EventSystem>();
    struct Edge {
        const char* what;
        engine::Vec2 at; // as a share of the screen
    };
    const Edge edges[] = {{"right", {0.99f, 0.5f}},
                          {"left", {0.01f, 0.5f}},
                          {"foot", {0.5f, 0.0f}},
                          {"lower right corner", {1.0f, 0.02f}}};
    for (const Window& w : kWindows)
        for (const Edge& e : edges) {
            SCOPED_TRACE(testing::Message() << e.what << " of " << w.screen.x << " x " << w.screen.y);
            engine::Camera::SetScreenSize(w.screen);
            world.Frame(1.0f / 60);
            host->UpdatePainting(painting, e.at * w.screen, true, false, false, false, false);
            host->LateUpdate();
            // The museum's own paintings in view have panels too.
            engine::GameObject* panel =
                host->paintingControllers[MuseumUIController::Identity(*painting)].get();
            ASSERT_TRUE(panel && panel->activeInHierarchy());
            const engine::Rect drawn = HudLayout::ShownExtent(*panel);
            EXPECT_TRUE(OnScreen(drawn, w.screen)) << drawn.x << "," << drawn.y << " " << drawn.width;
            EXPECT_FALSE(HudLayout::Current().Meets(drawn));
            std::vector<engine::Button*> buttons;
            Collect(*panel, buttons);
            ASSERT_FALSE(buttons.empty());
            for (engine::Button* b : buttons) {
                const engine::Rect r = b->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
                EXPECT_TRUE(Within(events.RaycastTop(r.center()), b->gameObject())) << b->gameObject().name();
            }
        }
}

// Two paintings near each other on every window, their panels asked for the same moment: the buttons
// part along the line between the paintings (a row for one rack, one over the other for an upper and a
// lower rack) and keep their order on it; each is whole on screen and clear of the display, and one
// that had to leave its painting's point carries a stalk that ends on that point.
TEST_F(WindowSize, NeighboursPanelsPartAlongTheLineBetweenTheirPaintingsAndPointToThem) {
    MuseumUIController* host = MuseumUIController::Instance;
    struct Pair {
        const char* what;
        engine::Vec2 first, second; // the paintings' points: a share of the screen plus reference pixels
        engine::Vec2 firstOffset, secondOffset;
        bool stacked;
    };
    const Pair pairs[] = {
        {"side by side on one rack", {0.5f, 0.5f}, {0.5f, 0.5f}, {-62, 0}, {62, 0}, false},
        {"an upper and a lower rack", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 30}, {-10, -30}, true},
        {"upper and lower, the upper just under the display",
         {0.5f, 1},
         {0.5f, 1},
         {0, -260},
         {0, -310},
         true},
        {"side by side at the right edge", {1, 0.4f}, {1, 0.4f}, {-20, 0}, {-130, 0}, false},
    };
    for (const Window& w : kWindows)
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(testing::Message() << pair.what << " on " << w.screen.x << " x " << w.screen.y);
            engine::Camera::SetScreenSize(w.screen);
            world.Frame(1.0f / 60);
            const engine::Vec2 at[2] = {pair.first * w.screen + pair.firstOffset * w.factor,
                                        pair.second * w.screen + pair.secondOffset * w.factor};
            engine::GameObject* paintings[2] = {world.CreateObject("First"), world.CreateObject("Second")};
            for (int i = 0; i < 2; ++i)
                host->UpdatePainting(paintings[i], at[i], true, false, false, false, false);
            host->LateUpdate();
            struct Seen {
                engine::Rect buttons, stalk, tip;
                bool pointing = false;
            } seen[2];
            auto panelOf = [host](engine::GameObject* painting) {
                return host->paintingControllers[MuseumUIController::Identity(*painting)].get();
            };
            auto buttonsOf = [](engine::GameObject* panel) {
                engine::GameObject* examine = panel->Find("Examine");
                return examine && examine->activeSelf()
                           ? examine->GetComponent<engine::RectTransform>()->ScreenRect()
                           : engine::Rect{};
            };
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* panel = panelOf(paintings[i]);
                ASSERT_TRUE(panel && panel->activeInHierarchy());
                const engine::Rect drawn = HudLayout::ShownExtent(*panel);
                EXPECT_TRUE(OnScreen(drawn, w.screen)) << i << " at " << drawn.x << "," << drawn.y;
                EXPECT_FALSE(HudLayout::Current().Meets(drawn)) << i << " at " << drawn.x << "," << drawn.y;
                seen[i].buttons = buttonsOf(panel);
                ASSERT_GT(seen[i].buttons.width, 0);
                engine::GameObject* pointer = panel->Find(MuseumUIController::POINTER);
                ASSERT_TRUE(pointer && pointer->Find("Tip"));
                seen[i].pointing = pointer->activeSelf();
                seen[i].stalk = pointer->GetComponent<engine::RectTransform>()->ScreenRect();
                seen[i].tip = pointer->Find("Tip")->GetComponent<engine::RectTransform>()->ScreenRect();
            }
            // Where each would stand with no neighbour: one the neighbour moved off that place points to
            // its painting, one left there does not.
            for (int i = 0; i < 2; ++i) {
                host->HidePainting(paintings[1 - i]);
                host->UpdatePainting(paintings[i], at[i], true, false, false, false, false);
                host->LateUpdate();
                const engine::Vec2 alone = buttonsOf(panelOf(paintings[i])).center();
                const Seen& s = seen[i];
                // (one moved onto its own painting's point stands over it and needs none)
                const bool moved = glm::length(s.buttons.center() - alone) > 2 * w.factor &&
                                   (at[i].y < s.buttons.yMin() || at[i].y > s.buttons.yMax());
                ASSERT_EQ(s.pointing, moved) << i << " moved from " << alone.x << "," << alone.y;
                if (!moved) continue;
                EXPECT_NEAR(s.tip.center().y, at[i].y, 1.5f) << i;
                if (at[i].x > s.buttons.xMin() + 16 * w.factor &&
                    at[i].x < s.buttons.xMax() - 16 * w.factor) {
                    EXPECT_NEAR(s.tip.center().x, at[i].x, 1.5f) << i;
                }
                EXPECT_TRUE(s.stalk.xMin() >= s.buttons.xMin() && s.stalk.xMax() <= s.buttons.xMax()) << i;
                EXPECT_TRUE(std::abs(s.stalk.yMax() - s.buttons.yMin()) < 1.5f ||
                            std::abs(s.stalk.yMin() - s.buttons.yMax()) < 1.5f)
                    << i << " stalk from " << s.stalk.yMin() << " to " << s.stalk.yMax();
            }
            const engine::Rect buttons[2] = {seen[0].buttons, seen[1].buttons};
            EXPECT_FALSE(Meet(buttons[0], buttons[1]));
            if (pair.stacked) {
                EXPECT_GT(buttons[0].center().y, buttons[1].center().y) << "the upper painting's stays above";
                EXPECT_LT(std::abs(buttons[0].center().x - buttons[1].center().x), 21 * w.factor)
                    << "not a row";
            } else {
                EXPECT_EQ(buttons[0].center().x < buttons[1].center().x, at[0].x < at[1].x)
                    << "the row's order";
                // (the display may press one of them a little lower)
                EXPECT_LT(std::abs(buttons[0].center().y - buttons[1].center().y), buttons[0].height / 4)
                    << "one row";
            }
            for (engine::GameObject* p : paintings) {
                host->HidePainting(p);
                world.Destroy(p);
            }
        }
}

// In a landscape window the painting fills the middle of the workshop and of the examination room:
// the titles, the bar, the rewards and the buying card stand beside it, whole on screen; upright they
// are back over it or under it as laid out. On every window the workshop's parts lie apart.
TEST_F(WindowSize, TheWorkshopAndTheExaminationRoomLeaveTheMiddleOfALandscapeWindowToThePainting) {
    WorkshopUIController* workshop = MainUIController::Instance->workshopUIController.get();
    ExaminationRoomUIController* examination = MainUIController::Instance->examinationRoomUIController.get();
    ASSERT_TRUE(workshop && examination);
    ASSERT_FALSE(workshop->rewards.empty());
    engine::GameObject* reward = workshop->rewards[0].get();
    engine::GameObject* bar = workshop->gameObject().Find("ProgressBar");
    ASSERT_TRUE(bar);
    struct Screen {
        const char* what;
        engine::GameObject* root;
        // Each drawn apart from the others: a part's own rectangle, or with `whole` all it shows.
        std::vector<std::pair<engine::GameObject*, bool>> parts;
    };
    const Screen screens[] = {
        {"the workshop",
         &workshop->gameObject(),
         {{workshop->suctionTitle.get(), true},
          {bar, false},
          {bar->Find("ProgressPlate"), true},
          {bar->Find("Hint"), true},
          {reward, true}}},
        {"the examination room",
         &examination->gameObject(),
         {{examination->gameObject().Find("Bottom"), true}}},
    };
    for (const Screen& screen : screens) {
        screen.root->SetActive(true);
        for (const Window& w : kWindows) {
            SCOPED_TRACE(testing::Message() << screen.what << " on " << w.screen.x << " x " << w.screen.y);
            engine::Camera::SetScreenSize(w.screen);
            reward->SetActive(false);
            reward->SetActive(true);
            Run(0.5f); // popped in, not yet gone
            ASSERT_TRUE(reward->activeSelf());
            std::vector<engine::Rect> drawn;
            for (auto [part, whole] : screen.parts) {
                ASSERT_TRUE(part);
                const engine::Rect r = whole ? HudLayout::ShownExtent(*part)
                                             : part->GetComponent<engine::RectTransform>()->ScreenRect();
                EXPECT_TRUE(OnScreen(r, w.screen)) << part->name() << " at " << r.x << "," << r.y;
                // The painting's frame spans about 0.37 to 0.63 of a landscape window's width in the
                // workshop, 0.41 to 0.59 in the examination room.
                const bool beside = r.xMax() < w.screen.x * 0.36f || r.xMin() > w.screen.x * 0.64f;
                EXPECT_EQ(beside, w.screen.x > w.screen.y)
                    << part->name() << " from " << r.xMin() << " to " << r.xMax();
                for (size_t i = 0; i < drawn.size(); ++i)
                    EXPECT_FALSE(Meet(r, drawn[i]))
                        << part->name() << " meets " << screen.parts[i].first->name();
                drawn.push_back(r);
            }
        }
        screen.root->SetActive(false);
    }
}

// The tutorial's popups and its walking hint leave the character in sight on every window, with what
// lies just around them (the things a popup talks about are often there), and keep off the display's
// rows at the top.
TEST_F(WindowSize, TheTutorialLeavesThePlayerInSight) {
    engine::GameObject* tutorial = Canvas().Find("Tutorial");
    ASSERT_TRUE(tutorial);
    std::vector<engine::GameObject*> shown{tutorial->Find("HoldMove")};
    for (int i = 0; i < 8; ++i)
        shown.push_back(tutorial->Find("Popup" + std::to_string(i)));
    const engine::Vec3 player = GameManager::Instance->GetPlayerController()->transform().position();
    tutorial->SetActive(true);
    for (const Window& w : kWindows) {
        engine::Camera::SetScreenSize(w.screen);
        Run(0.1f);
        // The character stands about 2 m tall and half a metre wide; a little room around it.
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        const engine::Vec3 feet = camera->WorldToScreenPoint(player);
        const engine::Vec3 head = camera->WorldToScreenPoint(player + engine::Vec3{0, 2, 0});
        const float margin = 12 * w.factor;
        const engine::Rect character{feet.x - 3 * margin, feet.y - margin, 6 * margin,
                                     head.y - feet.y + 2 * margin};
        for (engine::GameObject* o : shown) {
            ASSERT_TRUE(o);
            SCOPED_TRACE(testing::Message() << o->name() << " on " << w.screen.x << " x " << w.screen.y);
            o->SetActive(true);
            Run(0.5f); // popped in
            const engine::Rect r = HudLayout::ShownExtent(*o);
            EXPECT_TRUE(OnScreen(r, w.screen)) << r.x << "," << r.y << " " << r.width << " x " << r.height;
            EXPECT_FALSE(Meet(r, character))
                << "from " << r.yMin() << " to " << r.yMax() << ", the character from " << character.yMin()
                << " to " << character.yMax();
            // The next-goal line at the foot is hidden until the tutorial is over.
            for (const engine::Rect& display : HudLayout::Current().top)
                EXPECT_FALSE(Meet(r, display))
                    << "the display's column from " << display.xMin() << " to " << display.xMax();
            o->SetActive(false);
        }
    }
    tutorial->SetActive(false);
}

// Where on screen the shapes of an object and of what lies under it reach: each drawn object's unit
// shape around it (a box or a quad), taken no deeper than `far` (only what lies in front of a label
// hides it).
struct Reach {
    float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
    bool Meets(const Reach& o) const {
        return left < o.right && o.left < right && low < o.high && o.low < high;
    }
};
void Add(Reach& r, const engine::Camera& camera, const engine::GameObject& o, float far) {
    if (o.GetComponent<engine::MeshRenderer>())
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    engine::Vec3 at = o.transform().TransformPoint({x, y, z});
                    at.z = std::min(at.z, far);
                    const engine::Vec3 seen = camera.WorldToScreenPoint(at);
                    r.low = std::min(r.low, seen.y);
                    r.high = std::max(r.high, seen.y);
                    r.left = std::min(r.left, seen.x);
                    r.right = std::max(r.right, seen.x);
                }
    for (const engine::GameObject* child : o.children())
        Add(r, camera, *child, far);
}
Reach ReachOf(const engine::Camera& camera, const engine::GameObject& o, float far = 1e9f) {
    Reach r;
    Add(r, camera, o, far);
    return r;
}

// Every painting's wall label shows whole on every window, in the examination room and on the
// workshop's table. In the room it stands above the rope and the plinth in front of it, which lie
// nearer the camera and so show higher than their height says, and above the buying card where the
// card is under it; on the table no tool resting for its turn lies over it.
TEST_F(WindowSize, EveryWallLabelShowsWholeInTheExaminationRoomAndTheWorkshop) {
    GameManager* game = GameManager::Instance;
    ExaminationRoomManager* room = ExaminationRoomManager::Instance;
    WorkshopManager* workshop = WorkshopManager::Instance;
    ASSERT_TRUE(game && room && workshop && PaintingManager::Instance);
    engine::GameObject* card =
        MainUIController::Instance->examinationRoomUIController->gameObject().Find("Bottom");
    engine::GameObject* roomObjects = room->gameObject().Find("Room");
    ASSERT_TRUE(card && roomObjects);
    std::vector<engine::GameObject*> inFront{roomObjects->Find("Rope"), roomObjects->Find("PlinthTop")};
    ASSERT_TRUE(inFront[0] && inFront[1]);
    int checked = 0;
    for (const Window& w : kWindows) {
        engine::Camera::SetScreenSize(w.screen);
        for (auto& handle : PaintingManager::Instance->paintingControllers) {
            PaintingController* p = handle.get();
            ASSERT_TRUE(p);
            engine::GameObject* label = p->gameObject().Find("Label");
            if (!label) continue;
            SCOPED_TRACE(testing::Message() << p->identifier << " on " << w.screen.x << " x " << w.screen.y);
            const bool portrait = p->format == PaintingFormat::Portrait;

            game->ShowExaminationRoom(&p->gameObject(), true);
            MainUIController::Instance->ShowExaminationRoomUI(p, true);
            Run(0.1f);
            engine::GameObject* setUp =
                portrait ? room->portraitTransform.get() : room->landscapeTransform.get();
            ASSERT_TRUE(setUp);
            const engine::Camera* camera = setUp->GetComponentInChildren<engine::Camera>();
            ASSERT_TRUE(camera);
            const float labelDepth = label->transform().position().z;
            const Reach seen = ReachOf(*camera, *label);
            EXPECT_GT(seen.low, 0);
            EXPECT_LT(seen.high, w.screen.y);
            // Big enough to read: on a phone held upright the card's face is at least 46 px high at the
            // reference size, its title some 13 px (a card of 42 px carried text of 7 to 10).
            if (w.screen.y > w.screen.x) {
                // The card's face, a unit quad in its own x-y plane.
                const float top =
                    camera->WorldToScreenPoint(label->transform().TransformPoint({0, 0.5f, 0})).y;
                const float foot =
                    camera->WorldToScreenPoint(label->transform().TransformPoint({0, -0.5f, 0})).y;
                EXPECT_GE(top - foot, 46 * w.factor) << "the card is " << top - foot << " high";
            }
            for (engine::GameObject* o : inFront) {
                const Reach r = ReachOf(*camera, *o, labelDepth);
                EXPECT_GT(seen.low, r.high)
                    << o->name() << " reaches " << r.high << ", the label's foot is at " << seen.low;
            }
            const engine::Rect c = HudLayout::ShownExtent(*card);
            if (c.xMin() < seen.right && seen.left < c.xMax()) {
                EXPECT_GT(seen.low, c.yMax()) << "the card's top is at " << c.yMax();
            }
            MainUIController::Instance->ShowExaminationRoomUI(p, false);
            game->ShowExaminationRoom(&p->gameObject(), false);

            ++checked;
        }
    }
    EXPECT_GT(checked, 0);

    // The table's set-up is the same for every painting of a format: one of each, on every window.
    std::set<PaintingFormat> formats;
    for (auto& handle : PaintingManager::Instance->paintingControllers) {
        PaintingController* p = handle.get();
        engine::GameObject* label = p->gameObject().Find("Label");
        if (!label || !formats.insert(p->format).second) continue;
        // The painting lies on the table and the set-up's camera is chosen at once.
        game->ShowWorkshop(WorkshopTask::Restore, &p->gameObject(), true);
        const engine::Camera* table = workshop->GetCurrentCamera();
        ASSERT_TRUE(table);
        for (const Window& w : kWindows) {
            SCOPED_TRACE(testing::Message()
                         << p->identifier << " on the table on " << w.screen.x << " x " << w.screen.y);
            engine::Camera::SetScreenSize(w.screen);
            const Reach seen = ReachOf(*table, *label);
            for (auto& tool : workshop->toolControllers) {
                ASSERT_TRUE(tool);
                tool->ResetTool(); // where it waits for its turn
                EXPECT_FALSE(ReachOf(*table, tool->gameObject()).Meets(seen))
                    << tool->gameObject().name() << " lies over the label";
            }
        }
        game->ShowWorkshop(WorkshopTask::Restore, &p->gameObject(), false);
        workshop->HideRoom();
    }
    EXPECT_EQ(formats.size(), 2u);
}

// The landscape scale multiplies what the animations set, and goes when the window turns upright.
TEST(WindowScale, ALandscapeScaleMultipliesTheAnimationsOwn) {
    engine::World world;
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* o = world.CreateObject("Reward", canvas);
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<LandscapeLayout>()->scale = 0.5f;
    struct Step {
        engine::Vec2 screen;
        float animated; // what an animation writes this frame; 0: nothing
        float want;
    };
    const Step steps[] = {
        {{540, 960}, 0, 1},     {{1280, 720}, 0, 0.5f}, {{1280, 720}, 1.2f, 0.6f}, {{1280, 720}, 0, 0.6f},
        {{1280, 720}, 1, 0.5f}, {{540, 960}, 0, 1},     {{540, 960}, 1.2f, 1.2f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.screen.x << " x " << s.screen.y << ", animated " << s.animated);
        engine::Camera::SetScreenSize(s.screen);
        if (s.animated > 0) o->transform().SetLocalScale({s.animated, s.animated, 1});
        world.Frame(1.0f / 60);
        EXPECT_FLOAT_EQ(o->transform().localScale().x, s.want);
        EXPECT_FLOAT_EQ(o->transform().localScale().z, 1);
    }
    engine::Camera::SetScreenSize({540, 960});
}

// What moves a panel onto the screen, and what tells that a badge would be cut by its edge.
TEST(WindowScale, InsideTheScreen) {
    engine::Camera::SetScreenSize({540, 960});
    struct Case {
        const char* what;
        engine::Rect r, want;
    };
    const Case cases[] = {
        {"inside stays", {100, 100, 80, 40}, {100, 100, 80, 40}},
        {"past the right edge comes left", {500, 100, 80, 40}, {452, 100, 80, 40}},
        {"past the top comes down", {100, 950, 80, 40}, {100, 912, 80, 40}},
        {"past the lower left corner comes up and right", {-30, -10, 80, 40}, {8, 8, 80, 40}},
        {"wider than the screen keeps its left edge at the margin", {-50, 100, 600, 40}, {8, 100, 600, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HudLayout::InsideScreen(c.r, 8), c.want);
    }
}

TEST(WindowScale, ABadgePastAnEdgeIsCutOff) {
    engine::Camera::SetScreenSize({540, 960});
    engine::World world;
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* badge = world.CreateObject("Badge", canvas);
    auto* rect = badge->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({96, 44});
    badge->AddComponent<engine::Image>();
    struct Case {
        engine::Vec2 at;
        bool cut;
    };
    for (Case c : {Case{{270, 480}, false}, Case{{270, 950}, true}, Case{{530, 480}, true},
                   Case{{270, 10}, true}, Case{{48, 22}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        badge->transform().SetPosition({c.at, 0});
        EXPECT_EQ(HudLayout::CutOff(HudLayout::ShownExtent(*badge)), c.cut);
    }
}

} // namespace
