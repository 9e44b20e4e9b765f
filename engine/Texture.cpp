/*
 * Stores an image as RGBA bytes and converts to and from 0..1 float colours at each pixel access.
 * Edits made here raise the version, while a new or loaded texture starts at 1.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <stb_image.h>

namespace engine {

namespace {

uint8_t ToByte(float v) {
    // Clamping keeps the value from wrapping: 1.5 becomes 255, and 0.5 rounds from 127.5 to 128.
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

} // namespace

// Sizes are raised to at least 1 before the buffer is sized from them: 0 by 5 becomes 1 by 5, 20
// bytes.
Texture::Texture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
    Fill(fill);
    // Fill has just raised the version to 2.
    version_ = 1;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[Offset(x, y)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[Offset(x, y)];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

void Texture::Fill(Color c) {
    const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(rgba, rgba + 4, &pixels_[i]);
    ++version_;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // Files store the top row first; the texture keeps the bottom row first.
    stbi_set_flip_vertically_on_load(1);
    // Asking for 4 channels makes stb_image expand any file to RGBA, which the copy below relies
    // on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, t->pixels_.begin());
    stbi_image_free(data);
    return t;
}

} // namespace engine
