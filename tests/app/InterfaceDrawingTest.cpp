// Draws a small interface with the curator executable and looks at the picture: labels follow the
// scale of their panel, as popups that pop in and shrink away expect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A black screen with one white label in the left half; the same label in the right half sits in a
// panel scaled by `rightScale`.
std::string Scene(float rightScale) {
    auto label = [](const char* name, float x) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "anchoredPosition": [)" +
               std::to_string(x) + R"(, 480], "sizeDelta": [200, 120]},
                 {"type": "Text", "text": "MMMM", "fontSize": 60, "color": "#ffffff",
                  "alignment": "MiddleCenter"}]})";
    };
    return R"({"objects": [{"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [
          {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Image", "color": "#000000"}]},
          )" +
           label("Left", 135) +
           R"(,
          {"name": "Panel", "scale": [)" +
           std::to_string(rightScale) + "," + std::to_string(rightScale) +
           R"(, 1], "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}], "children": [)" +
           label("Right", 405) + "]}]}]}";
}

// Counts bright pixels in the left and right halves of the picture.
std::pair<int, int> BrightHalves(const std::string& png) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 4);
    if (!data) return {-1, -1};
    std::pair<int, int> bright{0, 0};
    for (int i = 0; i < w * h; ++i)
        if (data[i * 4] > 200 && data[i * 4 + 1] > 200 && data[i * 4 + 2] > 200)
            ++((i % w) < w / 2 ? bright.first : bright.second);
    stbi_image_free(data);
    return bright;
}

TEST(InterfaceDrawing, LabelsShrinkWithTheirPanelAndVanishWhenItIsScaledToNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("curator_interface_drawing_" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Case {
        float scale;
        double low, high; // bright pixels of the right label against the left one
    };
    // Half the size covers about a quarter of the pixels.
    for (const Case& c : {Case{1, 0.9, 1.1}, Case{0.5f, 0.1, 0.45}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.scale);
        const fs::path scene = dir / "scene.json";
        const fs::path png = dir / "shot.png";
        std::ofstream(scene) << Scene(c.scale);
        fs::remove(png);
        const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(CURATOR_EXE) + " --headless --seconds 0.1 --store " +
                                (dir / "store.db").string() + " --scene " + scene.string() +
                                " --screenshot " + png.string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto [left, right] = BrightHalves(png.string());
        ASSERT_GT(left, 200);
        EXPECT_GE(right, left * c.low);
        EXPECT_LE(right, left * c.high);
    }
    fs::remove_all(dir);
}

// The popup's light card, counted in the band of the screen where the first popup sits: under the
// display, above the character.
int CardPixels(const std::string& png) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 4);
    if (!data) return -1;
    // Only rows where the light colour runs across most of the screen count: the card is wide, while
    // the joystick's knob, drawn as soon as the built-in player walks, is of the same colour but small.
    int n = 0;
    for (int y = h / 4; y < h * 5 / 8; ++y) {
        int row = 0;
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
            if (p[0] > 240 && p[1] > 235 && p[0] - p[2] >= 10) ++row; // cream, not white or grey
        }
        if (row > w / 3) n += row;
    }
    stbi_image_free(data);
    return n;
}

// A touch on the first popup's button reaches it in the game itself: the built-in player presses it
// and the popup goes, where a run without it keeps the popup up.
TEST(InterfaceDrawing, TheFirstPopupsButtonTakesATouchInTheGame) {
    const fs::path dir = fs::temp_directory_path() / ("curator_first_popup_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto run = [&](const std::string& extra) {
        fs::remove(dir / "store.db");
        const fs::path png = dir / "shot.png";
        const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(CURATOR_EXE) + " --headless --seconds 8 --seed 2 --store " +
                                (dir / "store.db").string() + " --screenshot " + png.string() + " " + extra +
                                " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return CardPixels(png.string());
    };
    EXPECT_GT(run(""), 20000);
    EXPECT_LT(run("--autoplay"), 2000);
    fs::remove_all(dir);
}

} // namespace
