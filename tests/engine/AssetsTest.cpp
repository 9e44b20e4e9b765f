// Which assets folder a program uses, for a build tree, an installed game and an override.
#include "engine/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::Assets;

namespace {

TEST(Assets, TheVariableThenAnInstalledFolderBesideTheExecutableThenTheSourceTree) {
    const fs::path dir = fs::temp_directory_path() / "curator_assets_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "installed/bin");
    fs::create_directories(dir / "installed/share/curator/scenes");
    std::ofstream(dir / "installed/share/curator/scenes/main.json") << "{}";
    // An empty share/curator, as an uninstall may leave it, is no assets folder.
    fs::create_directories(dir / "emptied/bin");
    fs::create_directories(dir / "emptied/share/curator");
    const std::string installedExe = (dir / "installed/bin/curator").string();

    EXPECT_EQ(Assets::Locate("/somewhere/else", installedExe), "/somewhere/else");
    EXPECT_EQ(Assets::Locate("", installedExe), (dir / "installed/share/curator").string());
    EXPECT_EQ(Assets::Locate(nullptr, installedExe), (dir / "installed/share/curator").string());
    EXPECT_EQ(Assets::Locate(nullptr, (dir / "emptied/bin/curator").string()), CURATOR_ASSETS_DIR);
    EXPECT_EQ(Assets::Locate(nullptr, ""), CURATOR_ASSETS_DIR);
    fs::remove_all(dir);
}

} // namespace
