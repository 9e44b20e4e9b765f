/*
 * Checks the widget tweens and the button helpers on real widgets in a world. The tweens run as
 * coroutines on a Runner component and move on with World::Frame in steps of a quarter second, so
 * a one-second tween can be examined at known points. The Extensions helpers take effect at once
 * and are checked without running a frame.
 */
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "services/AnimationManager.h"
#include "services/Extensions.h"

#include <gtest/gtest.h>

using namespace curator;

namespace {

// Owns the coroutines. It sits on an object of its own, so the end of the popup it fades does not
// take the running coroutine along.
class Runner : public engine::Component {
    ENGINE_COMPONENT(Runner)
};

struct WidgetTest : ::testing::Test {
    void SetUp() override {
        runner = world.CreateObject("Runner")->AddComponent<Runner>();
        // The tests expect t = 0.5 after one further frame of 0.25, so the delta time left by this
        // frame has to count as a tween's first step.
        world.Frame(0.25f);
    }
    engine::World world;
    Runner* runner = nullptr;
};

TEST_F(WidgetTest, FadeOutTurnsTintedChildrenWhiteWhileTheyFade) {
    engine::GameObject* popup = world.CreateObject("Popup");
    auto* icon = world.CreateObject("Icon", popup)->AddComponent<engine::Image>();
    icon->color = {1, 0, 0, 1};
    auto* label = world.CreateObject("Label", popup)->AddComponent<engine::Text>();
    label->color = {0, 0, 1, 1};
    auto* deep = world.CreateObject("Deep", &icon->gameObject())->AddComponent<engine::Image>();
    deep->color = {0, 1, 0, 1};
    runner->StartCoroutine(AnimationManager::FadeOut(
        popup, 1, [](float t) { return t * t * t; }, true));
    world.Frame(0.25f); // t = 0.5
    // The easing is cubic: 0.5 cubed is 0.125, so alpha is 0.875. The tint is already fully white
    // halfway through.
    EXPECT_EQ(icon->color, engine::Color(1, 1, 1, 1 - 0.125f));
    EXPECT_EQ(label->color, engine::Color(1, 1, 1, 1 - 0.125f));
    EXPECT_EQ(deep->color, engine::Color(0, 1, 0, 1)) << "only direct children fade";
    // Turns false once the popup is destroyed, whereas the raw pointer would dangle. Three more
    // frames take the tween past its one second.
    engine::Handle<engine::GameObject> handle(popup);
    for (int i = 0; i < 3; ++i)
        world.Frame(0.25f);
    EXPECT_FALSE(handle);
}

TEST_F(WidgetTest, AnimateTextCountsUpToTheValue) {
    auto* label = world.CreateObject("Score")->AddComponent<engine::Text>();
    runner->StartCoroutine(AnimationManager::AnimateText(label, 8, 1));
    world.Frame(0.25f); // t = 0.5: halfway
    // Half of 8 is 4, shown without a decimal because it is whole; the "/10" part does not depend
    // on the value.
    EXPECT_EQ(label->text, "4<size=50>/10</size>");
    for (int i = 0; i < 4; ++i)
        world.Frame(0.25f);
    EXPECT_EQ(label->text, "8<size=50>/10</size>");
    EXPECT_EQ(AnimationManager::FormatOneDecimal(7.25f), "7.3");
    EXPECT_EQ(AnimationManager::FormatOneDecimal(0.04f), "0");
}

TEST_F(WidgetTest, EnableGreysTheButtonAndDimsItsChildren) {
    engine::GameObject* object = world.CreateObject("Buy");
    auto* art = object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    auto* icon = world.CreateObject("Icon", object)->AddComponent<engine::Image>();
    icon->color = {0.2f, 0.4f, 0.6f, 1};
    auto* price = world.CreateObject("Price", object)->AddComponent<engine::Text>();

    Extensions::Enable(button, false);
    EXPECT_FALSE(button->enabled());
    // The image on the button's own object changes its sprite, while the children only lose alpha:
    // images go to 0.5 and texts to 0.75.
    EXPECT_EQ(art->spritePath(), "Buttons/button_gray");
    EXPECT_EQ(icon->color, engine::Color(0.2f, 0.4f, 0.6f, 0.5f)) << "colour kept, alpha halved";
    EXPECT_FLOAT_EQ(price->color.a, 0.75f);

    Extensions::Enable(button, true);
    EXPECT_TRUE(button->enabled());
    EXPECT_EQ(art->spritePath(), "Buttons/button_green");
    EXPECT_FLOAT_EQ(icon->color.a, 1);
    EXPECT_FLOAT_EQ(price->color.a, 1);

    // Hides the children by deactivating their objects; their colours play no part here.
    Extensions::ShowElements(button, false);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_FALSE(price->gameObject().activeSelf());
}

} // namespace
