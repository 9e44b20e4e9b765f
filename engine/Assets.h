#pragma once
// Where the game's files live. In order: the CURATOR_ASSETS environment variable; an installed
// share/curator beside the executable's bin/ folder (so an installed or moved game finds its own);
// the source tree's assets/ folder, for programs run from a build tree.
#include <string>

namespace engine {

class Assets {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    static std::string Path(const std::string& relative) { return Root() + "/" + relative; }
    // The first place of the order above for this executable and environment (Root() as it was
    // found at start).
    static std::string Locate(const char* environment, const std::string& executable);
};

} // namespace engine
