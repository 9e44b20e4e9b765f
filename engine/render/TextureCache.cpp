/*
 * Turns pictures in memory or on disk into GL texture names, uploading one only when it is new or
 * its version has changed. The Get overloads end in Cached, which keeps an entry per picture, or
 * in one of two fixed textures; a path is first loaded into a Texture and then takes the same way.
 * Init must run before them, and Sweep frees the names of pictures that have since been destroyed.
 */
#include "engine/render/TextureCache.h"

#include "engine/Assets.h"

#include <filesystem>
#include <iostream>

namespace engine::render {

void TextureCache::Init() {
    // A second call does nothing. The upload count is set back at the end so that it leaves out
    // these two textures.
    if (white_) return;
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                               255, 255, 255, 255, 255, 255, 255, 255};
    const uint8_t magenta[16] = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    white_ = Upload(2, 2, white, 0);
    missing_ = Upload(2, 2, magenta, 0);
    uploads_ = 0;
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : runtime_)
        glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
    if (missing_) glDeleteTextures(1, &missing_);
}

// With id 0 a new name is made; otherwise the picture is replaced under the same name, so ids
// handed out earlier show the new one. rgba must hold width * height * 4 bytes, since the alpha
// scan reads them as well.
GLuint TextureCache::Upload(int width, int height, const uint8_t* rgba, GLuint id, bool mipmaps) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // A mipmap filter on a texture without its smaller levels would make it incomplete, so the
    // filter follows mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ++uploads_;
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool opaque = true;
    for (size_t i = 0; i < texels && opaque; ++i)
        opaque = rgba[i * 4 + 3] == 255;
    // Erasing matters when a name is filled again: a picture that was opaque may now have holes.
    if (opaque)
        opaque_.insert(id);
    else
        opaque_.erase(id);
    return id;
}

template <class T>
GLuint TextureCache::Cached(std::unordered_map<const T*, Entry<T>>& map, const std::shared_ptr<T>& t,
                            bool mipmaps) {
    // A first request makes an entry with id 0, which forces the upload. The entry holds its
    // source weakly, so the cache does not keep a picture alive and Sweep can notice its end.
    Entry<T>& e = map[t.get()];
    if (e.id && e.source.lock() != t) e.version = 0; // a new picture at a freed one's address
    if (!e.id || e.version != t->version()) {
        e.id = Upload(t->width(), t->height(), t->pixels().data(), e.id, mipmaps);
        e.version = t->version();
        e.source = t;
    }
    return e.id;
}

GLuint TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    return texture ? Cached(runtime_, texture, false) : white_;
}

GLuint TextureCache::Get(const std::shared_ptr<Sprite>& sprite) {
    // Too few pixels would make the upload read past their end: 64 by 32 needs 8192 bytes.
    if (!sprite || sprite->width() <= 0 || sprite->height() <= 0 ||
        sprite->pixels().size() < static_cast<size_t>(sprite->width()) * sprite->height() * 4)
        return white_;
    // Sprites are made finer than the reference screen needs and drawn smaller there: without the
    // smaller copies a reduced sprite shimmers and loses its thin lines.
    return Cached(sprites_, sprite, true);
}

GLuint TextureCache::Get(const std::string& resourcePath) {
    auto it = files_.find(resourcePath);
    if (it == files_.end()) {
        std::shared_ptr<Texture> loaded;
        const std::string base = Assets::Path("Resources/" + resourcePath);
        for (const char* ext : {"", ".png", ".jpg"}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(base + ext, ec)) {
                loaded = Texture::Load(base + ext);
                if (loaded) break;
            }
        }
        // A failed load is stored as null, so the disk is searched once per path and a file added
        // later is not noticed. A loaded one is owned here, so Sweep leaves its copy alone.
        it = files_.emplace(resourcePath, loaded).first;
    }
    return it->second ? Get(it->second) : Missing("texture " + resourcePath);
}

GLuint TextureCache::Missing(const std::string& what) {
    if (reported_.insert(what).second) std::cerr << "curator: " << what << " not found; drawn magenta\n";
    return missing_;
}

template <class T> void TextureCache::SweepMap(std::unordered_map<const T*, Entry<T>>& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.source.expired()) {
            // GL may hand a deleted name out again, so it must not stay listed as opaque.
            opaque_.erase(it->second.id);
            glDeleteTextures(1, &it->second.id);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Sweep() {
    SweepMap(runtime_);
    SweepMap(sprites_);
}

} // namespace engine::render
