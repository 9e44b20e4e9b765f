#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/PointerHandlers.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "tests/engine/WidgetFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace widget_fixture;

namespace {

std::vector<std::string> gLog;

// A full-screen receiver like the game's touch router: takes down, drag and up.
class Receiver : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(Receiver)
public:
    std::string label = "receiver";
    Vec2 lastDelta{0, 0};
    void OnPointerDown(PointerEventData&) override { gLog.push_back(label + ":down"); }
    void OnDrag(PointerEventData& e) override {
        lastDelta = e.delta;
        gLog.push_back(label + ":drag");
    }
    void OnPointerUp(PointerEventData&) override { gLog.push_back(label + ":up"); }
};

struct EventSystemTest : ::testing::Test {
    World world;
    EventSystem& events = world.System<EventSystem>();
    GameObject* canvas = MakeCanvas(world, "Canvas");
    Receiver* receiver = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        gLog.clear();
        Input::Reset();
        Image* full = MakeImage(world, canvas, "Touch", {0, 0, 540, 960});
        receiver = full->gameObject().AddComponent<Receiver>();
        // A button at 200..340 x 100..160 with a label over it.
        Image* face = MakeImage(world, canvas, "Button", {200, 100, 140, 60});
        button = face->gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        MakeImage(world, &face->gameObject(), "Label", {0, 0, 140, 60})->gameObject().AddComponent<Text>();
    }

    void Send(PointerEvent::Type t, Vec2 p, int id = 0) { events.Process({t, p, id}); }
    void Tap(Vec2 p) {
        Send(PointerEvent::Type::Down, p);
        Send(PointerEvent::Type::Up, p);
    }
};

TEST_F(EventSystemTest, ButtonsTakeTheirTapsAndTheReceiverTheRest) {
    Tap({270, 130}); // on the label, which lets the button take it
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gLog.empty());
    Tap({100, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"receiver:down", "receiver:up"}));
}

TEST_F(EventSystemTest, InactiveAndDisabledElementsAreSeenThrough) {
    struct Case {
        const char* what;
        std::function<void(EventSystemTest&)> change;
        int clicks;
        std::vector<std::string> log;
    };
    const std::vector<std::string> passed{"receiver:down", "receiver:up"};
    const Case cases[] = {
        {"inactive button", [](EventSystemTest& t) { t.button->gameObject().SetActive(false); }, 0, passed},
        // The button's pictures still catch the touch: with no handler left on them or above them,
        // the touch stops there all the same.
        {"disabled button component", [](EventSystemTest& t) { t.button->SetEnabled(false); }, 0, {}},
        {"not interactable", [](EventSystemTest& t) { t.button->interactable = false; }, 0, {}},
        {"pictures not raycast targets",
         [](EventSystemTest& t) {
             for (Graphic* g : t.button->gameObject().GetComponentsInChildren<Graphic>())
                 g->raycastTarget = false;
         },
         0, passed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventSystemTest& t = *this;
        c.change(t);
        gLog.clear();
        clicks = 0;
        Tap({270, 130});
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(gLog, c.log);
        button->gameObject().SetActive(true);
        button->SetEnabled(true);
        button->interactable = true;
        for (Graphic* g : button->gameObject().GetComponentsInChildren<Graphic>())
            g->raycastTarget = true;
    }
    Tap({270, 130});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, LaterSiblingsAndHigherCanvasesLieOnTop) {
    auto* a = MakeImage(world, canvas, "A", {0, 600, 200, 200})->gameObject().AddComponent<Receiver>();
    auto* b = MakeImage(world, canvas, "B", {100, 600, 200, 200})->gameObject().AddComponent<Receiver>();
    a->label = "a";
    b->label = "b";
    Tap({150, 700});
    Tap({50, 700});
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:down", "b:up", "a:down", "a:up"}));
    gLog.clear();
    b->gameObject().SetAsFirstSibling(); // now under everything, the receiver included
    Tap({250, 700});
    EXPECT_EQ(gLog, (std::vector<std::string>{"receiver:down", "receiver:up"}));

    // An overlay sorted higher covers the main canvas; one sorted lower lies under it, made later or not.
    gLog.clear();
    GameObject* low = MakeCanvas(world, "Low", -1);
    MakeImage(world, low, "L", {0, 0, 540, 960})->gameObject().AddComponent<Receiver>()->label = "low";
    GameObject* high = MakeCanvas(world, "High", 5);
    MakeImage(world, high, "H", {0, 0, 100, 100})->gameObject().AddComponent<Receiver>()->label = "high";
    Tap({50, 50});
    Tap({300, 300});
    EXPECT_EQ(gLog, (std::vector<std::string>{"high:down", "high:up", "receiver:down", "receiver:up"}));
    EXPECT_EQ(events.RaycastAll({50, 50}).size(), 3u); // high, the full-screen receiver, low
}

TEST_F(EventSystemTest, UpGoesToWhatTookTheDown) {
    // Down on the receiver, lifted over the button: the receiver ends its gesture, no click.
    Send(PointerEvent::Type::Down, {100, 500});
    Send(PointerEvent::Type::Drag, {270, 130});
    Send(PointerEvent::Type::Up, {270, 130});
    EXPECT_EQ(gLog, (std::vector<std::string>{"receiver:down", "receiver:drag", "receiver:up"}));
    EXPECT_EQ(clicks, 0);
    // Down on the button, lifted elsewhere: no click, and the receiver hears nothing.
    gLog.clear();
    Send(PointerEvent::Type::Down, {270, 130});
    EXPECT_TRUE(button->isPressed());
    Send(PointerEvent::Type::Drag, {100, 500});
    Send(PointerEvent::Type::Up, {100, 500});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(gLog.empty());
    // Sliding off the button and back onto it still clicks.
    Send(PointerEvent::Type::Down, {270, 130});
    Send(PointerEvent::Type::Drag, {100, 500});
    Send(PointerEvent::Type::Up, {210, 110});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragsStartPastTheThresholdWithPerMoveDeltas) {
    Send(PointerEvent::Type::Down, {100, 500});
    Send(PointerEvent::Type::Drag, {105, 503}); // inside the threshold
    EXPECT_EQ(gLog, (std::vector<std::string>{"receiver:down"}));
    Send(PointerEvent::Type::Drag, {115, 500});
    Send(PointerEvent::Type::Drag, {118, 490});
    EXPECT_EQ(receiver->lastDelta, Vec2(3, -10));
    ASSERT_TRUE(events.Pointer(0));
    EXPECT_EQ(events.Pointer(0)->pressPosition, Vec2(100, 500));
    Send(PointerEvent::Type::Up, {118, 490});
    EXPECT_EQ(gLog.size(), 4u);
    EXPECT_FALSE(events.Pointer(0));
    // Moves and ups of a pointer that never went down are dropped.
    Send(PointerEvent::Type::Drag, {1, 1}, 3);
    Send(PointerEvent::Type::Up, {1, 1}, 3);
    EXPECT_EQ(gLog.size(), 4u);
}

TEST_F(EventSystemTest, FrameInputPhaseDeliversQueuedEvents) {
    Input::QueuePointer({PointerEvent::Type::Down, {270, 130}, 0});
    Input::QueuePointer({PointerEvent::Type::Up, {270, 130}, 0});
    world.Frame(0.016f);
    EXPECT_EQ(clicks, 1);
    // A button destroyed while held does not break the up.
    Input::QueuePointer({PointerEvent::Type::Down, {270, 130}, 0});
    world.Frame(0.016f);
    world.Destroy(&button->gameObject());
    Input::QueuePointer({PointerEvent::Type::Up, {270, 130}, 0});
    world.Frame(0.016f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{})); // the receiver never took that touch
}

