#pragma once
#include <string>

namespace engine::render {

// Writes what the current GL framebuffer holds (the frame just drawn, before the swap) as a PNG with
// its top row first, as image viewers expect. False with the reason in error.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

} // namespace engine::render
