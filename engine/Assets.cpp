#include "engine/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// A folder counts as the game's only if it holds the main scene: an empty share/curator left by an
// uninstall must not win over the build tree's.
bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scenes" / "main.json", ec);
}

std::string RunningExecutable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string& root() {
    static std::string r = Assets::Locate(std::getenv("CURATOR_ASSETS"), RunningExecutable());
    return r;
}

} // namespace

std::string Assets::Locate(const char* environment, const std::string& executable) {
    if (environment && *environment) return environment;
    if (!executable.empty()) {
        const fs::path installed = fs::path(executable).parent_path() / ".." / CURATOR_DATADIR / "curator";
        if (HoldsAssets(installed)) {
            std::error_code ec;
            const fs::path clean = fs::weakly_canonical(installed, ec);
            return (ec ? installed.lexically_normal() : clean).string();
        }
    }
    return CURATOR_ASSETS_DIR;
}

const std::string& Assets::Root() {
    return root();
}
void Assets::SetRoot(std::string r) {
    root() = std::move(r);
}

} // namespace engine
