#include "engine/render/Renderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"
#include "engine/World.h"
#include "engine/render/Frustum.h"
#include "engine/render/Shaders.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

namespace {

constexpr int kShadowUnit = 1;
// What lies wholly below this height (floors, the ground) has nothing under it to shadow that the
// camera could see: the batched path leaves it out of the shadow map, where it would fill every texel.
constexpr float kGround = Renderer::kGroundHeight;
// Ground this little above the lowest is still the lowest.
constexpr float kBaseSlack = 0.002f;
constexpr float kNoRange = 0.01f;
// The height of the floors' tops (0) and a little: what moves throws its shadow onto this plane.
constexpr float kFlatShadowPlane = 0.01f;
constexpr float kRoomSize = 40;
constexpr float kFigureSize = 2;
constexpr GLsizei kBoxIndices = 36;

// The shader's gamma of 2.
Vec3 ToLinear(Vec3 c) {
    c = glm::max(c, Vec3(0));
    return c * c;
}

// A sphere's outline (both ends at the middle) or a capsule's (a half circle at each end) for the
// outline program: points of the unit circle, the end in z, as a fan of triangles round the first.
std::shared_ptr<Mesh> OutlineMesh(bool capsule) {
    constexpr int kSteps = 6; // per half circle: a shadow a few dozen pixels long shows no corners
    auto m = std::make_shared<Mesh>();
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i <= kSteps; ++i) {
            // The top end's half first, then the bottom's; a sphere's two halves close the circle
            // without the repeated point at each join.
            if (!capsule && i == kSteps) continue;
            const float a = math::kPi * static_cast<float>(end * kSteps + i) / kSteps;
            const float side = capsule ? (end == 0 ? 1.0f : -1.0f) : 0.0f;
            m->vertices.push_back({std::cos(a), std::sin(a), side});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({0, 0});
        }
    const auto count = static_cast<uint32_t>(m->vertices.size());
    for (uint32_t i = 1; i + 1 < count; ++i)
        m->indices.insert(m->indices.end(), {0, i, i + 1});
    return m;
}

float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

} // namespace

bool Renderer::LitProgram::Build(const std::string& vertex, const std::string& fragment, std::string& error) {
    if (!program.Build(vertex.c_str(), fragment.c_str(), error)) return false;
    model = program.Location("uModel");
    normal = program.Location("uNormalMatrix");
    color = program.Location("uColor");
    emissive = program.Location("uEmissive");
    worldUv = program.Location("uWorldUv");
    lightCount = program.Location("uLightCount");
    lightIndex = program.Location("uLightIndex[0]");
    viewProjection = program.Location("uViewProjection");
    ambient = program.Location("uAmbient");
    texture = program.Location("uTexture");
    shadowMap = program.Location("uShadowMap");
    keyLight = program.Location("uKeyLight");
    shadowOn = program.Location("uShadowOn");
    keyShare = program.Location("uKeyShare");
    keyTint = program.Location("uKeyTint");
    shadowMatrix = program.Location("uShadowMatrix");
    shadowTexel = program.Location("uShadowTexel");
    lightPosition = program.Location("uLightPosition");
    lightColor = program.Location("uLightColor");
    lightDirection = program.Location("uLightDirection");
    return true;
}

bool Renderer::Init(std::string& error) {
    const std::string pixelVertex = std::string(shaders::kUniformPrefix) + shaders::kLights +
                                    shaders::kNormalMatrix + shaders::kLitVertex;
    for (int cut = 0; cut < 2; ++cut)
        if (!lit_[cut].Build(pixelVertex,
                             std::string(cut ? shaders::kCutPrefix : shaders::kSolidPrefix) +
                                 shaders::kLights + shaders::kLitFragment,
                             error) ||
            !litInstanced_[cut].Build(std::string(shaders::kInstancedPrefix) + shaders::kLights +
                                          shaders::kNormalMatrix + shaders::kLitVertex,
                                      std::string(cut ? shaders::kCutPrefix : shaders::kSolidPrefix) +
                                          shaders::kLights + shaders::kLitFragment,
                                      error))
            return false;
    const std::string cornerVertex = std::string("#version 330 core\n") + shaders::kLights +
                                     shaders::kNormalMatrix + shaders::kCornerVertex;
    for (int s = 0; s < kSurfaces; ++s) {
        const std::string prefix = std::string("#version 330 core\n#define TEXTURED ") +
                                   (s == kPlain ? "0" : "1") + "\n#define ALPHA_CUT " +
                                   (s == kCutOut ? "1" : "0") + "\n";
        if (!corner_[s].Build(cornerVertex, prefix + shaders::kCornerFragment, error)) return false;
    }
    const std::string depth = std::string(shaders::kUniformPrefix) + shaders::kDepthVertex;
    const std::string depthInstanced = std::string(shaders::kInstancedPrefix) + shaders::kDepthVertex;
    if (!depth_.Build(depth.c_str(), shaders::kDepthFragment, error) ||
        !depthInstanced_.Build(depthInstanced.c_str(), shaders::kDepthFragment, error))
        return false;
    depthModel_ = depth_.Location("uModel");
    if (!flatShadow_.Build(shaders::kFlatShadowVertex, shaders::kFlatShadowFragment, error) ||
        !flatOutline_.Build(shaders::kFlatOutlineVertex, shaders::kFlatShadowFragment, error))
        return false;
    sphereOutline_ = OutlineMesh(false);
    capsuleOutline_ = OutlineMesh(true);
    sphereOutlineGpu_ = meshes_.Get(sphereOutline_);
    capsuleOutlineGpu_ = meshes_.Get(capsuleOutline_);
    textures_.Init();
    glGenBuffers(1, &instanceBuffer_);
    // Textures laid in world space repeat and are seen from far off: they tile and use their mipmaps.
    glGenSamplers(1, &repeatSampler_);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    shadowReady_ = shadow_.Init(options_.shadowMapSize);
    return particles_.Init(error);
}

