#pragma once
// A CPU-side RGBA image (8 bits a channel, rows bottom to top as GL expects them). Whoever changes the
// pixels bumps the version, so the renderer uploads a painted canvas only in frames where it changed.
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, Color fill = {1, 1, 1, 1});

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t version() const { return version_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Direct access for bulk writes; call MarkChanged() when done.
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    void MarkChanged() { ++version_; }

    // x, y from the bottom-left; outside the image reads transparent black and writes nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);

    // A PNG, JPEG or other file stb_image reads; nullptr (and the reason in error) when it cannot.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);

private:
    size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

} // namespace engine
