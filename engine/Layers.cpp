/*
 * Maps layer names to numbers through one table of 32 strings, built on first use, in which an
 * empty string marks an unnamed layer.
 */
#include "engine/Layers.h"

#include <array>

namespace engine {

static std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "NavMeshSurface";
        a[9] = "ArtistTable";
        return a;
    }();
    return n;
}

int Layers::NameToLayer(const std::string& name) {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? names()[static_cast<size_t>(layer)] : std::string();
}

int Layers::Define(const std::string& name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    // New names start at 10, so the gaps at 3, 6 and 7 are never given out. The first new name
    // gets 10, and -1 is returned once 10 to 31 are in use.
    for (int i = 10; i < 32; ++i)
        if (names()[static_cast<size_t>(i)].empty()) {
            names()[static_cast<size_t>(i)] = name;
            return i;
        }
    return -1;
}

} // namespace engine
