/*
 * Checks that a texture's version rises with a write that lands and stays put for one outside its
 * bounds, that colours read back within byte precision, and that a failed load names its path. The
 * renderer test covers how a mesh is found, by name or handed over directly.
 */
#include "engine/Texture.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Texture, EveryChangeMovesTheVersionAndReadsBack) {
    Texture t(4, 2, {0, 0, 0, 1});
    const uint64_t v0 = t.version();
    t.SetPixel(3, 1, {1, 0.5f, 0, 1});
    EXPECT_GT(t.version(), v0);
    const Color c = t.GetPixel(3, 1);
    EXPECT_NEAR(c.r, 1, 1e-6);
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
    // At width 4 and four bytes a pixel, (3, 1) starts at byte (1 * 4 + 3) * 4 = 28, its red
    // channel.
    EXPECT_EQ(t.pixels()[(1 * 4 + 3) * 4 + 0], 255); // row-major from the bottom row
    const uint64_t v1 = t.version();
    t.SetPixel(4, 0, {1, 1, 1, 1}); // outside: no write, no upload
    t.SetPixel(-1, 0, {1, 1, 1, 1});
    EXPECT_EQ(t.version(), v1);
    EXPECT_EQ(t.GetPixel(0, 2), Color(0, 0, 0, 0));
    t.Fill({1, 1, 1, 1});
    EXPECT_GT(t.version(), v1);
    EXPECT_EQ(t.GetPixel(0, 0), Color(1, 1, 1, 1));
}

TEST(Texture, LoadReportsAMissingFile) {
    std::string error;
    EXPECT_EQ(Texture::Load("/no/such/picture.png", &error), nullptr);
    EXPECT_NE(error.find("/no/such/picture.png"), std::string::npos);
}

TEST(MeshRenderer, PrimitivesAreSharedAndUnknownNamesDrawNothing) {
    World world;
    auto* a = world.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = world.CreateObject("B")->AddComponent<MeshRenderer>();
    a->mesh = b->mesh = "sphere";
    ASSERT_NE(a->ResolvedMesh(), nullptr);
    EXPECT_EQ(a->ResolvedMesh(), b->ResolvedMesh());
    b->mesh = "teapot";
    EXPECT_EQ(b->ResolvedMesh(), nullptr);
    auto own = std::make_shared<Mesh>();
    b->sharedMesh = own;
    // The mesh handed over wins although the unknown name "teapot" is still set.
    EXPECT_EQ(b->ResolvedMesh(), own);
    EXPECT_FALSE(a->material.transparent());
    a->material.alpha = 0.5f;
    EXPECT_TRUE(a->material.transparent());
}

} // namespace
