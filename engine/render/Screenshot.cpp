#include "engine/render/Screenshot.h"

#include "engine/render/Gl.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stb_image_write.h>
#include <vector>

namespace engine::render {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing was drawn";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255; // the window has no see-through parts
    // GL's first row is the bottom one; a PNG's is the top.
    stbi_flip_vertically_on_write(1);
    // Made in memory and written here, so that a short write or a failed close (a full disk) is seen:
    // stb's own file writer reports neither.
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), static_cast<int>(row))) {
        error = "cannot encode the PNG for " + path;
        return false;
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    ok = ok && std::fflush(file) == 0;
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

} // namespace engine::render
