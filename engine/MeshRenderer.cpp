/*
 * Lists the saved fields of a renderer and its material, and turns a mesh name into a mesh that
 * renderers of that name share.
 */
#include "engine/MeshRenderer.h"

#include "engine/ComponentRegistry.h"

#include <map>

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

void Material::Describe(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("texture", texture);
    v.Field("emissive", emissive);
    v.Field("alpha", alpha);
    v.Field("worldUv", worldUv);
}

void MeshRenderer::Describe(FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("material", material);
    v.Field("castShadows", castShadows);
}

std::shared_ptr<Mesh> MeshRenderer::ResolvedMesh() {
    if (sharedMesh) return sharedMesh;
    // A changed name fails this test and is looked up again; an unknown one leaves no mesh, so it
    // is tried anew on each call.
    if (primitive_ && resolvedName_ == mesh) return primitive_;
    // One copy of each primitive for every renderer, so the GPU cache holds each once.
    static std::map<std::string, std::shared_ptr<Mesh>> shared;
    auto& slot = shared[mesh];
    if (!slot) slot = Mesh::Primitive(mesh);
    resolvedName_ = mesh;
    primitive_ = slot;
    return primitive_;
}

} // namespace engine