void Renderer::SetOptions(const RendererOptions& options) {
    if (options.shadowMapSize != options_.shadowMapSize) {
        shadowReady_ = shadow_.Init(options.shadowMapSize);
        stillShadows_ = false;
    }
    // Merged meshes hold the old round primitives' vertices: start them again.
    if (!options.batching || options.roundSegments != options_.roundSegments) batches_.Clear();
    // Resolved meshes depend on the segments and, for the shadow's coarser one, on both switches.
    if (options.batching != options_.batching || options.shadows != options_.shadows ||
        options.roundSegments != options_.roundSegments ||
        options.shadowRoundSegments != options_.shadowRoundSegments ||
        options.smallRoundSegments != options_.smallRoundSegments)
        resolved_.clear();
    options_ = options;
}

void Renderer::Render(World& world, int width, int height) {
    stats_ = RenderStats{};
    ++frames_;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    Scan(world);
    std::vector<Camera*> cameras;
    for (Camera* c : foundCameras_)
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Black where no camera draws; a first camera over the whole screen paints it all anyway.
    if (cameras.empty() || cameras.front()->viewportRect != Vec4(0, 0, 1, 1)) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    GatherLights();
    Gather();
    shadow_.NextFrame();
    for (size_t i = 0; i < cameras.size(); ++i) {
        ShadowPass(*cameras[i], static_cast<GLuint>(target));
        DrawCamera(*cameras[i], i == 0, width, height);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Freed meshes and textures leave the GPU every few seconds rather than every frame.
    if (frames_ % 300 == 0) {
        resolved_.clear(); // holds the meshes of renderers that may be gone
        meshes_.Sweep();
        textures_.Sweep();
    }
}

void Renderer::Scan(World& world) {
    // The walk's findings hold while nothing was made, destroyed, switched or moved in the hierarchy:
    // in a settled museum most frames, and the walk over thousands of objects costs most of half a
    // millisecond.
    if (world.structureStamp() == scannedStamp_) return;
    scannedStamp_ = world.structureStamp();
    stats_.scanned = true;
    foundCameras_.clear();
    foundLights_.clear();
    foundRenderers_.clear();
    foundParticles_.clear();
    for (const GameObject* root : world.roots())
        ScanObject(*root);
}

void Renderer::ScanObject(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (c->destroyed()) continue;
        Component* p = c.get();
        // What kind a component is, once per type: four casts of each of thousands of components a
        // frame cost more than the rest of the walk.
        // By the address of the type's description: a type that had two would only be asked twice.
        auto [at, fresh] = kinds_.try_emplace(&typeid(*p), Found::kNone);
        if (fresh)
            at->second = dynamic_cast<MeshRenderer*>(p)     ? Found::kRenderer
                         : dynamic_cast<Light*>(p)          ? Found::kLight
                         : dynamic_cast<ParticleSystem*>(p) ? Found::kParticles
                         : dynamic_cast<Camera*>(p)         ? Found::kCamera
                                                            : Found::kNone;
        switch (at->second) {
        case Found::kRenderer:
            foundRenderers_.push_back(static_cast<MeshRenderer*>(p));
            break;
        case Found::kLight:
            foundLights_.push_back(static_cast<Light*>(p));
            break;
        case Found::kParticles:
            foundParticles_.push_back(static_cast<ParticleSystem*>(p));
            break;
        case Found::kCamera:
            foundCameras_.push_back(static_cast<Camera*>(p));
            break;
        case Found::kNone:
            break;
        }
    }
    for (const GameObject* child : o.children())
        ScanObject(*child);
}

void Renderer::GatherLights() {
    lights_.count = 0;
    shadowLight_ = -1;
    for (Light* l : foundLights_) {
        if (!l->isActiveAndEnabled() || lights_.count >= kMaxLights) continue;
        // A lamp of no range (a camera's flash between flashes) lights nothing.
        if (l->type != Light::Type::Directional && l->range < kNoRange) continue;
        const int i = lights_.count++;
        const Transform& t = l->transform();
        const float kind = l->type == Light::Type::Point ? 0.0f : l->type == Light::Type::Spot ? 1.0f : 2.0f;
        lights_.position[i] = Vec4(t.position(), kind);
        lights_.color[i] = Vec4(ToLinear(Vec3(l->color)) * l->intensity, std::max(l->range, 1e-3f));
        const float halfCone = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad;
        lights_.direction[i] = Vec4(t.forward(), std::cos(halfCone));
        if (shadowLight_ < 0 && l->shadows && l->type == Light::Type::Directional) {
            shadowLight_ = i;
            keyShare_ = std::clamp(l->intensity, 0.0f, 1.0f);
            // The tint keeps the brightness and carries only the colour.
            const Vec3 c = ToLinear(Vec3(l->color));
            keyTint_ = c / std::max(glm::dot(c, Vec3(0.2126f, 0.7152f, 0.0722f)), 1e-3f);
        }
    }
    stats_.lights = lights_.count;
}

