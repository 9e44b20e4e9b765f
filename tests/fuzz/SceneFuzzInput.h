#pragma once
// One fuzz input as a scene file and the templates it may place: the scene's JSON text, then any
// number of sections that each start with a line "#template NAME" and hold that template's JSON.
// The harness's assets folder holds the game's own resources and templates, so an input can place
// the real ones or replace them.
#include "engine/Assets.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fuzz {

namespace fs = std::filesystem;

// A readable error stays short whatever the file holds; the bound leaves room for a long path.
constexpr size_t kLongestError = 1000;

class SceneFuzzInput {
public:
    SceneFuzzInput(const uint8_t* data, size_t size) {
        const fs::path& root = Root();
        std::string_view text(reinterpret_cast<const char*>(data), size);
        size_t at = text.find("\n#template ");
        scene_ = std::string(text.substr(0, at));
        while (at != std::string_view::npos) {
            size_t nameStart = at + 11;
            size_t lineEnd = text.find('\n', nameStart);
            std::string name(
                text.substr(nameStart, lineEnd == std::string_view::npos ? lineEnd : lineEnd - nameStart));
            size_t next = lineEnd == std::string_view::npos ? lineEnd : text.find("\n#template ", lineEnd);
            std::string body =
                lineEnd == std::string_view::npos
                    ? std::string()
                    : std::string(text.substr(lineEnd + 1,
                                              next == std::string_view::npos ? next : next - lineEnd - 1));
            if (PlainName(name)) {
                fs::path file = root / "templates" / (name + ".json");
                std::error_code ec;
                fs::remove(file, ec);
                std::ofstream(file, std::ios::binary) << body;
                written_.push_back(name);
            }
            at = next;
        }
        scenePath_ = (root / "fuzz-scene.json").string();
        std::ofstream(scenePath_, std::ios::binary) << scene_;
        engine::SceneIO::ClearTemplateCache();
    }
    // The game's own templates come back for the next input.
    ~SceneFuzzInput() {
        std::error_code ec;
        for (const std::string& name : written_) {
            fs::path file = Root() / "templates" / (name + ".json");
            fs::remove(file, ec);
            fs::path real = fs::path(CURATOR_ASSETS_DIR) / "templates" / (name + ".json");
            if (fs::exists(real, ec)) fs::create_symlink(real, file, ec);
        }
        engine::SceneIO::ClearTemplateCache();
    }
    SceneFuzzInput(const SceneFuzzInput&) = delete;
    SceneFuzzInput& operator=(const SceneFuzzInput&) = delete;

    // Loads the scene and checks what every load promises: a failure says where, briefly, and leaves
    // nothing behind once the frame's destructions ran.
    engine::LoadResult Load(engine::World& world) const {
        engine::LoadResult r = engine::SceneIO::LoadScene(world, scenePath_);
        if (std::getenv("FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", r.ok ? "loaded" : r.error.c_str());
        if (!r.ok) {
            FUZZ_CHECK(!r.error.empty() && r.error.size() <= kLongestError);
            world.Frame(0.0f);
            FUZZ_CHECK(world.objectCount() == 0);
        }
        return r;
    }

private:
    // Names that stay inside the templates folder; anything else is left for the loader to refuse.
    static bool PlainName(const std::string& name) {
        if (name.empty() || name.size() > 40) return false;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return true;
    }

    // A copy of the assets folder made of links, built once per process, with a templates folder
    // whose files can be replaced one by one.
    static const fs::path& Root() {
        static const fs::path root = [] {
            fs::path dir = fs::temp_directory_path() / ("curator-fuzz-scene-" + std::to_string(getpid()));
            std::error_code ec;
            fs::remove_all(dir, ec);
            fs::create_directories(dir / "templates");
            const fs::path real = CURATOR_ASSETS_DIR;
            for (auto& entry : fs::directory_iterator(real))
                if (entry.path().filename() != "templates")
                    fs::create_symlink(entry.path(), dir / entry.path().filename(), ec);
            for (auto& entry : fs::directory_iterator(real / "templates"))
                fs::create_symlink(entry.path(), dir / "templates" / entry.path().filename(), ec);
            engine::Assets::SetRoot(dir.string());
            return dir;
        }();
        return root;
    }

    std::string scene_;
    std::string scenePath_;
    std::vector<std::string> written_;
};

} // namespace fuzz
