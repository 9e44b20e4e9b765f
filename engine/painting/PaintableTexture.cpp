/*
 * Lays the mesh's triangles out in uv space once and stores, for each texel they cover, the
 * matching point in the mesh's space. A stroke moves these points to world space with the current
 * transform, so a canvas may move between strokes without being mapped again. PaintSphere prepares
 * the canvas itself if needed, while Raycast works on the mesh's triangles directly and needs no
 * preparation.
 */
#include "engine/painting/PaintableTexture.h"

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(PaintableTexture);

void PaintableTexture::Describe(FieldVisitor& v) {
    v.Field("width", width);
    v.Field("height", height);
}

std::shared_ptr<Texture> PaintableTexture::MainTexture(MeshRenderer& renderer) {
    Material& m = renderer.material;
    if (!m.mainTexture && !m.texture.empty()) {
        std::string base = Assets::Path("Resources/" + m.texture);
        m.mainTexture = Texture::Load(base);
        // The path is tried as written first, then with an extension. If both fail the material
        // stays without a picture, and the next call tries again.
        if (!m.mainTexture) m.mainTexture = Texture::Load(base + ".png");
    }
    return m.mainTexture;
}

bool PaintableTexture::Prepare() {
    // texture_ is set only after the renderer and mesh checks below have passed, so a call that
    // failed can succeed later, once the mesh is there.
    if (texture_) return true;
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) return false;
    std::shared_ptr<Mesh> mesh = renderer->ResolvedMesh();
    // MapTexels looks up uvs by vertex index, so there must be exactly one per vertex.
    if (!mesh || mesh->empty() || mesh->uvs.size() != mesh->vertices.size()) return false;
    std::shared_ptr<Texture> start = MainTexture(*renderer);
    // A copy, so that painting one canvas never shows on another that shares the file.
    texture_ = start ? std::make_shared<Texture>(*start) : std::make_shared<Texture>(width, height);
    texture_->MarkChanged();
    renderer->material.mainTexture = texture_;
    // Needs texture_ in place, because the map takes its size from it.
    MapTexels(*mesh);
    return true;
}

void PaintableTexture::MapTexels(const Mesh& mesh) {
    const int w = texture_->width(), h = texture_->height();
    localPoints_.assign(static_cast<size_t>(w) * h, Vec3(0));
    covered_.assign(static_cast<size_t>(w) * h, 0);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        Vec2 a = mesh.uvs[i0] * Vec2(w, h), b = mesh.uvs[i1] * Vec2(w, h), c = mesh.uvs[i2] * Vec2(w, h);
        // Twice the triangle's signed area in texels. The weights below are divided by it, so its
        // sign cancels out and mirrored uvs work too; a triangle with next to no area is skipped,
        // as it would divide by zero.
        float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-9f) continue;
        // The box around the triangle is cut to the picture: uvs outside 0..1 are dropped, not
        // wrapped round.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vec2 p(x + 0.5f, y + 0.5f);
                // Weights of corners b and c at the texel's centre. With a (0,0), b (4,0), c (0,4)
                // the area is 16; texel (1,0) has its centre at (1.5,0.5), which gives wb 0.375,
                // wc 0.125 and wa 0.5.
                float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
                float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
                float wa = 1 - wb - wc;
                const float eps = -1e-4f; // texel centres on a shared edge belong to either triangle
                if (wa < eps || wb < eps || wc < eps) continue;
                size_t i = static_cast<size_t>(y) * w + x;
                // A texel holds one point only: where triangles share uv space, the last one in
                // index order wins, and strokes near the others do not reach it.
                localPoints_[i] = mesh.vertices[i0] * wa + mesh.vertices[i1] * wb + mesh.vertices[i2] * wc;
                covered_[i] = 1;
            }
    }
    // Counted from the finished map, so that a texel hit by several triangles counts once.
    coveredCount_ = static_cast<int>(std::count(covered_.begin(), covered_.end(), 1));
}

int PaintableTexture::PaintSphere(Vec3 center, float radius, const PaintBlend& blend, float pressure) {
    if (!Prepare() || radius <= 0) return 0;
    const Mat4 toWorld = transform().localToWorld();
    const int w = texture_->width(), h = texture_->height();
    const float r2 = radius * radius;
    const float weight = math::Clamp01(pressure);
    std::vector<uint8_t>& px = texture_->mutablePixels();
    int touched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            if (!covered_[i]) continue;
            Vec3 p = Vec3(toWorld * Vec4(localPoints_[i], 1));
            Vec3 d = p - center;
            // Squared lengths are compared, which saves a square root per texel; a point exactly
            // on the radius is painted.
            if (glm::dot(d, d) > r2) continue;
            Color old(px[i * 4] / 255.0f, px[i * 4 + 1] / 255.0f, px[i * 4 + 2] / 255.0f,
                      px[i * 4 + 3] / 255.0f);
            Color c = blend.Mix(old, Vec2((x + 0.5f) / w, (y + 0.5f) / h), weight);
            // Rounded to the nearest byte (0.5 becomes 128), since cutting off would darken the
            // texel a little with each partial stroke.
            for (int k = 0; k < 4; ++k)
                px[i * 4 + k] = static_cast<uint8_t>(std::lround(math::Clamp01(c[k]) * 255.0f));
            // Counts texels within reach, even those whose bytes came out the same.
            ++touched;
        }
    if (touched > 0) texture_->MarkChanged();
    return touched;
}

bool PaintableTexture::Raycast(const Ray& ray, float maxDistance, Vec3& point) const {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    std::shared_ptr<Mesh> mesh = renderer ? renderer->ResolvedMesh() : nullptr;
    if (!mesh) return false;
    // The triangles are taken to world space rather than the ray to mesh space, so distances stay
    // in world units under any scale.
    const Mat4 toWorld = transform().localToWorld();
    bool hit = false;
    float best = maxDistance;
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        Vec3 a = Vec3(toWorld * Vec4(mesh->vertices[mesh->indices[t]], 1));
        Vec3 b = Vec3(toWorld * Vec4(mesh->vertices[mesh->indices[t + 1]], 1));
        Vec3 c = Vec3(toWorld * Vec4(mesh->vertices[mesh->indices[t + 2]], 1));
        // Both faces count: a canvas is hit from whichever side the nozzle is on.
        Vec3 e1 = b - a, e2 = c - a;
        Vec3 pv = glm::cross(ray.direction, e2);
        float det = glm::dot(e1, pv);
        // Near zero when the ray runs parallel to the triangle or the triangle has no area; there
        // is no single meeting point to divide out.
        if (std::abs(det) < 1e-9f) continue;
        Vec3 tv = ray.origin - a;
        float u = glm::dot(tv, pv) / det;
        if (u < 0 || u > 1) continue;
        Vec3 qv = glm::cross(tv, e1);
        float v = glm::dot(ray.direction, qv) / det;
        if (v < 0 || u + v > 1) continue;
        // A distance only if the ray's direction has length 1, which the caller must see to.
        float dist = glm::dot(e2, qv) / det;
        if (dist < 0 || dist > best) continue;
        best = dist;
        hit = true;
    }
    // On a miss `point` keeps whatever the caller had in it.
    if (hit) point = ray.GetPoint(best);
    return hit;
}

} // namespace engine
