#pragma once
// Merged meshes of what does not move. A renderer whose matrix, mesh and look have stayed the same
// for a while joins the batch of its texture in its patch of floor (kCell metres square), its colours
// carried by its vertices, so that one draw covers a patch's furniture of every colour; a batch is
// built again only when a member changes, leaves (switched off, destroyed) or joins. A renderer that
// left once because it moved waits longer before it may join again. Part of something that walks or is
// animated (visitors, staff, the player) never joins: it pauses only for a while. What has moved once
// after it appeared (a painting carried to its wall) is merged apart from what never has, so that the
// shadow map can keep the latter's shadows from frame to frame.
#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/Look.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class MeshRenderer;
struct Mesh;
} // namespace engine

namespace engine::render {

class StaticBatches {
public:
    static constexpr float kCell = 8;
    static constexpr uint64_t kSettleFrames = 30;
    static constexpr uint64_t kMaxSettleFrames = 3000;
    // A thing this small (metres, every side) that comes to rest on the floor (its foot below kLow)
    // in a patch already built is taken for one that comes and goes (a stack of cash, litter) and
    // merged with what moves: its shadow is pressed onto the floor each frame, and its coming and
    // going leaves the still casters' map alone, which is dear to draw again. Its shadow then falls
    // on the floor only, which is all such a thing's shadow reaches.
    static constexpr float kSmall = 0.6f;
    static constexpr float kLow = 0.25f;

    // Per vertex: position 3, normal 3, uv 2, colour 4 (alpha included), emissive 3.
    static constexpr int kVertexFloats = 15;
    // A batch's triangles come sorted by the way they face: +x, -x, +y, -y, +z, -z (square to the
    // axis), then any other way. Most still things are boxes on the axes, and whole groups of their
    // faces are turned away from a viewpoint: a draw can leave those out before the driver shades
    // their corners only to find them facing away.
    static constexpr int kFacings = 7;
    // Within a facing, the triangles come in squares of this many metres (by their middles), each
    // with its own box: a patch the view's edge cuts through hands the driver only the squares the
    // view can hold, and a software renderer shades the corners of everything it is handed.
    static constexpr float kPiece = 1;

    // A patch's batch can hold the ground itself (a lawn as wide as the grounds, merged in the patch
    // its middle lies in) beside furniture: drawn as one, the ground went first with the furniture and
    // was shaded under every floor. A draw can take the pieces that lie wholly at or below the ground's
    // height apart from those that rise above it; of the former the broad ones (floors, the lawn:
    // pieces at least Heights::broad wide both ways) apart from the narrow ones (sills, marks, the feet
    // of posts, the sides of the floors' slabs); and of the broad ones those that lie on lower ground
    // (floors, a square on the lawn) apart from the lowest (the lawn itself).
    enum class Level { kAll, kRaised, kGroundNarrow, kGroundBroad, kGroundBase };
    struct Heights {
        float ground = 0; // a piece wholly at or below it lies on the ground
        float broad = 0;
        float base = 0; // a broad piece whose top is at or below it is the lowest ground
    };

    struct Piece {
        GLsizei start = 0, count = 0; // in indices
        Vec3 lo{0, 0, 0}, hi{0, 0, 0};
        // For an axis facing, as the batch's facingPlane but of this piece's faces alone: a viewer
        // in the middle of a room has the faces of one side turned away on the far side of it.
        float plane = 0;
    };

    struct Batch {
        Look look; // texture, worldUv and castShadows; the colours are in the vertices
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        Vec3 lo{0, 0, 0}, hi{0, 0, 0}; // box round its vertices
        Vec3 center{0, 0, 0};
        float radius = 0;
        float top = 0;      // highest y of its vertices
        bool moves = false; // its members have moved before and may again
        uint64_t build = 0; // which build of all batches made this one's mesh: new for every build
        std::vector<uint64_t> members;
        bool dirty = true;
        GLsizei facingStart[kFacings + 1] = {}; // in indices
        std::vector<Piece> pieces;              // by facing, then by square
        size_t facingPiece[kFacings + 1] = {};  // the first piece of each facing
        // For each axis facing: the plane nearest a viewpoint behind all its faces (for +x the least
        // x of their corners, for -x the greatest).
        float facingPlane[kFacings - 1] = {};
        // The index ranges of the facings that can face a viewer at eye (perspective) or looking
        // along direction (eye unused), of their pieces the frustum can see; adjacent ones merged.
        // Of the pieces, those of the given level (see Level).
        // The height of the lowest broad piece on the ground turned up, or 1e30 when it has none.
        float LowestGround(Heights heights) const;
        // Widens the box to hold this batch's pieces of the lowest ground turned up.
        void AddBase(Heights heights, Vec3& lo, Vec3& hi) const;
        void Facing(const Vec3* eye, Vec3 direction, const Frustum& seen, std::vector<GLsizei>& counts,
                    std::vector<const void*>& offsets, Level level, Heights heights) const;
    };

