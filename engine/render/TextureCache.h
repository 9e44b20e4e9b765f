#pragma once
// GPU copies of textures. Run-time textures are uploaded again only when their version moved; files
// under assets/Resources are read once by path. Anything missing draws as a magenta texture and is
// reported once, so a forgotten picture is seen rather than silently blank.
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/Gl.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::render {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    // Makes the white and the placeholder textures; needs the GL context.
    void Init();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Get(const std::shared_ptr<Texture>& texture);
    // An interface sprite; its rows run from the top, as ImGui's texture coordinates expect.
    GLuint Get(const std::shared_ptr<Sprite>& sprite);
    // A picture under assets/Resources, with or without its extension.
    GLuint Get(const std::string& resourcePath);
    GLuint white() const { return white_; }
    GLuint missing() const { return missing_; }
    // Whether every texel of the texture is fully opaque: nothing of it can be dropped as see-through.
    bool Opaque(GLuint id) const { return opaque_.count(id) > 0; }
    // Reports (once per name) that something asked for was not there, and gives the placeholder.
    GLuint Missing(const std::string& what);
    // Frees the copies of run-time textures that no longer exist.
    void Sweep();
    size_t uploads() const { return uploads_; }

private:
    template <class T> struct Entry {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<T> source;
    };
    GLuint Upload(int width, int height, const uint8_t* rgba, GLuint id, bool mipmaps = false);
    template <class T>
    GLuint Cached(std::unordered_map<const T*, Entry<T>>& map, const std::shared_ptr<T>& t, bool mipmaps);
    template <class T> void SweepMap(std::unordered_map<const T*, Entry<T>>& map);

    std::unordered_map<const Texture*, Entry<Texture>> runtime_;
    std::unordered_map<const Sprite*, Entry<Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> files_;
    std::set<std::string> reported_;
    std::unordered_set<GLuint> opaque_;
    GLuint white_ = 0;
    GLuint missing_ = 0;
    size_t uploads_ = 0;
};

} // namespace engine::render
