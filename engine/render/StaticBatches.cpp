/*
 * Merges the triangles of renderers that have stood still into shared vertex and index buffers,
 * and picks the parts of them worth drawing. Within a frame a renderer goes through Keep, or
 * through Offer when Keep says no; both mark its Track as seen, and Offer moves it in and out of a
 * batch. EndFrame must follow: it drops the tracks not seen, then builds the dirty batches through
 * the pointers the remaining tracks hold. Facing then turns a built batch into index ranges for
 * one view or light. Building and freeing need the GL context.
 */
#include "engine/render/StaticBatches.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Shaders.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// The index fills the high half and the generation the low one: index 5, generation 2 gives
// 0x500000002. A reused index thus gets a new id and a new track, and EndFrame gets the index back
// with a shift by 32.
uint64_t IdOf(const MeshRenderer& r) {
    return static_cast<uint64_t>(r.handleIndex()) << 32 | r.handleGeneration();
}

// Part of something that walks or is animated: it stands still only for a while.
bool Moves(const MeshRenderer& r) {
    return r.gameObject().GetComponentInParent<Animator>() ||
           r.gameObject().GetComponentInParent<NavMeshAgent>();
}

// Which way a triangle faces: 0 to 5 square to an axis (+x, -x, +y, -y, +z, -z), 6 any other. By the
// wound face, turned to the side its corners' normals point to (the side it is drawn from).
int FacingOf(const std::vector<float>& data, uint32_t a, uint32_t b, uint32_t c) {
    auto at = [&](uint32_t v, int o) {
        const float* d = &data[v * StaticBatches::kVertexFloats + o];
        return Vec3(d[0], d[1], d[2]);
    };
    // The cross product's length is twice the area, so a triangle without area goes to the last
    // facing, which is not left out by direction. Example: corners (0,0,0), (1,0,0), (0,0,1) give
    // (0,-1,0); with normals of +y the dot product is -3, n turns to +y, and the result is 2.
    // Missing normals are zeros, the dot product is then 0, and the winding alone decides.
    Vec3 n = glm::cross(at(b, 0) - at(a, 0), at(c, 0) - at(a, 0));
    const float length = glm::length(n);
    if (length <= 1e-12f) return StaticBatches::kFacings - 1;
    n /= length;
    if (glm::dot(n, at(a, 3) + at(b, 3) + at(c, 3)) < 0) n = -n;
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(n[axis]) > 0.9999f) return axis * 2 + (n[axis] > 0 ? 0 : 1);
    return StaticBatches::kFacings - 1;
}

// The order of the tests matters: height first, then width, then base. With ground 0.1, broad 2
// and base 0, a piece 4 by 4 with its top at 0.05 is kGroundBroad, one 4 by 0.1 at that height is
// kGroundNarrow, and a wide one with its top at 0 is kGroundBase.
StaticBatches::Level LevelOf(const StaticBatches::Piece& p, StaticBatches::Heights heights) {
    using Level = StaticBatches::Level;
    if (p.hi.y > heights.ground) return Level::kRaised;
    if (std::min(p.hi.x - p.lo.x, p.hi.z - p.lo.z) < heights.broad) return Level::kGroundNarrow;
    return p.hi.y <= heights.base ? Level::kGroundBase : Level::kGroundBroad;
}

Vec3 Corner(const std::vector<float>& data, uint32_t v) {
    const float* d = &data[v * StaticBatches::kVertexFloats];
    return {d[0], d[1], d[2]};
}

} // namespace

