#pragma once
// Draws what the world holds into the current GL framebuffer: every enabled camera in order of depth,
// each into its viewport rectangle, with the mesh renderers lit by the flat ambient colour and up to
// kMaxLights point, spot and directional lights, and shadowed by the first directional light that
// asks for shadows. Opaque objects first, then blended ones back to front.
//
// Two ways of drawing the same picture. The simple one draws every renderer by itself. The batched
// one (the default) merges what stays still into one mesh per look and patch of floor, draws what
// moves as one instanced draw per mesh and texture, and skips what neither the camera nor the shadow
// map's light can see. It lights the corners of its triangles and leaves a pixel only its texture, its
// shadow and the gamma, except on large faces that a lamp reaches; it keeps the still things' shadows
// from frame to frame in the map, and presses what moves flat onto the floor as its shadow. It draws
// the ground after what stands on it, and floors that lie on lower ground a sample a pixel (their edges
// lie under walls or on other ground). The simple one, lit per pixel, stays for comparison and for
// tests of the batched one.
#include "engine/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Look.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/TextureCache.h"

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Light;
class MeshRenderer;
class ParticleSystem;
class World;
} // namespace engine

namespace engine::render {

struct RendererOptions {
    bool batching = true;
    bool shadows = true;
    int shadowMapSize = 1024;
    // Segments of the round primitives (sphere, capsule, cylinder) as drawn; 0: the mesh's own (16).
    // Every triangle costs a software renderer's single geometry thread about as much as a few hundred
    // pixels cost its many raster threads, and a figure a few dozen pixels tall looks as round with 10
    // (with 8 a cap's outline shows its corners).
    int roundSegments = 10;
    // The same for what moves as its shadow is drawn (the batched path presses it onto the floor): a
    // shadow a few dozen pixels long, drawn at an angle to the figure, shows no corners at 6.
    int shadowRoundSegments = 6;
    // The same for a moving round part whose bounding sphere is under smallRoundPixels across on
    // screen (a hand, a lens): on a figure some 80 pixels tall a palm of 6 to 10 pixels looks as round
    // with 8, its outline a tenth of a pixel off the 10 segments'.
    int smallRoundSegments = 8;
    float smallRoundPixels = 18;
    // For measuring only: counts the samples each pass of the camera's picture lets through its depth
    // test (RenderStats::samples), which makes the frame wait for the GPU at its end.
    bool countSamples = false;
};

// The camera's passes in the order they are drawn, as counted by RendererOptions::countSamples.
enum class SamplePass { kRaised, kMoving, kGround, kFlatShadows, kBlended, kParticles, kCount };

struct RenderStats {
    int meshDrawCalls = 0;
    int shadowDrawCalls = 0;
    int particleDrawCalls = 0;
    int visibleRenderers = 0;
    int mergedRenderers = 0; // of them drawn by a merged batch
    int staticBatches = 0;
    int batchBuilds = 0;      // merged meshes built this frame
    int stillShadowDraws = 0; // the still casters drawn into their own shadow map this frame
    int64_t triangles = 0;    // drawn for the camera and the shadow map
    int lights = 0;
    bool scanned = false; // the scene was walked again for its components (its structure changed)
    // Samples shaded by each pass (the simple path counts its opaque draws as kRaised).
    int64_t samples[static_cast<int>(SamplePass::kCount)] = {};
    int drawCalls() const { return meshDrawCalls + shadowDrawCalls + particleDrawCalls; }
};

class Renderer {
public:
    static constexpr int kMaxLights = 32;
    // What lies wholly below this height (floors, the ground) has nothing under it to shadow that the
    // camera could see; it is drawn after what stands on it.
    static constexpr float kGroundHeight = 0.05f;
    // Pieces on the ground at least this wide both ways are floors, lots and the lawn (see DrawGround).
    static constexpr float kBroadGround = 1.2f;

