#pragma once
// The drawn shape of a banknote in a cash stack: the unit box of the note with its paper band laid
// into the texture rather than a second box round it, so a stack of 36 notes costs the renderer 10
// triangles a note instead of 24. The bottom face is left out: a note lies on the floor or on another
// note, and the camera looks down on the museum. Texture coordinates run along the note's length (z)
// on the top and the long sides, so a texture with a stripe across its middle quarter draws the band
// where the old box stood; the two ends take a point of the texture's plain part.
#include "engine/Mesh.h"

#include <memory>

namespace curator {

class BanknoteMesh {
public:
    // Where the band lies along the note's length, as a share of it from the near end: the old band
    // was a quarter of the note long, centred.
    static constexpr float kBandStart = 0.375f;
    static constexpr float kBandEnd = 0.625f;
    // The u of the ends' corners, inside the plain part of the texture.
    static constexpr float kPlainU = 0.1f;

    // One mesh for every note, made on first use.
    static const std::shared_ptr<engine::Mesh>& Shared();
    static std::shared_ptr<engine::Mesh> Build();
};

} // namespace curator
