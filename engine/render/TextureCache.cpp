#include "engine/render/TextureCache.h"

#include "engine/Assets.h"

#include <filesystem>
#include <iostream>

namespace engine::render {

TextureCache::TextureCache() {
    white_ = Upload(Texture(2, 2, {1, 1, 1, 1}), 0);
    missing_ = Upload(Texture(2, 2, {1, 0, 1, 1}), 0);
    uploads_ = 0;
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : runtime_)
        glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &missing_);
}

GLuint TextureCache::Upload(const Texture& t, GLuint id) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels().data());
    ++uploads_;
    return id;
}

GLuint TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    Entry& e = runtime_[texture.get()];
    if (e.id && e.source.lock() != texture) e.version = 0; // a new texture at a freed one's address
    if (!e.id || e.version != texture->version()) {
        e.id = Upload(*texture, e.id);
        e.version = texture->version();
        e.source = texture;
    }
    return e.id;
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
        it = files_.emplace(resourcePath, loaded).first;
    }
    return it->second ? Get(it->second) : Missing("texture " + resourcePath);
}

GLuint TextureCache::Missing(const std::string& what) {
    if (reported_.insert(what).second) std::cerr << "curator: " << what << " not found; drawn magenta\n";
    return missing_;
}

void TextureCache::Sweep() {
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = runtime_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::render