    // Needs a current GL 3.3 context; false with the reason in error when the shaders do not build.
    bool Init(std::string& error);
    void SetOptions(const RendererOptions& options);
    const RendererOptions& options() const { return options_; }
    void Render(World& world, int width, int height);
    const RenderStats& stats() const { return stats_; }
    TextureCache& textures() { return textures_; }

private:
    struct Item {
        MeshRenderer* renderer;
        const GpuMesh* mesh; // as the camera draws it: the full one, or the small one when small
        const GpuMesh* fullMesh;
        const GpuMesh* shadowMesh; // the same, or a coarser one for a round primitive
        const GpuMesh* smallMesh;  // the same, or one of fewer segments for a round primitive
        Mat4 model;
        Look look;
        Vec3 center; // bounding sphere in world space
        float radius;
        float depth; // distance along the camera's forward
    };
    struct LightBlock {
        int count = 0;
        Vec4 position[kMaxLights];  // xyz, w: 0 point, 1 spot, 2 directional
        Vec4 color[kMaxLights];     // linear rgb times intensity, w: range
        Vec4 direction[kMaxLights]; // xyz forward, w: cosine of half the cone
    };
    // A lit program and the locations it is given per draw.
    struct LitProgram {
        ShaderProgram program;
        GLint model = -1, normal = -1, color = -1, emissive = -1, worldUv = -1, lightCount = -1,
              lightIndex = -1;
        // What each camera sets once: looked up when built, not by name every frame.
        GLint viewProjection = -1, ambient = -1, texture = -1, shadowMap = -1, keyLight = -1, shadowOn = -1,
              keyShare = -1, keyTint = -1, shadowMatrix = -1, shadowTexel = -1, lightPosition = -1,
              lightColor = -1, lightDirection = -1;
        bool Build(const std::string& vertex, const std::string& fragment, std::string& error);
    };
    // The batched path's programs for what no lamp reaches, lit at the corners, by what the surface's
    // texture asks of a pixel.
    enum Surface { kPlain, kTextured, kCutOut, kSurfaces };

    // One walk over the active objects for every kind of component a frame draws: four walks with a
    // lookup of each kind cost a museum of thousands of objects more than a millisecond.
    void Scan(World& world);
    void ScanObject(const GameObject& object);
    void GatherLights();
    // The round primitives at one number of segments, made when first asked for.
    struct RoundMeshes {
        int segments = 0;
        std::shared_ptr<Mesh> sphere, capsule, cylinder;
        // Null for a name that is not a round primitive.
        const std::shared_ptr<Mesh>* Find(const std::string& name, int segments);
    };
    std::shared_ptr<Mesh> DrawnMesh(MeshRenderer& renderer, RoundMeshes& round, int segments);
    // What a renderer's mesh and material came to when last gathered: the meshes on the GPU and the
    // look. Most renderers keep theirs for their whole life, and resolving them again each frame (the
    // primitive's name, the GPU copy's and the texture's lookups) cost the moving ones a microsecond
    // each. A renderer with a run-time texture, whose picture can change inside, is resolved every
    // frame.
    struct Resolved {
        uint64_t id = 0; // the renderer's handle; 0: nothing held
        Material material;
        std::string meshName;
        const Mesh* sharedMesh = nullptr;
        uint64_t meshVersion = 0;
        bool castShadows = true;
        std::shared_ptr<Mesh> mesh;
        const GpuMesh* gpu = nullptr;
        const GpuMesh* shadowGpu = nullptr;
        const GpuMesh* smallGpu = nullptr;
        Look look;
        bool Matches(const MeshRenderer& renderer, uint64_t id) const;
    };
    // The renderer's record, resolved again when its mesh or material changed; null gpu: not drawable.
    const Resolved& Resolve(MeshRenderer& renderer);
    void Gather();
    Look LookOf(MeshRenderer& renderer);
    void ShadowPass(const Camera& camera, GLuint target);
    // The batched path's shadows of what moves, pressed flat onto the floor (see the flat shadow
    // programs); after the floors, in the camera's picture.
    void DrawFlatShadows(const Camera& camera);
    // Sets what both flat shadow programs share; the program in use.
    void SetFlatShadow(ShaderProgram& program, const Mat4& viewProjection, Vec3 along, Vec3 toLight);
    void DrawCamera(Camera& camera, bool clearColor, int width, int height);
    void BeginLit(LitProgram& p, const Mat4& viewProjection);
    void BindLook(LitProgram& p, const Look& look);
    void DrawSingle(LitProgram& p, const Item& item);
    // Draws the items as instanced runs of one mesh and texture; lit: with the lit program, else depth.
    int DrawInstanced(std::vector<const Item*>& items, bool lit);
    // The two halves of it: sorts the items into runs and hands their instances over; draws the runs.
    void PrepareInstanced(std::vector<const Item*>& items, bool lit);
    int DrawPrepared(const std::vector<const Item*>& items, bool lit);
    GLuint InstancedVao(const GpuMesh& mesh);
    // Draws what of a merged mesh can face a viewer at eye (or, without one, a light shining along
    // direction); returns the triangles drawn.
    int64_t DrawFacing(const StaticBatches::Batch& batch, const Vec3* eye, Vec3 direction,
                       const Frustum& seen, StaticBatches::Level level = StaticBatches::Level::kAll);
    // Draws the ranges of the batch that its Facing left in facingCounts_ and facingOffsets_.
    int64_t DrawRanges(const StaticBatches::Batch& batch);
    // A merged mesh's pieces of the level for the camera's picture.
    void DrawBatch(const StaticBatches::Batch& batch, StaticBatches::Level level, Vec3 eye, Vec3 forward,
                   const Frustum& seen);
    // The floors and the ground, after what stands on them.
    void DrawGround(Vec3 eye, Vec3 forward, const Frustum& seen);
    // Whether all the camera sees of the ground lies on the lowest ground in view.
    bool BaseFillsView(const Camera& camera) const;
    void SetIdentityInstance();
    // Around a pass of the camera's picture when samples are counted; CollectCounts adds them up.
    void BeginCount(SamplePass pass);
    void EndCount();
    void CollectCounts();
    LitProgram& Use(LitProgram& p);
    LitProgram& ProgramFor(const Look& look); // the uniform program the look needs, in use
    // Whether the look needs the program that drops see-through texels.
    bool Cut(const Look& look) const;
    Surface SurfaceOf(const Look& look) const;
    // Points the program at the lights whose range reaches the sphere.
    void SelectLights(LitProgram& p, Vec3 center, float radius);
    // For an instanced or merged draw round the box (large: of faces too large for their corners to
    // carry a lamp's light): the corner-lit program, or the per-pixel one where a lamp reaches large
    // faces; in use, the look bound, pointed at the lights in reach.
    LitProgram& UseInstanced(const Look& look, Vec3 lo, Vec3 hi, bool large);

