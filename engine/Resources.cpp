/*
 * Loads sprites and texts from the resources folder by path without extension and keeps them in
 * one process-wide cache. Lookups try the cache first, and failures are cached as well, so a
 * missing file is neither read nor reported again until UnloadAll. LoadAllSprites gathers paths
 * from disk and cache, then fetches each through LoadSprite.
 */
#include "engine/Resources.h"

#include "engine/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stb_image.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

struct Cache {
    std::map<std::string, std::shared_ptr<Sprite>> sprites; // a null entry remembers a miss
    // An empty optional remembers a missing file, as distinct from an empty text.
    std::map<std::string, std::optional<std::string>> texts;
    std::set<std::string> reported;
};

Cache& cache() {
    static Cache c;
    return c;
}

void ReportMissing(const std::string& kind, const std::string& file) {
    // The insert fails for a file already reported, which keeps the log to one line per file.
    if (!cache().reported.insert(file).second) return;
    std::cerr << "Resources: no " << kind << " at " << file << " (check the path under assets/Resources)\n";
}

std::shared_ptr<Sprite> ReadSprite(const std::string& path, const std::string& file) {
    int w = 0, h = 0, channels = 0;
    // The flip is one switch for the whole process, and textures turn it on: sprites keep the top row
    // first whatever was loaded before them.
    stbi_set_flip_vertically_on_load(0);
    // Asks for 4 channels whatever the file holds, so the copy below can count on w * h * 4 bytes.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) return nullptr;
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    auto sprite = std::make_shared<Sprite>(fs::path(path).filename().string(), w, h, std::move(px));
    sprite->SetPath(path);
    return sprite;
}

} // namespace

std::string Resources::FilePath(const std::string& path, const std::string& extension) {
    return Assets::Path("Resources/" + path + extension);
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    auto& sprites = cache().sprites;
    if (auto it = sprites.find(path); it != sprites.end()) return it->second;
    std::string file = FilePath(path, ".png");
    auto sprite = ReadSprite(path, file);
    if (!sprite) ReportMissing("sprite", file);
    sprites[path] = sprite;
    return sprite;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto& texts = cache().texts;
    if (auto it = texts.find(path); it != texts.end()) return it->second;
    std::string file = FilePath(path, ".txt");
    // Binary mode hands the bytes over as they are, with no line-ending conversion.
    std::ifstream in(file, std::ios::binary);
    std::optional<std::string> text;
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    } else {
        ReportMissing("text", file);
    }
    texts[path] = text;
    return text;
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(const std::string& folder) {
    std::vector<std::string> paths;
    fs::path root = Assets::Path("Resources/" + folder);
    std::error_code ec;
    if (fs::is_directory(root, ec)) {
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".png") continue;
            fs::path rel = fs::relative(it->path(), root, ec);
            // Paths lose their extension to match the cache keys, since LoadSprite adds ".png"
            // itself: "sub/a.png" in folder "Art" becomes "Art/sub/a".
            rel.replace_extension();
            paths.push_back(folder.empty() ? rel.generic_string() : folder + "/" + rel.generic_string());
        }
    }
    // Registered sprites count as files of the folder too.
    std::string prefix = folder.empty() ? "" : folder + "/";
    // The prefix ends in a slash, so "Art" does not pick up "Artists/x". Sprites loaded earlier
    // from disk are in the cache too, hence the check for duplicates.
    for (auto& [p, s] : cache().sprites)
        if (s && p.rfind(prefix, 0) == 0 && std::find(paths.begin(), paths.end(), p) == paths.end())
            paths.push_back(p);
    // Directory order is unspecified; sorting makes the result the same on each run.
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) ReportMissing("sprites", root.string());
    std::vector<std::shared_ptr<Sprite>> out;
    // Files that fail to decode are left out, so the result holds no nulls.
    for (const auto& p : paths)
        if (auto s = LoadSprite(p)) out.push_back(std::move(s));
    return out;
}

// Replaces what the cache holds for the path and wins over a file there. A null sprite is stored
// as a miss: LoadSprite then returns null without looking at the disk.
void Resources::AddSprite(const std::string& path, std::shared_ptr<Sprite> sprite) {
    if (sprite) sprite->SetPath(path);
    cache().sprites[path] = std::move(sprite);
}

// Forgets sprites added by AddSprite too, which no file may bring back, and lets missing files be
// reported anew. Sprites still held elsewhere stay alive through their shared pointers.
void Resources::UnloadAll() {
    cache() = Cache{};
}

} // namespace engine