    StaticBatches() = default;
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // Called once a frame for every renderer that is drawn; true when a batch draws it this frame.
    bool Offer(MeshRenderer& renderer, const Mesh& mesh, const Look& look, uint64_t frame);
    // The cheap way for a renderer that was in its batch last frame: true (and it stays in) when
    // its place, mesh and material are as they were, told without looking up its mesh or textures;
    // false: offer it. Most of a museum's thousands of renderers stand still, and offering each of
    // them every frame cost the submitting thread most of a millisecond.
    bool Keep(MeshRenderer& renderer, uint64_t frame);
    // Asks for the slot that points to the renderer's record, for Prefetch a little later.
    void PrefetchSlot(const MeshRenderer& renderer) const {
        const uint32_t index = renderer.handleIndex();
        if (index < byIndex_.size()) __builtin_prefetch(&byIndex_[index]);
    }
    // Asks for the memory Keep or Offer will read for the renderer; changes nothing.
    void Prefetch(const MeshRenderer& renderer) const {
        const uint32_t index = renderer.handleIndex();
        if (index >= byIndex_.size() || !byIndex_[index]) return;
        const char* t = reinterpret_cast<const char*>(byIndex_[index]);
        for (int line = 0; line < 3; ++line)
            __builtin_prefetch(t + line * 64);
    }
    // Drops the renderers not offered this frame and builds the batches that changed.
    void EndFrame(uint64_t frame);
    void Clear();
    template <class F> void ForEach(F&& f) const {
        for (const auto& [key, batch] : batches_)
            if (batch.indexCount > 0) f(batch);
    }
    size_t size() const { return batches_.size(); }
    int rebuilds() const { return rebuilds_; }

private:
    struct Key {
        int x, z;
        GLuint texture;
        float worldUv;
        bool castShadows;
        bool moves;
        bool operator<(const Key& o) const {
            return std::tie(x, z, texture, worldUv, castShadows, moves) <
                   std::tie(o.x, o.z, o.texture, o.worldUv, o.castShadows, o.moves);
        }
    };
    struct Track {
        uint64_t id = 0;
        MeshRenderer* renderer = nullptr; // valid in the frame it was last offered or kept
        uint64_t stamp = 0;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        Look look;
        uint64_t seen = 0;
        uint64_t born = 0; // the frame it was first offered
        uint64_t stableSince = 0;
        uint64_t settle = kSettleFrames;
        bool inBatch = false;
        bool moved = false;
        bool walks = false; // part of something that walks or is animated: never merged
        Key key{};
        // What the look and the mesh were made from, for Keep: a painted canvas's texture (a
        // mainTexture) can change inside, so a renderer with one is always offered.
        Material material;
        std::string meshName;
        const Mesh* sharedMesh = nullptr;
        bool castShadows = true;
    };
    // Whether a renderer about to join a patch for the first time is one that comes and goes.
    bool ComesAndGoes(const MeshRenderer& renderer, const Mesh& mesh, Vec3 at) const;
    Track& TrackOf(const MeshRenderer& renderer, uint64_t id);
    // What the look and the mesh were made from, for Keep.
    static void Remember(Track& t, const MeshRenderer& renderer);
    void Leave(uint64_t id, Track& t);
    void Build(Batch& batch);
    void Free(Batch& batch);

    std::unordered_map<uint64_t, Track> tracks_;
    std::vector<Track*> byIndex_; // by the renderer's handle index; the map's nodes stay put
    std::map<Key, Batch> batches_;
    // Tracks offered or kept this frame: when it is all of them, none has to be dropped, and the
    // walk over thousands of them to find none is left out.
    size_t touched_ = 0;
    int rebuilds_ = 0;
    uint64_t builds_ = 0;
};

} // namespace engine::render