    RendererOptions options_;
    RoundMeshes round_, shadowRound_, smallRound_;
    // Lit at every pixel, for the simple path and what is see-through. [0]: for surfaces without a
    // texture, [1]: for textured ones, whose clear texels are dropped.
    LitProgram lit_[2], litInstanced_[2];
    LitProgram corner_[kSurfaces];
    ShaderProgram depth_, depthInstanced_, flatShadow_, flatOutline_;
    // The outlines the flat shadows of round parts are drawn from (see the outline program), and
    // the GPU copies of them that mark an item's shadow mesh as one.
    std::shared_ptr<Mesh> sphereOutline_, capsuleOutline_;
    // The plane primitive as two triangles, for what is lit at every pixel anyway (see Resolve).
    std::shared_ptr<Mesh> wholePlane_ = Mesh::Plane(1);
    const GpuMesh* sphereOutlineGpu_ = nullptr;
    const GpuMesh* capsuleOutlineGpu_ = nullptr;
    std::vector<const Item*> outlined_;
    GLint depthModel_ = -1;
    ParticleRenderer particles_;
    MeshCache meshes_;
    TextureCache textures_;
    StaticBatches batches_;
    ShadowMap shadow_;
    bool shadowReady_ = false;
    int shadowLight_ = -1; // index in lights_ of the key light, the one that casts, -1: none
    float keyShare_ = 0;
    Vec3 keyTint_{1, 1, 1};
    bool shadowDrawn_ = false;
    GLuint shadowTexture_ = 0; // the map the camera reads: the still casters' one on the batched path
    Mat4 shadowMatrix_{1};     // and the box it was drawn for
    float shadowTexel_ = 0;
    bool stillShadows_ = false;   // the still casters' map holds what the batches hold now
    uint64_t stillShadowKey_ = 0; // what the still casters' map was drawn from
    GLuint repeatSampler_ = 0;
    std::unordered_set<GLuint> mipmapped_;
    GLuint instanceBuffer_ = 0;
    std::vector<float> instanceData_;
    LightBlock lights_;
    int lightIndex_[kMaxLights] = {};
    enum class Found { kNone, kRenderer, kLight, kParticles, kCamera };
    std::unordered_map<const std::type_info*, Found> kinds_;
    std::vector<Camera*> foundCameras_;
    std::vector<Light*> foundLights_;
    std::vector<MeshRenderer*> foundRenderers_;
    std::vector<ParticleSystem*> foundParticles_;
    std::vector<Resolved> resolved_; // by the renderer's handle index
    uint64_t scannedStamp_ = 0;      // the world's structure stamp the found lists were made under
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    std::vector<const Item*> visible_;
    struct Run {
        size_t begin, end;
        float nearest;
    };
    std::vector<Run> runs_;
    // A merged mesh in view and where it comes in the drawing order.
    struct SeenBatch {
        float order;
        const StaticBatches::Batch* batch;
    };
    std::vector<SeenBatch> seenBatches_;
    std::vector<SeenBatch> seenGround_;
    // Where the ground lies, for the camera's passes over it; the base is the lowest broad ground in view.
    StaticBatches::Heights heights_{kGroundHeight, kBroadGround, -1e30f};
    bool baseFillsView_ = false;
    GLuint sampleQueries_[static_cast<int>(SamplePass::kCount)] = {};
    bool counted_[static_cast<int>(SamplePass::kCount)] = {};
    std::vector<GLsizei> facingCounts_;
    std::vector<const void*> facingOffsets_;
    LitProgram* current_ = nullptr;
    RenderStats stats_;
    uint64_t frames_ = 0;
};

} // namespace engine::render
