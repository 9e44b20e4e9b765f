#pragma once
// Draws what the world holds into the current GL framebuffer: every enabled camera in order of depth,
// each into its viewport rectangle, with the mesh renderers lit by the flat ambient colour and up to
// kMaxLights point, spot and directional lights. Opaque objects first, then blended ones back to front.
// Shadows are not drawn.
#include "engine/Math.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
class World;
} // namespace engine

namespace engine::render {

struct RenderStats {
    int meshDrawCalls = 0;
    int particleDrawCalls = 0;
    int visibleRenderers = 0;
    int lights = 0;
};

class Renderer {
public:
    static constexpr int kMaxLights = 32;

    // Needs a current GL 3.3 context; false with the reason in error when the shaders do not build.
    bool Init(std::string& error);
    void Render(World& world, int width, int height);
    const RenderStats& stats() const { return stats_; }
    TextureCache& textures() { return textures_; }

private:
    struct Item {
        MeshRenderer* renderer;
        const GpuMesh* mesh;
        Mat4 model;
        float depth; // distance along the camera's forward, for sorting blended objects
    };
    struct LightBlock {
        int count = 0;
        Vec4 position[kMaxLights];  // xyz, w: 0 point, 1 spot, 2 directional
        Vec4 color[kMaxLights];     // rgb times intensity, w: range
        Vec4 direction[kMaxLights]; // xyz forward, w: cosine of half the cone
    };

    void GatherLights(World& world);
    void DrawCamera(World& world, Camera& camera, bool clearColor, int width, int height);
    void CollectItems(World& world, const Camera& camera);
    void DrawItem(const Item& item);
    void UploadLights();

    ShaderProgram lit_;
    GLint uModel_ = -1, uNormal_ = -1, uColor_ = -1, uEmissive_ = -1;
    ParticleRenderer particles_;
    MeshCache meshes_;
    TextureCache textures_;
    LightBlock lights_;
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    RenderStats stats_;
    int64_t frames_ = 0;
};

} // namespace engine::render