void StaticBatches::Batch::Facing(const Vec3* eye, Vec3 direction, const Frustum& seen,
                                  std::vector<GLsizei>& counts, std::vector<const void*>& offsets,
                                  Level level, Heights heights) const {
    counts.clear();
    offsets.clear();
    // A patch wholly in view needs no test for each of its pieces.
    const bool whole = seen.HoldsBox(lo, hi);
    // -1 matches no piece's start, so the first piece, which may start at 0, opens a range instead
    // of extending counts.back() of an empty vector.
    GLsizei end = -1; // where the last range handed over ends, to extend it
    for (int f = 0; f < kFacings; ++f) {
        const bool onAxis = f < kFacings - 1;
        const int axis = f / 2;
        const float sign = f % 2 == 0 ? 1.0f : -1.0f;
        // Turned away when every face's plane has the viewer behind it, or the light comes from behind.
        if (onAxis && !(eye ? sign * ((*eye)[axis] - facingPlane[f]) > 0 : sign * -direction[axis] > 0))
            continue;
        for (size_t i = facingPiece[f]; i < facingPiece[f + 1]; ++i) {
            const Piece& p = pieces[i];
            if (onAxis && eye && sign * ((*eye)[axis] - p.plane) <= 0) continue;
            if (level != Level::kAll && LevelOf(p, heights) != level) continue;
            if (!whole && !seen.SeesBox(p.lo, p.hi)) continue;
            // Pieces lie end to end in the index buffer, also from one facing to the next, so
            // neighbours that pass become one range. Starts 0 and 6 with counts 6 and 12 give one
            // range of 18; if the piece at 18 is skipped, the next at 24 opens a new one at byte
            // 96.
            if (p.start == end) {
                counts.back() += p.count;
            } else {
                counts.push_back(p.count);
                offsets.push_back(
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(p.start) * sizeof(uint32_t)));
            }
            end = p.start + p.count;
        }
    }
}

// With the base this low, LevelOf calls every broad piece on the ground kGroundBroad, so the
// lowest is found among all of them. Heights is a copy, so the caller's base stays as it was;
// given the result as its base, LevelOf puts that piece in kGroundBase.
float StaticBatches::Batch::LowestGround(Heights heights) const {
    heights.base = -1e30f; // nothing counts as the base while it is looked for
    float lowest = 1e30f;
    // Of the faces turned up (+y): a slab's underside is no ground to stand on.
    for (size_t i = facingPiece[2]; i < facingPiece[3]; ++i)
        if (LevelOf(pieces[i], heights) == Level::kGroundBroad) lowest = std::min(lowest, pieces[i].hi.y);
    return lowest;
}

// Only ever widens low and high, so one box can be passed through several batches; the caller must
// set its starting values.
void StaticBatches::Batch::AddBase(Heights heights, Vec3& low, Vec3& high) const {
    for (size_t i = facingPiece[2]; i < facingPiece[3]; ++i)
        if (LevelOf(pieces[i], heights) == Level::kGroundBase) {
            low = glm::min(low, pieces[i].lo);
            high = glm::max(high, pieces[i].hi);
        }
}

StaticBatches::~StaticBatches() {
    Clear();
}

// byIndex_ points into tracks_, so the two must be emptied together. Renderers offered afterwards
// count as new and wait out the settling time again. The build counter runs on, so a build number
// is not given twice.
void StaticBatches::Clear() {
    for (auto& [key, batch] : batches_)
        Free(batch);
    batches_.clear();
    tracks_.clear();
    touched_ = 0;
    byIndex_.clear();
}

// The slot is tried first to spare the hash lookup; its id must match, since the index may have
// passed to a newer renderer. A seen of 0 marks a track just made, so frame numbers must start
// above 0.
StaticBatches::Track& StaticBatches::TrackOf(const MeshRenderer& renderer, uint64_t id) {
    const uint32_t index = renderer.handleIndex();
    if (index < byIndex_.size() && byIndex_[index] && byIndex_[index]->id == id) return *byIndex_[index];
    Track& t = tracks_[id];
    if (t.seen == 0) {
        t.id = id;
        if (byIndex_.size() <= index) byIndex_.resize(index + 1, nullptr);
        byIndex_[index] = &t;
    }
    return t;
}

