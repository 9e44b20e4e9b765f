#pragma once
// A picture the interface draws: RGBA pixels, 8 bits per channel, rows from the top. The renderer
// uploads a sprite again whenever its version has moved on since the last upload, so code that edits
// the pixels calls MarkChanged afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba);

    // A sprite filled with one colour (channels 0..255), for code-made art and tests.
    static std::shared_ptr<Sprite> Solid(std::string name, int width, int height, uint32_t rgba);

    const std::string& name() const { return name_; } // the file name without folder and extension
    const std::string& path() const { return path_; } // the resource path it was loaded from, if any
    void SetPath(std::string p) { path_ = std::move(p); }
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    std::string name_;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_; // width * height * 4
    uint64_t version_ = 1;
};

} // namespace engine