Look Renderer::LookOf(MeshRenderer& mr) {
    const Material& m = mr.material;
    Look look;
    look.texture = m.mainTexture       ? textures_.Get(m.mainTexture)
                   : m.texture.empty() ? textures_.white()
                                       : textures_.Get(m.texture);
    look.worldUv = std::max(m.worldUv, 0.0f);
    look.castShadows = mr.castShadows;
    if (look.texture == textures_.missing()) {
        // Flat, unlit magenta: impossible to mistake for a lit surface.
        look.color = {0, 0, 0, m.color.a * m.alpha};
        look.emissive = {1, 0, 1};
    } else {
        look.color = {m.color.r, m.color.g, m.color.b, m.color.a * m.alpha};
        look.emissive = Vec3(m.emissive);
    }
    return look;
}

bool Renderer::Resolved::Matches(const MeshRenderer& mr, uint64_t handle) const {
    const Material& m = mr.material;
    return id == handle && !m.mainTexture && m.color == material.color && m.emissive == material.emissive &&
           m.alpha == material.alpha && m.worldUv == material.worldUv && mr.castShadows == castShadows &&
           mr.sharedMesh.get() == sharedMesh && (!sharedMesh || sharedMesh->version == meshVersion) &&
           m.texture == material.texture && mr.mesh == meshName;
}

const Renderer::Resolved& Renderer::Resolve(MeshRenderer& mr) {
    const uint32_t index = mr.handleIndex();
    const uint64_t handle = static_cast<uint64_t>(index) << 32 | mr.handleGeneration();
    if (resolved_.size() <= index) resolved_.resize(index + 1);
    Resolved& r = resolved_[index];
    if (r.Matches(mr, handle)) return r;
    r.look = LookOf(mr);
    r.mesh = DrawnMesh(mr, round_, options_.roundSegments);
    // The plane primitive's grid of cells carries a lamp's light on the paths that light the corners;
    // what is see-through is lit at every pixel, where the cells only add triangles (the markers on the
    // floor are 200 each).
    if (options_.batching && r.look.transparent() && !mr.sharedMesh && mr.mesh == "plane")
        r.mesh = wholePlane_;
    r.gpu = meshes_.Get(r.mesh);
    r.shadowGpu = r.smallGpu = r.gpu;
    if (r.gpu && options_.batching) {
        const std::shared_ptr<Mesh> small = DrawnMesh(mr, smallRound_, options_.smallRoundSegments);
        if (small != r.mesh) r.smallGpu = meshes_.Get(small);
    }
    if (r.gpu && options_.batching && options_.shadows && mr.castShadows) {
        // A round primitive's flat shadow comes from its outline; the others' from a coarser shape.
        if (!mr.sharedMesh && (mr.mesh == "sphere" || mr.mesh == "capsule")) {
            r.shadowGpu = mr.mesh == "sphere" ? sphereOutlineGpu_ : capsuleOutlineGpu_;
        } else {
            const std::shared_ptr<Mesh> coarse = DrawnMesh(mr, shadowRound_, options_.shadowRoundSegments);
            if (coarse != r.mesh) r.shadowGpu = meshes_.Get(coarse);
        }
    }
    // A run-time texture is never taken as unchanged (Matches), so it need not be held.
    r.id = mr.material.mainTexture ? 0 : handle;
    r.material = mr.material;
    r.material.mainTexture = nullptr;
    r.meshName = mr.mesh;
    r.sharedMesh = mr.sharedMesh.get();
    r.meshVersion = r.sharedMesh ? r.sharedMesh->version : 0;
    r.castShadows = mr.castShadows;
    return r;
}

void Renderer::Gather() {
    opaque_.clear();
    blended_.clear();
    const size_t count = foundRenderers_.size();
    for (size_t i = 0; i < count; ++i) {
        // Thousands of renderers, their objects and their batch records lie all over the heap, and a
        // settled museum reads each of them every frame only to find it unchanged: asked for a few
        // steps ahead, the reads no longer wait for memory one after the other (the renderer first,
        // then what it points to once it came).
        // Three steps, each a few renderers behind the last, as each read needs the one before: the
        // renderer, then what it points to and its batch record's slot, then the record itself.
        if (i + 24 < count) {
            const char* ahead = reinterpret_cast<const char*>(foundRenderers_[i + 24]);
            for (int line = 0; line < 4; ++line)
                __builtin_prefetch(ahead + line * 64);
        }
        if (i + 12 < count) {
            const MeshRenderer& ahead = *foundRenderers_[i + 12];
            ahead.gameObject().PrefetchActive();
            __builtin_prefetch(&ahead.gameObject().transform());
            if (options_.batching) batches_.PrefetchSlot(ahead);
        }
        if (i + 6 < count) {
            const MeshRenderer& ahead = *foundRenderers_[i + 6];
            if (options_.batching) batches_.Prefetch(ahead);
            // And what it was resolved to, read when it is not kept in a batch.
            if (ahead.handleIndex() < resolved_.size()) {
                const char* r = reinterpret_cast<const char*>(&resolved_[ahead.handleIndex()]);
                __builtin_prefetch(r);
                __builtin_prefetch(r + 64);
            }
        }
        MeshRenderer* mr = foundRenderers_[i];
        if (!mr->isActiveAndEnabled()) continue;
        if (mr->material.alpha * mr->material.color.a <= 0.001f) continue;
        if (options_.batching && batches_.Keep(*mr, frames_)) {
            ++stats_.visibleRenderers;
            ++stats_.mergedRenderers;
            continue;
        }
        const Resolved& r = Resolve(*mr);
        if (!r.gpu) continue;
        ++stats_.visibleRenderers;
        if (options_.batching && batches_.Offer(*mr, *r.mesh, r.look, frames_)) {
            ++stats_.mergedRenderers;
            continue;
        }
        const Mat4 model = mr->transform().localToWorld();
        Item item{mr,
                  r.gpu,
                  r.gpu,
                  r.shadowGpu,
                  r.smallGpu,
                  model,
                  r.look,
                  Vec3(model * Vec4(r.gpu->center, 1)),
                  r.gpu->radius * MaxScale(model),
                  0};
        (r.look.transparent() ? blended_ : opaque_).push_back(item);
    }
    const int builds = batches_.rebuilds();
    if (options_.batching) batches_.EndFrame(frames_);
    stats_.batchBuilds = batches_.rebuilds() - builds;
    stats_.staticBatches = static_cast<int>(batches_.size());
}