bool StaticBatches::Offer(MeshRenderer& renderer, const Mesh& mesh, const Look& look, uint64_t frame) {
    const uint64_t id = IdOf(renderer);
    Track& t = TrackOf(renderer, id);
    const bool fresh = t.seen == 0;
    // Counts a track once a frame, even if it is offered twice; EndFrame compares the sum with the
    // number of tracks. This has to come before seen is set.
    if (t.seen != frame) ++touched_;
    if (fresh) {
        t.born = frame;
        // Asked only when the track is made: an Animator or NavMeshAgent added to a parent later
        // does not change it.
        t.walks = Moves(renderer);
        t.moved = t.walks;
    }
    t.seen = frame;
    t.renderer = &renderer;
    const uint64_t stamp = renderer.transform().worldStamp();
    if (fresh || stamp != t.stamp || &mesh != t.mesh || mesh.version != t.meshVersion || !(look == t.look)) {
        // Leave must run while the track still holds the key it joined with. The wait before
        // joining again grows with each time it leaves: 30, 120, 480, 1920, then 3000 frames,
        // where it stays.
        if (t.inBatch) {
            Leave(id, t);
            t.settle = std::min(t.settle * 4, kMaxSettleFrames);
        }
        // What is put in place as it appears (loading, a template's set-up) has not moved.
        if (!fresh && stamp != t.stamp && frame - t.born > kSettleFrames) t.moved = true;
        t.stamp = stamp;
        t.mesh = &mesh;
        t.meshVersion = mesh.version;
        t.look = look;
        t.stableSince = frame;
        return false;
    }
    if (t.inBatch) {
        Remember(t, renderer);
        return true;
    }
    // What walks or is animated stays with the instanced draws however long it pauses: each pause
    // built its patch again twice (joining and leaving), and drawn by itself its flat shadow comes
    // from its parts' outlines rather than from all their faces.
    if (t.walks || look.transparent() || frame - t.stableSince < t.settle) return false;
    const Vec3 p = renderer.transform().position();
    if (!t.moved && ComesAndGoes(renderer, mesh, p)) t.moved = true;
    // Rounded down, not towards zero: x = -0.5 falls in patch -1 and x = 0.5 in patch 0, where
    // cutting off the fraction would put both in one patch of double width. The renderer's origin
    // decides, so its triangles may reach beyond the patch.
    t.key = Key{static_cast<int>(std::floor(p.x / kCell)),
                static_cast<int>(std::floor(p.z / kCell)),
                look.texture,
                look.worldUv,
                look.castShadows,
                t.moved};
    Batch& b = batches_[t.key];
    // Members agree on the texture, worldUv and castShadows, as these are in the key, so the last
    // one to join may set the batch's look. Their colours may differ, and Build takes those from
    // each track.
    b.look = look;
    b.moves = t.moved;
    b.members.push_back(id);
    b.dirty = true;
    t.inBatch = true;
    Remember(t, renderer);
    return true;
}

