#pragma once
// GPU copies of textures. Run-time textures are uploaded again only when their version moved; files
// under assets/Resources are read once by path. Anything missing draws as a magenta texture and is
// reported once, so a forgotten picture is seen rather than silently blank.
#include "engine/Texture.h"
#include "engine/render/Gl.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace engine::render {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Get(const std::shared_ptr<Texture>& texture);
    // A picture under assets/Resources, with or without its extension.
    GLuint Get(const std::string& resourcePath);
    GLuint white() const { return white_; }
    GLuint missing() const { return missing_; }
    // Reports (once per name) that something asked for was not there, and gives the placeholder.
    GLuint Missing(const std::string& what);
    // Frees the copies of run-time textures that no longer exist.
    void Sweep();
    size_t uploads() const { return uploads_; }

private:
    struct Entry {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<Texture> source;
    };
    GLuint Upload(const Texture& t, GLuint id);

    std::unordered_map<const Texture*, Entry> runtime_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> files_;
    std::set<std::string> reported_;
    GLuint white_ = 0;
    GLuint missing_ = 0;
    size_t uploads_ = 0;
};

} // namespace engine::render
