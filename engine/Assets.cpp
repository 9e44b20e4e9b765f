/*
 * Keeps one asset root, read from the environment on first use; an unset or empty variable gives
 * the built-in directory.
 */
#include "engine/Assets.h"

#include <cstdlib>

namespace engine {

static std::string& root() {
    static std::string r = [] {
        const char* env = std::getenv("CURATOR_ASSETS");
        return std::string(env && *env ? env : CURATOR_ASSETS_DIR);
    }();
    return r;
}

const std::string& Assets::Root() { return root(); }
void Assets::SetRoot(std::string r) { root() = std::move(r); }

} // namespace engine