TEST_F(EventSystemTest, ScrollViewDragCancelsTheButtonPressAndClipsTouches) {
    // A 200 x 200 viewport at 300..500 x 600..800 with a 200 x 600 list, its top at the viewport's top.
    GameObject* view = &MakeImage(world, canvas, "Scroll", {300, 600, 200, 200})->gameObject();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* list = MakeRect(world, view, "Content", {0, 1}, {0, 0}, {200, 600}, {0, 1});
    scroll->content = Handle<RectTransform>(list->GetComponent<RectTransform>());
    Image* row = MakeImage(world, list, "Row", {0, 500, 200, 100}); // the top row of the list
    auto* rowButton = row->gameObject().AddComponent<Button>();
    int rowClicks = 0;
    rowButton->onClick.AddListener([&] { ++rowClicks; });
    Image* hidden = MakeImage(world, list, "Bottom", {0, 0, 200, 100}); // below the viewport
    hidden->gameObject().AddComponent<Receiver>()->label = "hidden";

    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    Tap({400, 750});
    EXPECT_EQ(rowClicks, 1);
    Tap({400, 500}); // the bottom row lies there, outside the viewport: the receiver gets it
    EXPECT_EQ(gLog, (std::vector<std::string>{"receiver:down", "receiver:up"}));

    Send(PointerEvent::Type::Down, {400, 750});
    Send(PointerEvent::Type::Drag, {400, 800});
    Send(PointerEvent::Type::Drag, {400, 900});
    Send(PointerEvent::Type::Up, {400, 900});
    EXPECT_EQ(rowClicks, 1);
    EXPECT_FALSE(rowButton->isPressed());
    // Both moves scrolled: the one that passed the threshold and the next.
    EXPECT_NEAR(list->GetComponent<RectTransform>()->ScreenRect().yMax(), 950, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.625f, 1e-4f);
    scroll->Scroll({0, 1000}); // kept within the list: its bottom stops at the viewport's bottom
    EXPECT_NEAR(list->GetComponent<RectTransform>()->ScreenRect().yMin(), 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(list->GetComponent<RectTransform>()->ScreenRect().yMin(), 400, 1e-3f);
}

} // namespace
