/*
 * Fills the box around a mesh with randomly chosen dust prefabs. GenerateDust draws a spot for
 * each item, compares it with the spots already taken and passes accepted ones to PlaceItem. The
 * taken spots and the item count carry over between calls, so a second run also keeps its distance
 * from the first one's items until ClearDust is called.
 */
#include "paintings/DustGenerator.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace curator {

ENGINE_REGISTER_COMPONENT(DustGenerator);

void DustGenerator::Describe(engine::FieldVisitor& v) {
    v.Field("generateAtStart", generateAtStart);
    v.Field("dustAmount", dustAmount);
    v.Field("dustMargin", dustMargin);
    v.Field("dustMinDistance", dustMinDistance);
    v.Field("dustPrefabs", dustPrefabs);
}

void DustGenerator::Start() {
    if (generateAtStart) GenerateDust(dustAmount);
}

bool DustGenerator::WorldBounds(engine::MeshRenderer& renderer, engine::Vec3& min, engine::Vec3& max) {
    std::shared_ptr<engine::Mesh> mesh = renderer.ResolvedMesh();
    // On failure the two output corners are left unset, so callers must check the result first.
    if (!mesh || mesh->vertices.empty()) return false;
    engine::Vec3 mn, mx;
    mesh->Bounds(mn, mx);
    engine::Mat4 m = renderer.transform().localToWorld();
    min = engine::Vec3(1e30f);
    max = engine::Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick minimum or maximum on x, y and z; i = 5 gives max x, min y,
        // max z. All eight corners are needed because a rotation can make any of them the
        // outermost.
        engine::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        engine::Vec3 w = engine::Vec3(m * engine::Vec4(c, 1));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
    return true;
}

float DustGenerator::GetClosestDustDistance(engine::Vec3 position) const {
    float best = -1;
    for (const engine::Vec3& p : dustPositions) {
        float d = glm::length(p - position);
        if (best < 0 || d < best) best = d;
    }
    return best;
}

float DustGenerator::GetRandomScale(float x) {
    float c = std::clamp(x, 0.0f, 200.0f);
    // A bell curve around item 100: items 0 and 200 get about 0.4, item 130 about 0.64 and item
    // 100 gets 0.8. Indexes past 200 are held at 200.
    return 0.4f + 0.4f * std::exp(-(c - 100) * (c - 100) / 1800.0f);
}

// Forgets the taken spots and the count; the placed objects themselves are not touched.
void DustGenerator::ClearDust() {
    currentDustAmount = 0;
    dustPositions.clear();
}

// With bounds from -1 to 1 and a margin of 0.05, an axis draws between -0.9 and 0.9.
engine::Vec3 DustGenerator::DrawCandidate(engine::Vec3 min, engine::Vec3 max) const {
    engine::Vec3 size = max - min, out;
    for (int axis = 0; axis < 3; ++axis)
        out[axis] =
            engine::Random::Range(min[axis] + dustMargin * size[axis], max[axis] - dustMargin * size[axis]);
    return out;
}

void DustGenerator::GenerateDust(int amount) {
    // The world box fits the mesh closely only while the object is unrotated. Items are placed as
    // its children in that pose, so restoring the rotation at the end carries them along.
    engine::Quat saved = transform().rotation();
    transform().SetRotation(engine::Quat(1, 0, 0, 0));
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    engine::Vec3 min, max;
    if (!dustPrefabs.empty() && renderer && WorldBounds(*renderer, min, max)) {
        for (int i = 0; i < amount; ++i) {
            engine::Vec3 candidate = DrawCandidate(min, max);
            float d = GetClosestDustDistance(candidate);
            // 0 (on an earlier item) and -1 (nothing placed yet) both end the retries at once.
            for (int retry = 0; d > 0 && d < dustMinDistance && retry < MAX_RETRIES; ++retry) {
                candidate = DrawCandidate(min, max);
                d = GetClosestDustDistance(candidate);
            }
            // An item still too close after its retries is dropped, so the amount is an upper
            // limit.
            if (d > 0 && d < dustMinDistance) continue;
            dustPositions.push_back(candidate);
            PlaceItem(i, candidate);
        }
    }
    transform().SetRotation(saved);
}

void DustGenerator::PlaceItem(int index, engine::Vec3 position) {
    int which = engine::Random::Range(0, static_cast<int>(dustPrefabs.size()));
    engine::GameObject* item = engine::SceneIO::Instantiate(world(), dustPrefabs[which], &gameObject());
    if (!item) return;
    ++currentDustAmount;
    engine::Transform& t = item->transform();
    t.SetPosition(position);
    engine::Vec3 local = t.localPosition();
    // The drawn depth is replaced by a fixed local z, so items share one plane; the spacing check
    // used the drawn depth.
    t.SetLocalPosition({local.x, local.y, 0.06f});
    t.SetLocalScale(t.localScale() * GetRandomScale(static_cast<float>(index)));
    t.SetLocalEulerAngles({90, 0, 0});
    float turn = static_cast<float>(engine::Random::Range(0, 360));
    // The tilt must come first: the random turn is about the item's own up axis as tilted.
    t.SetRotation(engine::math::AngleAxis(turn, t.up()) * t.rotation());
}

} // namespace curator
