/*
 * These tests load sprites and texts by path from a Resources folder built in the temporary
 * directory. The fixture writes small PNG and text files, points the assets root at them and
 * empties the cache, then undoes this afterwards. The tests cover pixel order, the sharing of one
 * loaded copy, the reporting of missing assets and the listing of folders.
 */
#include "engine/Resources.h"
#include "engine/Assets.h"
#include "engine/Texture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stb_image_write.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct ResourcesTest : ::testing::Test {
    // Read while the fixture is constructed, before SetUp replaces the root.
    std::string oldRoot = Assets::Root();
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("curator_resources_" + std::to_string(::getpid()));

    // The cache is emptied after the root changes, so that nothing loaded from another root
    // answers for these paths. b is written before a, so a listing in order of creation would fail
    // the sorting check.
    void SetUp() override {
        fs::create_directories(root / "Resources/Avatars/more");
        fs::create_directories(root / "Resources/Spot");
        WritePng("Spot/spot_inner", 3, 2, 0x10203040);
        WritePng("Avatars/b", 1, 1, 0xff0000ff);
        WritePng("Avatars/a", 2, 2, 0x00ff00ff);
        WritePng("Avatars/more/c", 1, 1, 0x0000ffff);
        std::ofstream(root / "Resources/Avatars/notes.txt") << "not a sprite";
        std::ofstream(root / "Resources/usernames.txt") << "ann\nbob\n";
        Assets::SetRoot(root.string());
        Resources::UnloadAll();
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot);
        Resources::UnloadAll();
        fs::remove_all(root);
    }
    // Takes the colour with red in the highest byte: 0x10203040 becomes the bytes 10, 20, 30, 40.
    // A failed ASSERT leaves only this helper, and SetUp carries on.
    void WritePng(const std::string& path, int w, int h, uint32_t rgba) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i)
            for (int s : {24, 16, 8, 0})
                px.push_back(static_cast<uint8_t>(rgba >> s));
        std::string file = (root / "Resources" / (path + ".png")).string();
        ASSERT_TRUE(stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4));
    }
};

TEST_F(ResourcesTest, SpritesKeepTheTopRowFirstAfterATextureWasLoaded) {
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 255}; // red above blue
    std::string file = (root / "Resources/Spot/two_rows.png").string();
    ASSERT_TRUE(stbi_write_png(file.c_str(), 1, 2, 4, px.data(), 4));
    // Has to come before the sprite load, because the test is about a row order left behind by the
    // texture loader.
    ASSERT_TRUE(Texture::Load(file)); // keeps the bottom row first, as textures do
    auto s = Resources::LoadSprite("Spot/two_rows");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pixels()[0], 255);
    // Red has no blue in it, so together with the check above this identifies the top pixel.
    EXPECT_EQ(s->pixels()[2], 0);
}

TEST_F(ResourcesTest, SpriteByPathWithSizePixelsAndOneCopy) {
    auto s = Resources::LoadSprite("Spot/spot_inner");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width(), 3);
    EXPECT_EQ(s->height(), 2);
    EXPECT_EQ(s->name(), "spot_inner");
    EXPECT_EQ(s->path(), "Spot/spot_inner");
    ASSERT_EQ(s->pixels().size(), 3u * 2 * 4);
    EXPECT_EQ(std::vector<uint8_t>(s->pixels().begin(), s->pixels().begin() + 4),
              (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}));
    // Compares pointers: a second load must hand back the same object, not an equal one.
    EXPECT_EQ(Resources::LoadSprite("Spot/spot_inner"), s);
    uint64_t v = s->version();
    s->MarkChanged();
    EXPECT_GT(s->version(), v);
}

TEST_F(ResourcesTest, MissingAssetsAreNoneAndReportedOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Resources::LoadSprite("Spot/nothing"), nullptr);
    // The repeat must fail again without adding a second line to the captured output.
    EXPECT_EQ(Resources::LoadSprite("Spot/nothing"), nullptr);
    EXPECT_FALSE(Resources::LoadText("Texts/nothing"));
    EXPECT_TRUE(Resources::LoadAllSprites("Empty").empty());
    std::string err = testing::internal::GetCapturedStderr();
    // Counts occurrences by searching on from one character after the last hit, until nothing is
    // found.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("Spot/nothing.png"), 1u);
    EXPECT_EQ(count("Texts/nothing.txt"), 1u);
    EXPECT_EQ(count("Empty"), 1u);
}

TEST_F(ResourcesTest, TextAndFolderListing) {
    EXPECT_EQ(Resources::LoadText("usernames"), std::optional<std::string>("ann\nbob\n"));
    auto all = Resources::LoadAllSprites("Avatars");
    std::vector<std::string> paths;
    for (auto& s : all)
        paths.push_back(s->path());
    // Subfolders are included, the order is by path, and notes.txt is left out because it is not
    // an image.
    EXPECT_EQ(paths, (std::vector<std::string>{"Avatars/a", "Avatars/b", "Avatars/more/c"}));
    // A code-made sprite under the folder is listed with the files.
    Resources::AddSprite("Avatars/aa", Sprite::Solid("aa", 1, 1, 0xffffffff));
    EXPECT_EQ(Resources::LoadAllSprites("Avatars").size(), 4u);
    // "Avatars/aa" sorts between "Avatars/a" and "Avatars/b", hence index 1.
    EXPECT_EQ(Resources::LoadAllSprites("Avatars")[1]->path(), "Avatars/aa");
}

} // namespace
