#include "museum/CombineMeshes.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/MeshCombiner.h"
#include "engine/MeshRenderer.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(CombineMeshes);

void CombineMeshes::Start() {
    engine::GameObject& self = gameObject();
    engine::Vec3 position = self.transform().position();
    self.transform().SetPosition(engine::Vec3(0, 0, 0));
    // The merge is drawn with the object's own matrix, so each piece is taken into the object's space:
    // its world matrix alone would give the object's turn and scale twice.
    engine::Mat4 worldToObject = glm::inverse(self.transform().localToWorld());
    std::vector<engine::CombineInstance> parts;
    auto renderers = self.GetComponentsInChildren<engine::MeshRenderer>();
    for (engine::MeshRenderer* renderer : renderers) {
        parts.push_back({renderer->ResolvedMesh(), worldToObject * renderer->transform().localToWorld()});
        renderer->gameObject().SetActive(false);
    }
    auto* own = self.GetComponent<engine::MeshRenderer>();
    if (!own) {
        own = self.AddComponent<engine::MeshRenderer>();
        if (!renderers.empty()) own->material = renderers.front()->material;
    }
    own->sharedMesh = engine::MeshCombiner::Combine(parts);
    self.SetActive(true);
    self.transform().SetPosition(position);
}

} // namespace curator
