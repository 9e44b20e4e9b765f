/*
 * Feeds hand-built SDL events to an InputBridge and reads the outcome from the static Input state,
 * as queued pointer events and held keys, plus the bridge's own quit flag. Input outlives a single
 * test, so it is reset before and after each one, and the 540 by 960 sizes must be set before
 * events arrive because positions are worked out from them.
 */
#include "engine/render/InputBridge.h"
#include "engine/Input.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::render::InputBridge;

namespace {

struct InputBridgeTest : ::testing::Test {
    void SetUp() override {
        Input::Reset();
        bridge.SetSizes({540, 960}, {540, 960});
    }
    void TearDown() override { Input::Reset(); }

    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data share one union in SDL_Event, so only the member that matches the
        // type is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        bridge.Handle(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        bridge.Handle(e);
    }

    InputBridge bridge;
};

TEST_F(InputBridgeTest, LeftButtonIsAFingerWithYFlipped) {
    Mouse(SDL_MOUSEMOTION, 10, 10); // hovering is not a touch
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 900);
    Mouse(SDL_MOUSEMOTION, 120, 880);
    Mouse(SDL_MOUSEBUTTONUP, 130, 870);
    Mouse(SDL_MOUSEMOTION, 200, 200);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID); // a touch's echo: the finger event carries it
    auto events = Input::TakePointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
    // Rows flip as 960 - 1 - y, so 900 gives 59, 880 gives 79 and 870 gives 89.
    EXPECT_EQ(events[0].position, Vec2(100, 59));
    EXPECT_EQ(events[1].type, PointerEvent::Type::Drag);
    EXPECT_EQ(events[1].position, Vec2(120, 79));
    EXPECT_EQ(events[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(events[2].position, Vec2(130, 89));
}

TEST_F(InputBridgeTest, FingersKeepTheirOwnIds) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    bridge.Handle(e);
    e.type = SDL_FINGERUP;
    bridge.Handle(e);
    auto events = Input::TakePointerEvents();
    ASSERT_EQ(events.size(), 2u);
    // Finger coordinates are fractions of the window: 0.5 * 540 is 270 and (1 - 0.25) * 960 is
    // 720, without the mouse's one-row offset.
    EXPECT_EQ(events[0].position, Vec2(270, 720));
    EXPECT_NE(events[0].pointerId, 0); // the mouse's
    EXPECT_EQ(events[1].pointerId, events[0].pointerId);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Up);
}

TEST_F(InputBridgeTest, KeysAreHeldUntilReleasedAndEscapeQuits) {
    Key(SDL_KEYDOWN, SDLK_g);
    EXPECT_TRUE(Input::GetKey(SDLK_g));
    EXPECT_TRUE(Input::GetKeyDown(SDLK_g));
    // A new frame ends the key-down edge but leaves the key held until its release.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(SDLK_g));
    EXPECT_FALSE(Input::GetKeyDown(SDLK_g));
    Key(SDL_KEYUP, SDLK_g);
    EXPECT_FALSE(Input::GetKey(SDLK_g));
    EXPECT_FALSE(bridge.quitRequested());
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_TRUE(bridge.quitRequested());
}

} // namespace
