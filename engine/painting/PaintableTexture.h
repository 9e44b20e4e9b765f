#pragma once
// A canvas that strokes can paint: a private copy of the picture on the object's mesh renderer,
// mapped texel by texel onto the mesh so that a stroke in world space knows which texels it covers.
// The renderer draws the copy (it becomes the material's main texture) and uploads it again only in
// frames where a stroke changed it.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Texture.h"
#include "engine/painting/PaintBlend.h"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer;

class PaintableTexture : public Component {
    ENGINE_COMPONENT(PaintableTexture)
public:
    // Size of the canvas when the renderer has no picture to start from.
    int width = 128;
    int height = 128;

    void Describe(FieldVisitor& v) override;
    void Start() override { Prepare(); }

    // Makes the copy and the texel map once; later calls do nothing. False without a renderer or mesh.
    bool Prepare();
    bool prepared() const { return static_cast<bool>(texture_); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Texels that some triangle of the mesh covers; the others are never painted nor counted.
    const std::vector<uint8_t>& covered() const { return covered_; }
    int coveredCount() const { return coveredCount_; }

    // Paints every covered texel whose point on the mesh lies within `radius` of `center` (world).
    // Returns the number of texels touched.
    int PaintSphere(Vec3 center, float radius, const PaintBlend& blend, float pressure);
    // The nearest point where the ray meets the mesh, within maxDistance (world units).
    bool Raycast(const Ray& ray, float maxDistance, Vec3& point) const;

    // The picture of a renderer's material, loaded from its path into the material on first use.
    static std::shared_ptr<Texture> MainTexture(MeshRenderer& renderer);

private:
    void MapTexels(const struct Mesh& mesh);

    std::shared_ptr<Texture> texture_;
    std::vector<Vec3> localPoints_; // per texel, in the mesh's space
    std::vector<uint8_t> covered_;
    int coveredCount_ = 0;
};

} // namespace engine
