// scripts/play as a person without a display runs it: the installer and the build are stood in for
// (the build leaves the real executable where the script expects its release build), the rest runs
// as it stands, the built-in player included.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void WriteScript(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

std::string Read(const fs::path& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(PlayScript, WithoutADisplayTheBuiltInPlayerKeepsOffThePlayersSave) {
    fs::path dir = fs::temp_directory_path() / ("curator-play-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path root = dir / "repo";
    fs::create_directories(root / "scripts");
    fs::create_directories(dir / "bin");
    fs::copy_file(fs::path(CURATOR_ASSETS_DIR).parent_path() / "scripts/play", root / "scripts/play");
    WriteScript(root / "scripts/deps.sh", "#!/bin/sh\n");
    WriteScript(dir / "bin/cmake", "#!/bin/sh\n"
                                   "if [ \"$1\" = --build ]; then mkdir -p \"$2\" && ln -sf \"" CURATOR_EXE
                                   "\" \"$2/curator\"; fi\n");
    // The player's own save: where the game keeps it when no store is named.
    fs::path data = dir / "data";
    std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" +
                          data.string() + "' PATH='" + (dir / "bin").string() + ":" + std::getenv("PATH") +
                          "' bash '" + (root / "scripts/play").string() +
                          "' --stop-when tutorial > out.txt 2>&1";
    int status = std::system(command.c_str());
    std::string out = Read(dir / "out.txt");
    EXPECT_EQ(status, 0) << out;

    fs::path own = root / "build/autoplay-store.sqlite";
    EXPECT_NE(out.find(own.string()), std::string::npos) << "it says which store it plays on:\n" << out;
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(fs::exists(data)) << "nothing is written where the player's save lives";
    fs::remove_all(dir);
}

} // namespace