const std::shared_ptr<Mesh>* Renderer::RoundMeshes::Find(const std::string& name, int wanted) {
    std::shared_ptr<Mesh>* slot = name == "sphere"     ? &sphere
                                  : name == "capsule"  ? &capsule
                                  : name == "cylinder" ? &cylinder
                                                       : nullptr;
    if (!slot) return nullptr;
    if (segments != wanted) {
        segments = wanted;
        sphere = capsule = cylinder = nullptr;
    }
    if (!*slot)
        *slot = slot == &sphere    ? Mesh::Sphere(segments)
                : slot == &capsule ? Mesh::Capsule(segments)
                                   : Mesh::Cylinder(segments);
    return slot;
}

std::shared_ptr<Mesh> Renderer::DrawnMesh(MeshRenderer& mr, RoundMeshes& round, int segments) {
    if (mr.sharedMesh || segments <= 0) return mr.ResolvedMesh();
    if (const std::shared_ptr<Mesh>* m = round.Find(mr.mesh, segments)) return *m;
    return mr.ResolvedMesh();
}

void Renderer::SelectLights(LitProgram& p, Vec3 center, float radius) {
    int n = 0;
    for (int i = 0; i < lights_.count; ++i) {
        const bool directional = lights_.position[i].w > 1.5f;
        const Vec3 d = Vec3(lights_.position[i]) - center;
        const float reach = lights_.color[i].w + radius;
        if (directional || glm::dot(d, d) < reach * reach) lightIndex_[n++] = i;
    }
    glUniform1i(p.lightCount, n);
    if (n > 0) glUniform1iv(p.lightIndex, n, lightIndex_);
}

int64_t Renderer::DrawFacing(const StaticBatches::Batch& b, const Vec3* eye, Vec3 direction,
                             const Frustum& seen, StaticBatches::Level level) {
    b.Facing(eye, direction, seen, facingCounts_, facingOffsets_, level, heights_);
    return DrawRanges(b);
}

int64_t Renderer::DrawRanges(const StaticBatches::Batch& b) {
    if (facingCounts_.empty()) return 0;
    glBindVertexArray(b.vao);
    // One call for the ranges, as for one draw.
    glMultiDrawElements(GL_TRIANGLES, facingCounts_.data(), GL_UNSIGNED_INT, facingOffsets_.data(),
                        static_cast<GLsizei>(facingCounts_.size()));
    int64_t triangles = 0;
    for (GLsizei c : facingCounts_)
        triangles += c / 3;
    return triangles;
}

Renderer::LitProgram& Renderer::UseInstanced(const Look& look, Vec3 lo, Vec3 hi, bool large) {
    // By the box rather than the sphere round it: a long wall's sphere reaches the lamps of the rooms
    // beside it.
    bool lamp = false;
    for (int i = 0; i < lights_.count && !lamp; ++i) {
        if (i == shadowLight_) continue;
        const Vec3 p(lights_.position[i]);
        const Vec3 d = p - glm::clamp(p, lo, hi);
        lamp = lights_.position[i].w > 1.5f || glm::dot(d, d) < lights_.color[i].w * lights_.color[i].w;
    }
    // Per pixel only where faces are large, and at most as large as a room: a larger mesh (the ground)
    // would put a lamp's cost on every pixel of it for a pool of light that a room's own floor covers.
    const Vec3 size = hi - lo;
    const bool perPixel = lamp && large && std::max(size.x, size.z) <= kRoomSize;
    LitProgram& p = Use(perPixel ? litInstanced_[Cut(look) ? 1 : 0] : corner_[SurfaceOf(look)]);
    BindLook(p, look);
    if (lamp)
        SelectLights(p, (lo + hi) * 0.5f, glm::length(size) * 0.5f);
    else
        glUniform1i(p.lightCount, 0);
    return p;
}

