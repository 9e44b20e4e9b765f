// The GPU caches against a real (offscreen) GL context: a painted canvas must reach the screen after
// each change and cost nothing in frames where it did not change.
#include "engine/render/TextureCache.h"
#include "engine/render/Window.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct GpuCacheTest : ::testing::Test {
    void SetUp() override {
        if (!render::Window::DisplayAvailable()) GTEST_SKIP() << "no display; set SDL_VIDEODRIVER=offscreen";
        render::WindowOptions o;
        o.width = o.height = 64;
        o.hidden = true;
        if (!window.Open(o)) GTEST_SKIP() << window.error();
        textures = std::make_unique<render::TextureCache>();
        textures->Init();
    }
    void TearDown() override { textures.reset(); }

    render::Window window;
    std::unique_ptr<render::TextureCache> textures;
};

TEST_F(GpuCacheTest, CanvasUploadsOnlyWhenItsVersionMoves) {
    auto canvas = std::make_shared<Texture>(16, 16);
    const GLuint id = textures->Get(canvas);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, textures->white());
    EXPECT_EQ(textures->uploads(), 1u);
    textures->Get(canvas);
    textures->Get(canvas);
    EXPECT_EQ(textures->uploads(), 1u) << "an unchanged canvas is not sent again";
    canvas->SetPixel(3, 3, {1, 0, 0, 1});
    EXPECT_EQ(textures->Get(canvas), id) << "the same GL texture takes the new pixels";
    EXPECT_EQ(textures->uploads(), 2u);
    // Reading the GL texture back shows the painted pixel.
    std::vector<uint8_t> back(16 * 16 * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[(3 * 16 + 3) * 4 + 0], 255);
    EXPECT_EQ(back[(3 * 16 + 3) * 4 + 1], 0);
}

// Sprites are made finer than most screens show them: one drawn smaller reads from averaged copies of
// itself, so stripes a pixel wide become an even grey instead of some of the stripes. Canvases,
// painted again and again, get no copies.
TEST_F(GpuCacheTest, SpritesCarryAveragedSmallerCopiesAndCanvasesDoNot) {
    constexpr int kSide = 64;
    std::vector<uint8_t> stripes(kSide * kSide * 4, 255);
    for (int i = 0; i < kSide * kSide; ++i)
        if (i % 2 == 0) stripes[i * 4] = stripes[i * 4 + 1] = stripes[i * 4 + 2] = 0;
    const GLuint id = textures->Get(std::make_shared<Sprite>("stripes", kSide, kSide, stripes));
    glBindTexture(GL_TEXTURE_2D, id);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
    for (int level : {1, 3, 6}) {
        SCOPED_TRACE(level);
        const int side = kSide >> level;
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        ASSERT_EQ(width, side);
        std::vector<uint8_t> back(static_cast<size_t>(side * side * 4));
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        int uneven = 0;
        for (int i = 0; i < side * side; ++i)
            uneven += std::abs(back[i * 4] - 128) > 2 || back[i * 4 + 3] != 255;
        EXPECT_EQ(uneven, 0);
    }
    glBindTexture(GL_TEXTURE_2D, textures->Get(std::make_shared<Texture>(16, 16)));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
}

TEST_F(GpuCacheTest, MissingPicturesGetThePlaceholderOnce) {
    EXPECT_EQ(textures->Get(std::string("Nowhere/nothing")), textures->missing());
    EXPECT_EQ(textures->Get(std::string("Nowhere/nothing")), textures->missing());
    EXPECT_NE(textures->Get(std::string("UI/white")), textures->missing());
}

} // namespace