bool StaticBatches::ComesAndGoes(const MeshRenderer& renderer, const Mesh& mesh, Vec3 at) const {
    const Key still{static_cast<int>(std::floor(at.x / kCell)),
                    static_cast<int>(std::floor(at.z / kCell)),
                    0,
                    -1e30f,
                    false,
                    false}; // the first key of the patch
    // Only a patch built before: what the scene is made of joins its patches together at the start.
    auto it = batches_.lower_bound(still);
    bool built = false;
    for (; it != batches_.end() && it->first.x == still.x && it->first.z == still.z && !built; ++it)
        built = !it->first.moves && it->second.build != 0;
    if (!built) return false;
    Vec3 lo, hi;
    mesh.Bounds(lo, hi);
    const Mat4 model = renderer.transform().localToWorld();
    // All eight corners are needed because a turned mesh has other extremes in world space. The
    // box is that of the turned box, not of the mesh: 0.5 wide and deep, turned 45 degrees about
    // y, it measures 0.71 and is no longer small.
    Vec3 low(1e30f), high(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 c{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const Vec3 w = Vec3(model * Vec4(c, 1));
        low = glm::min(low, w);
        high = glm::max(high, w);
    }
    const Vec3 size = high - low;
    return size.x < kSmall && size.y < kSmall && size.z < kSmall && low.y < kLow;
}

bool StaticBatches::Keep(MeshRenderer& renderer, uint64_t frame) {
    const uint32_t index = renderer.handleIndex();
    if (index >= byIndex_.size() || !byIndex_[index]) return false;
    Track& t = *byIndex_[index];
    // A renderer that missed a frame has to be offered again. A false here changes nothing in the
    // track, so the Offer that follows sees it as it was.
    if (t.id != IdOf(renderer) || !t.inBatch || t.seen + 1 != frame) return false;
    const Material& m = renderer.material;
    const Material& was = t.material;
    // The order matters for the shared mesh: its version is read only once the pointer is known to
    // equal the renderer's own, which keeps the mesh alive. The stored pointer alone might be
    // stale.
    if (m.mainTexture || m.color != was.color || m.emissive != was.emissive || m.alpha != was.alpha ||
        m.worldUv != was.worldUv || m.texture != was.texture || renderer.castShadows != t.castShadows ||
        renderer.mesh != t.meshName || renderer.sharedMesh.get() != t.sharedMesh ||
        (t.sharedMesh && t.sharedMesh->version != t.meshVersion) ||
        renderer.transform().worldStamp() != t.stamp)
        return false;
    t.seen = frame;
    ++touched_;
    t.renderer = &renderer;
    return true;
}

void StaticBatches::Remember(Track& t, const MeshRenderer& renderer) {
    // Only for a renderer in its batch: what moves leaves before this, and copying a material's
    // strings each frame for each of them was most of what offering one cost.
    t.material = renderer.material;
    t.meshName = renderer.mesh;
    t.sharedMesh = renderer.sharedMesh.get();
    t.castShadows = renderer.castShadows;
}

// Only marks the batch dirty; an empty one stays in the map until EndFrame frees it, so several
// members can leave and join in a frame at the cost of one build.
void StaticBatches::Leave(uint64_t id, Track& t) {
    t.inBatch = false;
    auto it = batches_.find(t.key);
    if (it == batches_.end()) return;
    auto& m = it->second.members;
    m.erase(std::remove(m.begin(), m.end(), id), m.end());
    it->second.dirty = true;
}

void StaticBatches::EndFrame(uint64_t frame) {
    // Stale tracks must go before any batch is built, because Build follows their renderer
    // pointers, which hold only for the frame they were set in.
    const bool allTouched = touched_ == tracks_.size();
    touched_ = 0;
    for (auto it = tracks_.begin(); !allTouched && it != tracks_.end();) {
        if (it->second.seen != frame) {
            if (it->second.inBatch) Leave(it->first, it->second);
            const auto index = static_cast<size_t>(it->first >> 32);
            // The slot is cleared only if it still points to this track: a newer renderer with the
            // same index may have taken it over this frame.
            if (index < byIndex_.size() && byIndex_[index] == &it->second) byIndex_[index] = nullptr;
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        // Empty batches go first, so Build always has at least one member.
        if (it->second.members.empty()) {
            Free(it->second);
            it = batches_.erase(it);
            continue;
        }
        if (it->second.dirty) Build(it->second);
        ++it;
    }
}

void StaticBatches::Build(Batch& b) {
    // A single mesh's vertex layout (position, normal, uv), already in world space, with the colours
    // the instanced program otherwise takes per instance.
    std::vector<float> data;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> facings[kFacings];
    float planes[kFacings - 1];
    for (int f = 0; f < kFacings - 1; ++f)
        planes[f] = f % 2 == 0 ? 1e30f : -1e30f;
    Vec3 lo(1e30f), hi(-1e30f);
    for (uint64_t id : b.members) {
        const Track& t = tracks_.at(id);
        const Mesh& mesh = *t.mesh;
        const Mat4 model = t.renderer->transform().localToWorld();
        // The inverse transpose keeps normals square to their faces when the scale differs between
        // the axes. They are not brought back to length 1 here.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        // A mesh's indices count from its own first vertex. After a member of 24 vertices (360
        // floats) base is 24, and the next one's index 3 becomes 27.
        const auto base = static_cast<uint32_t>(data.size() / kVertexFloats);
        const Color c = t.look.color;
        const Vec3 e = t.look.emissive;
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vec3 p = Vec3(model * Vec4(mesh.vertices[i], 1));
            const Vec3 n = i < mesh.normals.size() ? normal * mesh.normals[i] : Vec3(0);
            const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
            data.insert(data.end(),
                        {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a, e.x, e.y, e.z});
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = base + mesh.indices[i], c1 = base + mesh.indices[i + 1],
                           c2 = base + mesh.indices[i + 2];
            const int f = FacingOf(data, a, c1, c2);
            for (uint32_t v : {a, c1, c2})
                facings[f].push_back(v);
            if (f < kFacings - 1) {
                const int axis = f / 2;
                for (uint32_t v : {a, c1, c2}) {
                    const float x = data[v * kVertexFloats + axis];
                    // Keeps the plane farthest back, so that a viewer behind it is behind every
                    // face of this facing.
                    planes[f] = f % 2 == 0 ? std::min(planes[f], x) : std::max(planes[f], x);
                }
            }
        }
    }
    b.pieces.clear();
    std::vector<std::pair<int64_t, uint32_t>> order; // square, first index of the triangle
    for (int f = 0; f < kFacings; ++f) {
        b.facingStart[f] = static_cast<GLsizei>(indices.size());
        b.facingPiece[f] = b.pieces.size();
        if (f < kFacings - 1) b.facingPlane[f] = planes[f];
        const std::vector<uint32_t>& tris = facings[f];
        order.clear();
        for (uint32_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vec3 middle =
                (Corner(data, tris[t]) + Corner(data, tris[t + 1]) + Corner(data, tris[t + 2])) / 3.0f;
            const auto x = static_cast<int64_t>(std::floor(middle.x / kPiece));
            const auto z = static_cast<int64_t>(std::floor(middle.z / kPiece));
            // One number that sorts by x, then z: square (1,-1) gives 4294967295 and comes after
            // (0,5), which gives 5. Multiplying also works for negative x.
            order.emplace_back(x * (int64_t{1} << 32) + z, t);
        }
        // The triangles of a square keep the order they came in.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& c) { return a.first < c.first; });
        for (size_t i = 0; i < order.size(); ++i) {
            // A new square begins a new piece, so squares without triangles have none. A piece's
            // box comes from whole triangles and can be larger than the square.
            if (i == 0 || order[i].first != order[i - 1].first) {
                Piece p;
                p.start = static_cast<GLsizei>(indices.size());
                p.lo = Vec3(1e30f);
                p.hi = Vec3(-1e30f);
                p.plane = f % 2 == 0 ? 1e30f : -1e30f;
                b.pieces.push_back(p);
            }
            Piece& p = b.pieces.back();
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t v = tris[order[i].second + k];
                indices.push_back(v);
                const Vec3 c = Corner(data, v);
                p.lo = glm::min(p.lo, c);
                p.hi = glm::max(p.hi, c);
                if (f < kFacings - 1)
                    p.plane = f % 2 == 0 ? std::min(p.plane, c[f / 2]) : std::max(p.plane, c[f / 2]);
            }
            p.count += 3;
        }
    }
    // The extra entry closes the last facing, so the pieces of f are those from facingPiece[f] up
    // to, not including, facingPiece[f + 1]; an empty facing has both equal.
    b.facingStart[kFacings] = static_cast<GLsizei>(indices.size());
    b.facingPiece[kFacings] = b.pieces.size();
    // Done once per batch: the vertex array remembers the layout and the index buffer, and later
    // builds refill the same buffers. It must be bound before the index buffer for that. The
    // attributes start at bytes 0, 12, 24, 32 and 48 of a 60-byte vertex.
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        const GLsizei stride = kVertexFloats * sizeof(float);
        auto at = [](size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); };
        for (GLuint a : {0u, 1u, 2u, static_cast<GLuint>(shaders::kInstanceColor),
                         static_cast<GLuint>(shaders::kInstanceEmissive)})
            glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(6));
        glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(8));
        glVertexAttribPointer(shaders::kInstanceEmissive, 3, GL_FLOAT, GL_FALSE, stride, at(12));
    }
    // On a later build this brings back the index buffer too, but not GL_ARRAY_BUFFER, which has
    // to be bound by hand. Unbinding afterwards keeps later index buffer bindings out of this
    // vertex array.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    b.indexCount = static_cast<GLsizei>(indices.size());
    b.lo = lo;
    b.hi = hi;
    b.center = (lo + hi) * 0.5f;
    b.radius = glm::length(hi - lo) * 0.5f;
    b.top = hi.y;
    b.dirty = false;
    ++rebuilds_;
    b.build = ++builds_;
}

void StaticBatches::Free(Batch& b) {
    // A batch can be emptied or cleared before its first build and then owns nothing in GL. Build
    // also tells by vao alone whether to make the three objects.
    if (!b.vao) return;

    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ebo);
    b.vao = 0;
}

} // namespace engine::render