void Renderer::ShadowPass(const Camera& camera, GLuint target) {
    shadowDrawn_ = false;
    if (!options_.shadows || !shadowReady_ || shadowLight_ < 0) return;
    const bool moved = shadow_.Fit(camera, Vec3(lights_.direction[shadowLight_]));
    // A map still bound for sampling while it is drawn into makes the driver finish every draw.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    const Mat4& lightMatrix = shadow_.matrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces turned to the light: the others are behind them (closed meshes) or, for open ones
    // (quads, planes), face away from it, and halve the triangles a software renderer sets up.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    if (options_.batching) {
        // Only what never moved goes into the map, drawn again only when the box moved or a patch of
        // it in the box changed; what moves throws its shadow onto the floor in the camera's picture.
        const Frustum seen(lightMatrix);
        uint64_t still = 0;
        batches_.ForEach([&](const StaticBatches::Batch& b) {
            if (!b.moves && b.look.castShadows && b.top > kGround && seen.SeesBox(b.lo, b.hi))
                still = still * 1000003u ^ b.build;
        });
        if (moved || !stillShadows_ || still != stillShadowKey_) {
            // A map from before the simple path ran, or from another size, is no stand-in for a frame.
            if (!stillShadows_) shadow_.ForgetRead();
            shadow_.BeginStill();
            depthInstanced_.Use();
            depthInstanced_.Set("uViewProjection", lightMatrix);
            SetIdentityInstance();
            batches_.ForEach([&](const StaticBatches::Batch& b) {
                if (b.moves || !b.look.castShadows || b.top <= kGround || !seen.SeesBox(b.lo, b.hi)) return;
                stats_.triangles += DrawFacing(b, nullptr, Vec3(lights_.direction[shadowLight_]), seen,
                                               StaticBatches::Level::kRaised);
                ++stats_.shadowDrawCalls;
            });
            stillShadowKey_ = still;
            stillShadows_ = true;
            ++stats_.stillShadowDraws;
        }
        shadowTexture_ = shadow_.stillTexture();
        shadowMatrix_ = shadow_.stillMatrix();
        shadowTexel_ = shadow_.stillTexel();
    } else {
        // The simple path draws everything every frame and leaves the still casters' map alone.
        stillShadows_ = false;
        shadow_.BeginAll();
        shadowTexture_ = shadow_.texture();
        shadowMatrix_ = shadow_.matrix();
        shadowTexel_ = shadow_.texel();
        depth_.Use();
        depth_.Set("uViewProjection", lightMatrix);
        for (const Item& item : opaque_) {
            if (!item.look.castShadows) continue;
            glUniformMatrix4fv(depthModel_, 1, GL_FALSE, glm::value_ptr(item.model));
            glBindVertexArray(item.mesh->vao);
            glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            stats_.triangles += item.mesh->indexCount / 3;
            ++stats_.shadowDrawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    shadowDrawn_ = true;
}

void Renderer::DrawFlatShadows(const Camera& camera) {
    const Vec3 toLight = -Vec3(lights_.direction[shadowLight_]);
    // Light that grazes the floor would stretch the shadows without end; the floor's own lighting
    // takes the same floor of a fifth for its height.
    const Vec3 along = glm::normalize(Vec3(toLight.x, std::max(toLight.y, 0.2f), toLight.z));
    const float run = 1.0f / along.y;
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Frustum viewed(viewProjection);
    // What can throw a shadow into the view: the box or sphere round the thing and its shadow.
    visible_.clear();
    outlined_.clear();
    for (const Item& item : opaque_) {
        if (!item.look.castShadows) continue;
        // By the top of its box, not of the sphere round it: a floor not yet merged, pressed onto
        // itself, would darken all of itself.
        const Vec3 mid(item.model * Vec4(item.fullMesh->center, 1));
        const Vec3 half = item.fullMesh->halfSize;
        const float top = mid.y + std::abs(item.model[0][1]) * half.x + std::abs(item.model[1][1]) * half.y +
                          std::abs(item.model[2][1]) * half.z;
        if (top <= kGround) continue;
        const Vec3 floor = item.center - along * (std::max(item.center.y, 0.0f) * run);
        if (!viewed.Sees((item.center + floor) * 0.5f, glm::length(item.center - floor) * 0.5f + item.radius))
            continue;
        const bool outline = item.shadowMesh == sphereOutlineGpu_ || item.shadowMesh == capsuleOutlineGpu_;
        (outline ? outlined_ : visible_).push_back(&item);
    }
    current_ = nullptr;
    SetFlatShadow(flatShadow_, viewProjection, along, toLight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    // A floor drawn a sample a pixel holds the depth of the pixel's centre in every sample, off from
    // the sample's own by up to half a pixel's slope: more than the plane's height over the floor
    // where the view is low. Drawn towards the eye by a pixel's slope, the shadow passes it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    // Faces turned to the light keep their winding when pressed flat, seen from above; the others
    // turn over and are culled. The pieces of a merged mesh that matter are those the light's box
    // holds: it reaches from the view's stretch of floor towards the light.
    const Frustum reaching(shadow_.matrix());
    SetIdentityInstance();
    batches_.ForEach([&](const StaticBatches::Batch& b) {
        if (!b.moves || !b.look.castShadows || b.top <= kGround) return;
        const Vec3 reach = along * (std::max(b.top, 0.0f) * run);
        if (!viewed.SeesBox(glm::min(b.lo, b.lo - reach), glm::max(b.hi, b.hi - reach))) return;
        stats_.triangles += DrawFacing(b, nullptr, -toLight, reaching);
        ++stats_.shadowDrawCalls;
    });
    stats_.shadowDrawCalls += DrawInstanced(visible_, false);
    if (!outlined_.empty()) {
        // An outline has no back to cull: it lies in a plane and faces the light from either side.
        SetFlatShadow(flatOutline_, viewProjection, along, toLight);
        glDisable(GL_CULL_FACE);
        stats_.shadowDrawCalls += DrawInstanced(outlined_, false);
        glEnable(GL_CULL_FACE);
    }
    SetIdentityInstance();
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::SetFlatShadow(ShaderProgram& program, const Mat4& viewProjection, Vec3 along, Vec3 toLight) {
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uToLight", along);
    program.Set("uPlane", kFlatShadowPlane);
    program.Set("uShadowMatrix", shadowMatrix_);
    // As the floor's own lookup: pushed up by a texel, more where the light grazes it.
    const float grazing = 1.0f - std::max(toLight.y, 0.0f);
    program.Set("uShadowBias", shadowTexel_ * (1.0f + 2.0f * grazing));
    program.Set("uShadowMap", kShadowUnit);
    const float onFloor = std::min(std::max(toLight.y, 0.0f) / std::max(toLight.y, 0.2f), 1.5f);
    program.Set("uShade", Vec3(1.0f - keyShare_));
    program.Set("uKeyLit", keyTint_ * (keyShare_ * onFloor));
}

void Renderer::BeginLit(LitProgram& p, const Mat4& viewProjection) {
    p.program.Use();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p.ambient, 1, glm::value_ptr(ToLinear(Vec3(RenderSettings::ambientLight()))));
    glUniform1i(p.texture, 0);
    glUniform1i(p.shadowMap, kShadowUnit);
    glUniform1i(p.keyLight, shadowLight_);
    glUniform1i(p.shadowOn, shadowDrawn_ ? 1 : 0);
    if (shadowLight_ >= 0) {
        glUniform1f(p.keyShare, keyShare_);
        glUniform3fv(p.keyTint, 1, glm::value_ptr(keyTint_));
    }
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform1f(p.shadowTexel, shadowTexel_);
    if (lights_.count > 0) {
        glUniform4fv(p.lightPosition, lights_.count, glm::value_ptr(lights_.position[0]));
        glUniform4fv(p.lightColor, lights_.count, glm::value_ptr(lights_.color[0]));
        glUniform4fv(p.lightDirection, lights_.count, glm::value_ptr(lights_.direction[0]));
    }
}

void Renderer::BindLook(LitProgram& p, const Look& look) {
    glBindTexture(GL_TEXTURE_2D, look.texture);
    glUniform1f(p.worldUv, look.worldUv);
    if (look.worldUv > 0) {
        if (mipmapped_.insert(look.texture).second) glGenerateMipmap(GL_TEXTURE_2D);
        glBindSampler(0, repeatSampler_);
    } else {
        glBindSampler(0, 0);
    }
}

void Renderer::DrawSingle(LitProgram& p, const Item& item) {
    BindLook(p, item.look);
    SelectLights(p, item.center, item.radius);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.normal, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(p.color, 1, glm::value_ptr(item.look.color));
    glUniform3fv(p.emissive, 1, glm::value_ptr(item.look.emissive));
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    stats_.triangles += item.mesh->indexCount / 3;
    ++stats_.meshDrawCalls;
}

void Renderer::BeginCount(SamplePass pass) {
    if (!options_.countSamples) return;
    const int i = static_cast<int>(pass);
    if (!sampleQueries_[0]) glGenQueries(static_cast<GLsizei>(std::size(sampleQueries_)), sampleQueries_);
    glBeginQuery(GL_SAMPLES_PASSED, sampleQueries_[i]);
    counted_[i] = true;
}

void Renderer::EndCount() {
    if (options_.countSamples) glEndQuery(GL_SAMPLES_PASSED);
}

void Renderer::CollectCounts() {
    for (size_t i = 0; i < std::size(sampleQueries_); ++i) {
        if (!counted_[i]) continue;
        counted_[i] = false;
        GLuint64 n = 0;
        glGetQueryObjectui64v(sampleQueries_[i], GL_QUERY_RESULT, &n);
        stats_.samples[i] += static_cast<int64_t>(n);
    }
}

void Renderer::SetIdentityInstance() {
    // Attributes without an array read these values: the merged meshes' one instance.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(shaders::kInstanceModel + c, c == 0, c == 1, c == 2, c == 3);
}

GLuint Renderer::InstancedVao(const GpuMesh& mesh) {
    if (mesh.instancedVao) return mesh.instancedVao;
    glGenVertexArrays(1, &mesh.instancedVao);
    glBindVertexArray(mesh.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    EnableMeshVertexAttributes();
    for (GLuint a = shaders::kInstanceModel; a <= shaders::kInstanceEmissive; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    return mesh.instancedVao;
}

int Renderer::DrawInstanced(std::vector<const Item*>& items, bool lit) {
    PrepareInstanced(items, lit);
    return DrawPrepared(items, lit);
}

void Renderer::PrepareInstanced(std::vector<const Item*>& items, bool lit) {
    runs_.clear();
    if (items.empty()) return;
    auto meshOf = [lit](const Item* i) { return lit ? i->mesh : i->shadowMesh; };
    auto sameRun = [&](const Item* a, const Item* b) {
        return meshOf(a) == meshOf(b) &&
               (!lit || (a->look.texture == b->look.texture && a->look.worldUv == b->look.worldUv));
    };
    // Alike items together, and among them the nearest first.
    std::sort(items.begin(), items.end(), [&](const Item* a, const Item* b) {
        if (meshOf(a) != meshOf(b)) return meshOf(a) < meshOf(b);
        if (lit && a->look.texture != b->look.texture) return a->look.texture < b->look.texture;
        if (lit && a->look.worldUv != b->look.worldUv) return a->look.worldUv < b->look.worldUv;
        return a->depth < b->depth;
    });
    instanceData_.resize(items.size() * shaders::kInstanceFloats);
    float* out = instanceData_.data();
    for (const Item* item : items) {
        // The depth and flat shadow programs read only the matrix; the rest stays for the layout's sake.
        out = std::copy_n(glm::value_ptr(item->model), 16, out);
        out = std::copy_n(glm::value_ptr(item->look.color), 4, out);
        out = std::copy_n(glm::value_ptr(item->look.emissive), 3, out);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW); // a fresh store: no wait on the last
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData_.data());
    // The runs, the one with the nearest item first: what they hide is then rejected by depth.
    runs_.clear();
    for (size_t begin = 0; begin < items.size();) {
        size_t end = begin + 1;
        float nearest = items[begin]->depth;
        while (end < items.size() && sameRun(items[begin], items[end]))
            nearest = std::min(nearest, items[end++]->depth);
        runs_.push_back({begin, end, nearest});
        begin = end;
    }
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
}

int Renderer::DrawPrepared(const std::vector<const Item*>& items, bool lit) {
    auto meshOf = [lit](const Item* i) { return lit ? i->mesh : i->shadowMesh; };
    constexpr GLsizei stride = shaders::kInstanceFloats * sizeof(float);
    for (const Run& run : runs_) {
        const Item& first = *items[run.begin];
        const GpuMesh& mesh = *meshOf(&first);
        glBindVertexArray(InstancedVao(mesh));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const size_t base = run.begin * stride;
        auto at = [base](size_t floats) { return reinterpret_cast<void*>(base + floats * sizeof(float)); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(shaders::kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
        if (lit) {
            glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(16));
            glVertexAttribPointer(shaders::kInstanceEmissive, 3, GL_FLOAT, GL_FALSE, stride, at(20));
            // One sphere round the run's spheres, for the lights that reach any of them.
            Vec3 lo(1e30f), hi(-1e30f);
            float largest = 0;
            for (size_t i = run.begin; i < run.end; ++i) {
                lo = glm::min(lo, items[i]->center - items[i]->radius);
                hi = glm::max(hi, items[i]->center + items[i]->radius);
                largest = std::max(largest, items[i]->radius);
            }
            // A floor not yet merged, or a flat thing (a picture held up to a spot) that has only its
            // corners to carry the light: not a round figure.
            UseInstanced(first.look, lo, hi, largest > kFigureSize || first.mesh->indexCount <= kBoxIndices);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.end - run.begin));
        stats_.triangles +=
            static_cast<int64_t>(mesh.indexCount / 3) * static_cast<int64_t>(run.end - run.begin);
    }
    return static_cast<int>(runs_.size());
}

Renderer::LitProgram& Renderer::Use(LitProgram& p) {
    if (current_ != &p) {
        p.program.Use();
        current_ = &p;
    }
    return p;
}

bool Renderer::Cut(const Look& look) const {
    // Surface textures laid in world space (floors, walls) are opaque by rule.
    return look.texture != textures_.white() && look.worldUv <= 0;
}

Renderer::Surface Renderer::SurfaceOf(const Look& look) const {
    if (look.texture == textures_.white()) return kPlain;
    return Cut(look) && !textures_.Opaque(look.texture) ? kCutOut : kTextured;
}

Renderer::LitProgram& Renderer::ProgramFor(const Look& look) {
    return Use(lit_[Cut(look) ? 1 : 0]);
}

void Renderer::DrawBatch(const StaticBatches::Batch& b, StaticBatches::Level level, Vec3 eye, Vec3 forward,
                         const Frustum& seen) {
    // Most batches have nothing at one level or another: no program or lights are set up for those.
    b.Facing(&eye, forward, seen, facingCounts_, facingOffsets_, level, heights_);
    if (facingCounts_.empty()) return;
    UseInstanced(b.look, b.lo, b.hi, true);
    stats_.triangles += DrawRanges(b);
    ++stats_.meshDrawCalls;
}

void Renderer::DrawGround(Vec3 eye, Vec3 forward, const Frustum& seen) {
    using Level = StaticBatches::Level;
    // What lies on the floor first, smoothed: it hides its part of the floor.
    for (const SeenBatch& s : seenGround_)
        DrawBatch(*s.batch, Level::kGroundNarrow, eye, forward, seen);
    // Floors fill most of the picture, and llvmpipe works out coverage and depth for every sample of a
    // multisampled pixel: about a quarter of the frame's raster time. Their own edges need no smoothing
    // where they lie under what was drawn before (walls, skirtings, the sides of the floors' slabs:
    // each sample keeps its own depth test) or on lower ground, so ground that lies on lower ground is
    // drawn a sample a pixel, taking what shows at the pixel's centre; the lowest ground last, smoothed
    // unless it reaches past the view. Limits: a floor's edge against the lawn or a square's is not
    // smoothed, and where something meets the floor at a slant a sample of its lowest sliver can go to
    // the floor; a mark that lies exactly in the floor's plane loses to it everywhere (it had
    // flickered in stripes).
    glDisable(GL_MULTISAMPLE);
    for (const SeenBatch& s : seenGround_)
        DrawBatch(*s.batch, Level::kGroundBroad, eye, forward, seen);
    // Under the floors the lowest ground is rejected by depth, but a multisampled pixel is tested
    // sample by sample: as dear as shading it. Where it reaches past every edge of the view (a lawn
    // as wide as the grounds), it goes a sample a pixel too.
    if (!baseFillsView_) glEnable(GL_MULTISAMPLE);
    for (const SeenBatch& s : seenGround_)
        DrawBatch(*s.batch, Level::kGroundBase, eye, forward, seen);
    glEnable(GL_MULTISAMPLE);
}

bool Renderer::BaseFillsView(const Camera& camera) const {
    Vec3 lo(1e30f), hi(-1e30f);
    for (const SeenBatch& s : seenGround_)
        s.batch->AddBase(heights_, lo, hi);
    if (lo.x > hi.x) return false;
    // Where the view's corners meet the ground: each must hit it, inside the lowest ground's box (a
    // ground with a hole in it would show the hole's edges unsmoothed).
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 c : corners) {
        const Ray ray = camera.ViewportPointToRay(c);
        if (ray.direction.y > -1e-4f) return false;
        const Vec3 p = ray.GetPoint((hi.y - ray.origin.y) / ray.direction.y);
        if (p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z) return false;
    }
    return true;
}

void Renderer::DrawCamera(Camera& camera, bool clearColor, int width, int height) {
    const Vec4 r = camera.viewportRect;
    const int x = static_cast<int>(std::lround(r.x * width));
    const int y = static_cast<int>(std::lround(r.y * height));
    const int w = static_cast<int>(std::lround(r.z * width));
    const int h = static_cast<int>(std::lround(r.w * height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // The first camera paints the background; later ones draw over it and only reset depth.
    if (clearColor) {
        const Color bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
    }
    // The stencil marks the pixels a flat shadow has darkened.
    glClear((clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Frustum seen(viewProjection);
    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    for (Item& item : opaque_)
        item.depth = glm::dot(item.center - eye, forward);
    for (Item& item : blended_)
        item.depth = glm::dot(item.center - eye, forward);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowDrawn_ ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // meshes wind clockwise seen from the front (left-handed)
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    for (LitProgram& p : lit_)
        BeginLit(p, viewProjection);
    if (options_.batching) {
        for (LitProgram& p : litInstanced_)
            BeginLit(p, viewProjection);
        for (LitProgram& p : corner_)
            BeginLit(p, viewProjection);
    }
    current_ = nullptr;
    if (options_.batching) {
        // Merged meshes are in world space already, their colours in their vertices: the instanced
        // program with one fixed instance. The nearest first, as for the instanced runs.
        SetIdentityInstance();
        seenBatches_.clear();
        seenGround_.clear();
        // Floors and the ground last of all: whatever stands on them then hides its part of them before
        // it is shaded. Among those the smaller first: a room's floor hides the lawn under it.
        batches_.ForEach([&](const StaticBatches::Batch& b) {
            if (!seen.SeesBox(b.lo, b.hi)) return;
            if (b.top > kGround) seenBatches_.push_back({glm::dot(b.center - eye, forward) - b.radius, &b});
            if (b.lo.y <= kGround) seenGround_.push_back({b.radius, &b});
        });
        heights_.base = -1e30f;
        float lowest = 1e30f;
        for (const SeenBatch& s : seenGround_)
            lowest = std::min(lowest, s.batch->LowestGround(heights_));
        heights_.base = lowest + kBaseSlack;
        baseFillsView_ = BaseFillsView(camera);
        auto byOrder = [](const SeenBatch& a, const SeenBatch& b) { return a.order < b.order; };
        std::sort(seenBatches_.begin(), seenBatches_.end(), byOrder);
        std::sort(seenGround_.begin(), seenGround_.end(), byOrder);
        // What moves is sorted and its instances handed over before the first draw that reads the
        // shadow map: on a software renderer that draw waits for the map's raster threads when the map
        // was drawn in this frame (the first one), and this work fills some of the wait.
        visible_.clear();
        // How many pixels a metre covers at a clip-space w of 1; a sphere of radius r at w covers
        // about 2 r of them over w.
        const float pixels = camera.ProjectionMatrix()[1][1] * 0.5f * static_cast<float>(h);
        const Vec4 toW = glm::row(viewProjection, 3);
        for (Item& item : opaque_) {
            if (!seen.Sees(item.center, item.radius)) continue;
            const float w = glm::dot(Vec4(item.center, 1), toW);
            const bool small = w > 0 && 2 * item.radius * pixels < options_.smallRoundPixels * w;
            item.mesh = small ? item.smallMesh : item.fullMesh;
            visible_.push_back(&item);
        }
        PrepareInstanced(visible_, true);
        BeginCount(SamplePass::kRaised);
        for (const SeenBatch& s : seenBatches_)
            DrawBatch(*s.batch, StaticBatches::Level::kRaised, eye, forward, seen);
        EndCount();
        BeginCount(SamplePass::kMoving);
        stats_.meshDrawCalls += DrawPrepared(visible_, true);
        EndCount();
        SetIdentityInstance(); // the instanced runs left their own arrays bound, not these values
        BeginCount(SamplePass::kGround);
        DrawGround(eye, forward, seen);
        EndCount();
        BeginCount(SamplePass::kFlatShadows);
        if (shadowDrawn_) DrawFlatShadows(camera);
        EndCount();
    } else {
        // Fewer buffer switches when alike objects are drawn together, and among those the nearest
        // first: what they hide then fails the depth test before it is shaded, which on a software
        // renderer is most of the cost of a frame.
        std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth;
        });
        BeginCount(SamplePass::kRaised);
        for (const Item& item : opaque_)
            DrawSingle(ProgramFor(item.look), item);
        EndCount();
    }

    std::sort(blended_.begin(), blended_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    BeginCount(SamplePass::kBlended);
    for (const Item& item : blended_)
        if (!options_.batching || seen.Sees(item.center, item.radius))
            DrawSingle(ProgramFor(item.look), item);
    EndCount();
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    BeginCount(SamplePass::kParticles);
    stats_.particleDrawCalls +=
        particles_.Draw(foundParticles_, viewProjection, camera.transform().right(), camera.transform().up());
    EndCount();
    CollectCounts();
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace engine::render
