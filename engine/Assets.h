#pragma once
// Where the game's files live: the source tree's assets/ folder by default, or CURATOR_ASSETS.
#include <string>

namespace engine {

class Assets {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    static std::string Path(const std::string& relative) { return Root() + "/" + relative; }
};

} // namespace engine
