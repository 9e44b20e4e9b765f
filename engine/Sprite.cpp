/*
 * Builds sprites from given pixel bytes or from one packed colour, at four bytes per pixel.
 */
#include "engine/Sprite.h"

namespace engine {

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    // Short data is padded with zeros, which is transparent black, and extra bytes are dropped.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
}

std::shared_ptr<Sprite> Sprite::Solid(std::string name, int width, int height, uint32_t rgba) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        // Red is the top byte: 0xFF8000FF gives 255, 128, 0, 255.
        px[i] = static_cast<uint8_t>(rgba >> 24);
        px[i + 1] = static_cast<uint8_t>(rgba >> 16);
        px[i + 2] = static_cast<uint8_t>(rgba >> 8);
        px[i + 3] = static_cast<uint8_t>(rgba);
    }
    return std::make_shared<Sprite>(std::move(name), width, height, std::move(px));
}

} // namespace engine
