// Runs the curator executable the way CI and a player would, and looks at what it drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int RunCurator(const std::string& env, const std::string& args) {
    // A store of its own, so that a test run never touches the player's saved game, nor another
    // test's running beside it.
    const std::string store = (std::filesystem::temp_directory_path() /
                               ("curator_app_tests_" + std::to_string(getpid()) + ".sqlite"))
                                  .string();
    const std::string cmd = "env " + env + " SDL_AUDIODRIVER=dummy " + CURATOR_EXE + " --store " + store +
                            " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("curator_" + name + "_" + std::to_string(getpid()) + ".png"))
        .string();
}

struct Picture {
    int width = 0, height = 0;
    std::set<uint32_t> colours;
    uint32_t At(int x, int yFromTop) const { return pixels.at(static_cast<size_t>(yFromTop) * width + x); }
    std::vector<uint32_t> pixels;
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    for (int i = 0; i < p.width * p.height; ++i) {
        const unsigned char* px = data + i * 4;
        uint32_t c = uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
        p.pixels.push_back(c);
        p.colours.insert(c);
    }
    stbi_image_free(data);
    return p;
}

TEST(Screenshot, HeadlessRunWritesThePictureOfTheScene) {
    struct Case {
        std::string window;
        int width, height;
    };
    for (const Case& c : {Case{"", 540, 960}, Case{"--window 320x480", 320, 480}}) {
        SCOPED_TRACE(c.window);
        const std::string png = TempPng("shot" + std::to_string(c.width));
        std::filesystem::remove(png);
        ASSERT_EQ(RunCurator("SDL_VIDEODRIVER=offscreen",
                             "--headless --seconds 0.5 --scene scenes/render_test.json "
                             "--screenshot " +
                                 png + " " + c.window),
                  0);
        Picture p = Load(png);
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);
        // Lit, textured objects give many shades; a blank or failed draw gives one or two.
        EXPECT_GT(p.colours.size(), 100u);
        // The scene's missing picture and missing icon draw the magenta placeholder (at the phone's
        // size; the interface's pixel layout may cover them on a smaller screen).
        if (c.window.empty()) {
            EXPECT_TRUE(p.colours.count(0xff00ff)) << "the missing texture should draw magenta";
        }
    }
}

TEST(Screenshot, SkyIsAtTheTopAndFloorAtTheBottom) {
    // A picture written upside down would pass every size check; the scene's sky colour must be above.
    const std::string png = TempPng("orientation");
    ASSERT_EQ(RunCurator("SDL_VIDEODRIVER=offscreen",
                         "--headless --seconds 0.1 --scene scenes/render_test.json --screenshot " + png),
              0);
    Picture p = Load(png);
    ASSERT_EQ(p.width, 540);
    const uint32_t sky = p.At(5, 5);
    const int r = sky >> 16, g = (sky >> 8) & 0xff, b = sky & 0xff;
    EXPECT_GT(b, r) << "top-left should be the blue background";
    EXPECT_GT(b, g);
    EXPECT_NE(p.At(270, 700), sky) << "the floor fills the lower middle";
}

TEST(Screenshot, BadWindowSizeIsAnOptionError) {
    for (const char* bad : {"abc", "540", "10x10", "540x", "x960", "99999x960"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunCurator("", std::string("--headless --seconds 0 --window ") + bad), 2);
    }
}

TEST(Screenshot, WithoutADisplayTheScreenshotIsDrawnOffscreen) {
    const std::string png = TempPng("nodisplay");
    std::filesystem::remove(png);
    EXPECT_EQ(RunCurator("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                         "--headless --seconds 0.1 --scene scenes/render_test.json --screenshot " + png),
              0);
    EXPECT_EQ(Load(png).width, 540);
}

TEST(Screenshot, NoWayToDrawIsAClearFailure) {
    // A run that must draw (a window, or a screenshot) and cannot fails with exit 1; it never pretends
    // to have played or leaves a picture behind.
    struct Case {
        const char* name;
        std::string env, args;
    };
    const std::string png = TempPng("nodriver");
    const std::string scene = "--seconds 0.1 --scene scenes/render_test.json ";
    for (const Case& c : {
             Case{"screenshot, unknown video driver", "SDL_VIDEODRIVER=no_such_driver",
                  "--headless " + scene + "--screenshot " + png},
             Case{"window, unknown video driver", "SDL_VIDEODRIVER=no_such_driver",
                  scene + "--screenshot " + png},
             Case{"window, no display at all", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                  scene + "--screenshot " + png},
         }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(png);
        EXPECT_EQ(RunCurator(c.env, c.args), 1);
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}

} // namespace
