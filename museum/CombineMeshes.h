#pragma once
#include "engine/Component.h"

namespace curator {

// Merges the static meshes of an object and its active descendants into the object's own renderer
// when the scene starts, to cut draw calls. The merged parts' objects are switched off.
class CombineMeshes : public engine::Component {
    ENGINE_COMPONENT(CombineMeshes)
public:
    void Start() override;
};

} // namespace curator
