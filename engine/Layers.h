#pragma once
// Named physics layers (0..31) and masks of them. The game's scene contract names "Default",
// "NavMeshSurface" and "ArtistTable"; further names are given the next free number.
#include <cstdint>
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int NavMeshSurface = 8;
    static constexpr int ArtistTable = 9;

    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Registers a new name if needed; -1 once all 32 are taken.
    static int Define(const std::string& name);
    static uint32_t Mask(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    static uint32_t Mask(const std::string& name) { return Mask(NameToLayer(name)); }
};

} // namespace engine
