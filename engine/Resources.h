#pragma once
// Sprites and text assets reached by path under assets/Resources, without extension:
// "Spot/spot_inner" is assets/Resources/Spot/spot_inner.png, "usernames" is
// assets/Resources/usernames.txt. Loaded files are kept for the rest of the run. A missing asset
// reads as none and is reported once on stderr, naming the file that was looked for.
#include "engine/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    static std::optional<std::string> LoadText(const std::string& path);
    // Every sprite in the folder and its subfolders, sorted by path; empty when there is none.
    static std::vector<std::shared_ptr<Sprite>> LoadAllSprites(const std::string& folder);

    // Puts a code-made sprite under a path, so that later loads of that path return it.
    static void AddSprite(const std::string& path, std::shared_ptr<Sprite> sprite);
    // Forgets loaded files and reported misses (tests that switch the assets root).
    static void UnloadAll();

    // Where a resource path lives on disk, with the given extension (".png").
    static std::string FilePath(const std::string& path, const std::string& extension);
};

} // namespace engine
