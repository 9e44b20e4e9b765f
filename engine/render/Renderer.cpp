/*
 * Draws a frame in a fixed sequence: clear the target, gather the lights once, then let the
 * enabled cameras draw in order of depth. For each camera with a non-empty rectangle, CollectItems
 * refills opaque_ and blended_, and DrawItem sends their entries to GL one by one. The cameras of
 * a frame share lights_, so GatherLights has to run before the first DrawCamera uploads it. Init
 * must succeed before Render is called.
 */
#include "engine/render/Renderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/World.h"
#include "engine/render/Shaders.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

bool Renderer::Init(std::string& error) {
    if (!lit_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return false;
    textures_.Init();
    uModel_ = lit_.Location("uModel");
    uNormal_ = lit_.Location("uNormalMatrix");
    uColor_ = lit_.Location("uColor");
    uEmissive_ = lit_.Location("uEmissive");
    uLightCount_ = lit_.Location("uLightCount");
    uLightIndex_ = lit_.Location("uLightIndex[0]");
    return particles_.Init(error);
}

void Renderer::Render(World& world, int width, int height) {
    // The counters cover one frame and add up over its cameras.
    stats_ = RenderStats{};
    std::vector<Camera*> cameras;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // A stable sort keeps cameras of equal depth in the order they were found, so overlapping ones
    // do not swap places because of the sort.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // The scissor box limits glClear as well, so it has to be off for the whole target to turn
    // black, including parts that no camera covers.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GatherLights(world);
    for (size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(world, *cameras[i], i == 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Freed meshes and textures leave the GPU every few seconds rather than every frame.
    if (++frames_ % 300 == 0) {
        // Sweeping waits until the cameras are done, because the collected items hold raw pointers
        // obtained from the mesh cache.
        meshes_.Sweep();
        textures_.Sweep();
    }
}

void Renderer::GatherLights(World& world) {
    lights_.count = 0;
    for (Light* l : world.FindObjectsOfType<Light>()) {
        // Once kMaxLights lights are taken, further ones are skipped in the order the world
        // returns them, whatever their distance or brightness.
        if (!l->isActiveAndEnabled() || lights_.count >= kMaxLights) continue;
        const int i = lights_.count++;
        const Transform& t = l->transform();
        // The fragment shader tells the kinds apart by comparing this value with 0.5 and 1.5.
        const float kind = l->type == Light::Type::Point ? 0.0f : l->type == Light::Type::Spot ? 1.0f : 2.0f;
        lights_.position[i] = Vec4(t.position(), kind);
        // The shader divides by the range, so zero and negative ranges are raised to a small
        // positive one.
        lights_.color[i] = Vec4(Vec3(l->color) * l->intensity, std::max(l->range, 1e-3f));
        // A spot angle of 60 degrees stores the cosine of 30, about 0.866. The clamp keeps the
        // half angle between 0.5 and 89.5 degrees, so the cosine stays above 0 and below 1.
        const float halfCone = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad;
        lights_.direction[i] = Vec4(t.forward(), std::cos(halfCone));
    }
    stats_.lights = lights_.count;
}

void Renderer::UploadLights() {
    lastSelection_ = -1;
    if (lights_.count == 0) return;
    // Only the first count elements are sent. With three lights, elements 0 to 2 change and the
    // rest of the array keeps its former values.
    glUniform4fv(lit_.Location("uLightPosition"), lights_.count, glm::value_ptr(lights_.position[0]));
    glUniform4fv(lit_.Location("uLightColor"), lights_.count, glm::value_ptr(lights_.color[0]));
    glUniform4fv(lit_.Location("uLightDirection"), lights_.count, glm::value_ptr(lights_.direction[0]));
}

void Renderer::SelectLights(const Item& item) {
    const Vec3 center = Vec3(item.model * Vec4(item.mesh->center, 1));
    // The columns of the model matrix are its scaled axes. Taking the longest one keeps the
    // bounding sphere large enough when the axes are scaled unevenly.
    const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                  glm::length(Vec3(item.model[2]))});
    const float radius = item.mesh->radius * scale;
    int n = 0;
    for (int i = 0; i < lights_.count; ++i) {
        const bool directional = lights_.position[i].w > 1.5f;
        // Two spheres touch when their centres are closer than the sum of the radii; a range of 5
        // and a radius of 1 reach 6, compared as 36 to avoid a square root.
        const float reach = lights_.color[i].w + radius;
        if (directional ||
            glm::dot(Vec3(lights_.position[i]) - center, Vec3(lights_.position[i]) - center) < reach * reach)
            lightIndex_[n++] = i;
    }
    glUniform1i(uLightCount_, n);
    if (n > 0) glUniform1iv(uLightIndex_, n, lightIndex_);
    lastSelection_ = n;
}

void Renderer::DrawCamera(World& world, Camera& camera, bool clearColor, int width, int height) {
    const Vec4 r = camera.viewportRect;
    // The rectangle is in fractions of the target: (0.5, 0, 0.5, 1) on 1280 by 720 gives x 640, y
    // 0, width 640 and height 720.
    const int x = static_cast<int>(std::lround(r.x * width));
    const int y = static_cast<int>(std::lround(r.y * height));
    const int w = static_cast<int>(std::lround(r.z * width));
    const int h = static_cast<int>(std::lround(r.w * height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // A viewport alone does not confine glClear; the scissor box keeps this camera from wiping the
    // others' areas.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // The first camera paints the background; later ones draw over it and only reset depth.
    if (clearColor) {
        const Color bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
    }
    glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

    CollectItems(world, camera);
    // Uniform calls act on the program in use. The particle pass may have switched programs for
    // the previous camera, so this one is bound again before anything is set.
    lit_.Use();
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    lit_.Set("uViewProjection", viewProjection);
    lit_.Set("uAmbient", Vec3(RenderSettings::ambientLight()));
    lit_.Set("uTexture", 0);
    UploadLights();
    glActiveTexture(GL_TEXTURE0);
    // The whole state is set for each camera, since the passes below change blending and culling.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // meshes wind clockwise seen from the front (left-handed)
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item& item : opaque_)
        DrawItem(item);

    // Blending depends on what is already drawn, so the farthest item goes first.
    std::sort(blended_.begin(), blended_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but leave none themselves.
    glDepthMask(GL_FALSE);
    for (const Item& item : blended_)
        DrawItem(item);
    stats_.particleDrawCalls +=
        particles_.Draw(world, viewProjection, camera.transform().right(), camera.transform().up());
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void Renderer::CollectItems(World& world, const Camera& camera) {
    opaque_.clear();
    blended_.clear();
    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
        if (!mr->isActiveAndEnabled()) continue;
        // Both alphas count: 0.5 and 0.5 give 0.25. Nearly invisible objects drop out here, before
        // their mesh is requested from the cache.
        const float alpha = mr->material.alpha * mr->material.color.a;
        if (alpha <= 0.001f) continue;
        const GpuMesh* gpu = meshes_.Get(mr->ResolvedMesh());
        if (!gpu) continue;
        const Transform& t = mr->transform();
        // Depth is measured along the view direction, not straight to the object: with the eye at
        // the origin looking along z, an object at (3, 0, 4) has depth 4, not 5.
        Item item{mr, gpu, t.localToWorld(), glm::dot(t.position() - eye, forward)};
        (mr->material.transparent() ? blended_ : opaque_).push_back(item);
    }
    // Fewer buffer switches when alike objects are drawn together, and among those the nearest first:
    // what they hide then fails the depth test before it is shaded, which on a software renderer is
    // most of the cost of a frame.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth;
    });
    // Nothing here tests the camera's view, so objects outside it count too, and an object
    // collected by two cameras counts twice.
    stats_.visibleRenderers += static_cast<int>(opaque_.size() + blended_.size());
}

void Renderer::DrawItem(const Item& item) {
    const Material& m = item.renderer->material;
    // A texture object wins over a path. With neither, white leaves the material colour unchanged
    // when the shader multiplies the two.
    GLuint tex = m.mainTexture       ? textures_.Get(m.mainTexture)
                 : m.texture.empty() ? textures_.white()
                                     : textures_.Get(m.texture);
    // Get may bind another texture while uploading, so the bind comes after it.
    glBindTexture(GL_TEXTURE_2D, tex);
    SelectLights(item);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
    // (2, 1, 1) becomes (0.5, 1, 1). The shader restores unit length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    // A black colour cancels all light, which leaves the emissive magenta alone; alpha still
    // follows the material.
    if (tex == textures_.missing()) {
        // Flat, unlit magenta: impossible to mistake for a lit surface.
        glUniform4f(uColor_, 0, 0, 0, m.color.a * m.alpha);
        glUniform3f(uEmissive_, 1, 0, 1);
    } else {
        glUniform4f(uColor_, m.color.r, m.color.g, m.color.b, m.color.a * m.alpha);
        glUniform3f(uEmissive_, m.emissive.r, m.emissive.g, m.emissive.b);
    }
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDrawCalls;
}

} // namespace engine::render
