// The rumble backend against SDL's virtual game controller, which reports what a real pad's motors
// would be told.
#include "engine/Haptics.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Motors {
    Uint16 low, high;
};

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<std::vector<Motors>*>(userdata)->push_back({low, high});
    return 0;
}

TEST(RumbleHaptics, APadWithRumbleFeelsEachPatternAndNoPadIsNoMatter) {
    std::unique_ptr<HapticsBackend> rumble = Haptics::MakeRumble();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller support";
    rumble->Play({0.5f, 0.25f, 100}); // no pad yet: nothing, and nothing said

    std::vector<Motors> felt;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &felt;
    desc.Rumble = RecordRumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();

    rumble->Play({1.0f, 0.0f, 100}); // the pad plugged in since is found
    rumble->Play({0.3f, 0.6f, 40});
    ASSERT_GE(felt.size(), 2u);
    EXPECT_EQ(felt[0].low, 0xffff);
    EXPECT_EQ(felt[0].high, 0);
    EXPECT_NEAR(felt[1].low, 0.3 * 0xffff, 1);
    EXPECT_NEAR(felt[1].high, 0.6 * 0xffff, 1);

    SDL_JoystickDetachVirtual(device);
    rumble->Play({1.0f, 1.0f, 100}); // unplugged: nothing more reaches it
    const size_t after = felt.size();
    rumble->Play({1.0f, 1.0f, 100});
    EXPECT_EQ(felt.size(), after);
    rumble.reset();
}

} // namespace
