/*
 * Builds a Detour navigation mesh from triangle sources, tile by tile, with several workers
 * sharing one job. Each worker calls Run: the first prepares the triangles and the tile grid while
 * the others wait, then they draw tiles from a shared counter, and the last to finish assembles
 * the mesh, frees the working data and sets done. While tiles are built, the shared geometry is
 * only read and each tile slot is written by the one worker that drew it, so no lock is needed. A
 * tile that fails or has nothing walkable stays empty; if no tile gets into the mesh, the job is
 * done with no result.
 */
#include "engine/navigation/NavMeshBuildJob.h"

#include "engine/Mesh.h"
#include "engine/navigation/NavMeshWorkers.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// Must not exceed Detour's DT_VERTS_PER_POLYGON, which is 6, or dtCreateNavMeshData refuses the
// tile.
constexpr int kMaxVertsPerPoly = 6;
// Detour's standard query filter passes polygons that share a flag with it, so one with flags 0 is
// not walked on.
constexpr unsigned short kWalkFlag = 1;

// One overload for each Recast type, so that an early return in BuildTile frees whatever stages
// exist by then.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, HeightfieldDeleter>;

const Mesh& PrimitiveFor(NavMeshBuildSourceShape shape) {
    // Built once, on first use, and shared by later jobs; initialisation of function statics is
    // thread-safe.
    static const std::shared_ptr<Mesh> box = Mesh::Box(), sphere = Mesh::Sphere(12),
                                       capsule = Mesh::Capsule(12);
    switch (shape) {
    case NavMeshBuildSourceShape::Sphere:
        return *sphere;
    case NavMeshBuildSourceShape::Capsule:
        return *capsule;
    default:
        return *box;
    }
}

// The unit primitive stretched to the source's size: the capsule's hemispheres keep their radius.
Vec3 PrimitivePoint(const NavMeshBuildSource& s, Vec3 v) {
    switch (s.shape) {
    case NavMeshBuildSourceShape::Box:
        return v * s.size;
    case NavMeshBuildSourceShape::Sphere:
        return v * s.size.x;
    case NavMeshBuildSourceShape::Capsule: {
        // size.x is the diameter and size.y the full height. For size 1 by 3, r is 0.5 and half is
        // 1, so a vertex at y = 1 goes to 0.5 * 2 * 0.5 + 1 = 1.5, half the height. If the height
        // is less than the diameter, half is 0 and a sphere remains.
        float r = s.size.x * 0.5f;
        float half = std::max(s.size.y * 0.5f - r, 0.0f);
        float y = v.y > 0 ? (v.y - 0.5f) * 2 * r + half : (v.y + 0.5f) * 2 * r - half;
        return {v.x * 2 * r, y, v.z * 2 * r};
    }
    case NavMeshBuildSourceShape::Mesh:
        return v;
    }
    return v;
}

} // namespace

// Matters for a job dropped before it finished; after a completed Run there is nothing left to
// free.
NavMeshBuildJob::~NavMeshBuildJob() {
    ReleaseWorkingData();
}

void NavMeshBuildJob::ReleaseWorkingData() {
    // Data still held here belongs to the job: Assemble clears the pointer of a tile that the mesh
    // took over.
    for (Tile& t : tiles)
        if (t.data) dtFree(t.data);
    // Freed by the worker that finishes, not by whoever drops the job last: that is usually the main
    // thread, in the frame that installs the data (about a tenth of a millisecond for the museum).
    std::vector<Tile>().swap(tiles);
    // Swapping with an empty vector gives the memory back, which clear() would not. order is kept,
    // because progress() reads its size.
    std::vector<float>().swap(verts);
    std::vector<int>().swap(tris);
    std::vector<std::vector<int>>().swap(tileTris);
}

float NavMeshBuildJob::progress() const {
    if (done.load()) return 1;
    size_t n = order.size();
    // Stays at 0.99 or below until done, as the assembly still follows the last tile: 50 of 100
    // tiles gives 0.495.
    return n ? static_cast<float>(tilesDone.load()) / static_cast<float>(n) * 0.99f : 0.0f;
}

void NavMeshBuildJob::Run() {
    // Workers that arrive during Prepare block here until it returns, so they see a finished order
    // and tile grid.
    std::call_once(prepared, [this] { Prepare(); });
    for (;;) {
        // Hands out each position once. The counter runs past the end, once for each worker that
        // finds no more work.
        int k = nextTile.fetch_add(1);
        if (k >= static_cast<int>(order.size())) break;
        BuildTile(order[static_cast<size_t>(k)]);
        tilesDone.fetch_add(1);
        NavMeshWorkers::StepAside();
    }
    // fetch_sub returns the value before the subtraction, so 1 marks the last worker, and the
    // other workers' tiles are complete and visible to it. workersLeft must therefore equal the
    // number of Run calls.
    if (workersLeft.fetch_sub(1) == 1) {
        Assemble();
        ReleaseWorkingData();
        // Set last and with release order: whoever reads done with acquire order then also sees
        // the result and the counts.
        done.store(true, std::memory_order_release);
        done.notify_all();
    }
}

// Joins the sources into one list of world-space triangles, lays the tile grid over the bounds and
// lists for each tile the triangles that reach it. An early return leaves order empty, so the
// workers go straight to Assemble, which finds no tiles.
void NavMeshBuildJob::Prepare() {
    for (const NavMeshBuildSource& s : sources) {
        const Mesh* mesh =
            s.shape == NavMeshBuildSourceShape::Mesh ? s.sourceObject.get() : &PrimitiveFor(s.shape);
        if (!mesh || mesh->vertices.empty()) continue;
        // Indices of this mesh are shifted by the vertices already stored, three floats each: 24
        // floats make the base 8.
        int base = static_cast<int>(verts.size() / 3);
        for (const Vec3& v : mesh->vertices) {
            Vec3 w = Vec3(s.transform * Vec4(PrimitivePoint(s, v), 1));
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        bool mirrored = glm::determinant(glm::mat3(s.transform)) < 0;
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            int a = static_cast<int>(mesh->indices[i]), b = static_cast<int>(mesh->indices[i + 1]),
                c = static_cast<int>(mesh->indices[i + 2]);
            int n = static_cast<int>(mesh->vertices.size());
            // A triangle with an index beyond its mesh is dropped; shifted by base, it would point
            // at another source's vertices or past the end.
            if (a >= n || b >= n || c >= n) continue;
            // Recast takes a triangle as facing up when cross(b - a, c - a) points up, which is how our
            // meshes are wound; a mirroring matrix reverses that.
            if (mirrored)
                tris.insert(tris.end(), {base + a, base + c, base + b});
            else
                tris.insert(tris.end(), {base + a, base + b, base + c});
        }
    }
    const float cs = settings.cellSize;
    Vec3 mn = bounds.min(), mx = bounds.max();
    tileWorld = static_cast<float>(settings.tileSize) * cs;
    // The comparisons are negated so that NaN bounds are rejected too. Bounds of no height pass,
    // of no width do not.
    if (tris.empty() || !(mx.x > mn.x) || !(mx.z > mn.z) || !(mx.y >= mn.y) || !(tileWorld > 0)) return;
    // Rounded up, so the last tile may reach beyond the bounds: a width of 100 with tiles of 16
    // gives 7.
    tilesX = std::max(1, static_cast<int>(std::ceil((mx.x - mn.x) / tileWorld)));
    tilesZ = std::max(1, static_cast<int>(std::ceil((mx.z - mn.z) / tileWorld)));
    // Detour addresses tiles and polygons with 22 bits between them; keep tiles within that.
    if (static_cast<long>(tilesX) * tilesZ > (1 << 14)) {
        tilesX = tilesZ = 0;
        return;
    }
    tiles.resize(static_cast<size_t>(tilesX * tilesZ));
    tileTris.resize(tiles.size());
    // The same margin in cells as borderSize in BuildTile; a smaller one would leave triangles out
    // of a tile's border. Radius 0.5 with cells of 0.2 gives 3 + 3 = 6 cells, a pad of 1.2.
    int border = static_cast<int>(std::ceil(settings.agentRadius / cs)) + 3;
    float pad = static_cast<float>(border) * cs;
    for (size_t t = 0; t * 3 < tris.size(); ++t) {
        float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[static_cast<size_t>(tris[t * 3 + k]) * 3];
            x0 = std::min(x0, v[0]);
            x1 = std::max(x1, v[0]);
            z0 = std::min(z0, v[2]);
            z1 = std::max(z1, v[2]);
        }
        // The tiles that the triangle's padded box touches, clamped to the grid. With tiles of 10
        // from 0 and a pad of 1.2, a triangle from x = 9 to 12 covers 7.8 to 13.2 and so goes to
        // tiles 0 and 1. One far outside gives an empty range.
        int ix0 = std::max(0, static_cast<int>(std::floor((x0 - pad - mn.x) / tileWorld)));
        int ix1 = std::min(tilesX - 1, static_cast<int>(std::floor((x1 + pad - mn.x) / tileWorld)));
        int iz0 = std::max(0, static_cast<int>(std::floor((z0 - pad - mn.z) / tileWorld)));
        int iz1 = std::min(tilesZ - 1, static_cast<int>(std::floor((z1 + pad - mn.z) / tileWorld)));
        for (int z = iz0; z <= iz1; ++z)
            for (int x = ix0; x <= ix1; ++x)
                tileTris[static_cast<size_t>(z * tilesX + x)].push_back(static_cast<int>(t));
    }
    // Heaviest tiles first, so that no worker is left with a big one while the others stand idle.
    for (size_t i = 0; i < tiles.size(); ++i)
        if (!tileTris[i].empty()) order.push_back(static_cast<int>(i));
    // Stable, so tiles with equally many triangles keep their index order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return tileTris[static_cast<size_t>(a)].size() > tileTris[static_cast<size_t>(b)].size();
    });
}

// Takes one tile through the Recast stages: heightfield, compact heightfield, regions, contours,
// polygons, detail mesh, and finally Detour's tile format. Returning at any stage leaves the
// tile's data null, which drops this tile without failing the build.
void NavMeshBuildJob::BuildTile(int index) {
    const std::vector<int>& mine = tileTris[static_cast<size_t>(index)];
    if (mine.empty()) return;
    const NavMeshBuildSettings& s = settings;
    // Reverses z * tilesX + x: in a grid 7 wide, index 17 is column 3, row 2.
    int tx = index % tilesX, tz = index / tilesX;
    // False switches off Recast's logging and timers.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    // The lower limit also keeps the divisions by ch below from dividing by zero.
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Height and radius round up and climb rounds down, so the agent is never taken for more agile
    // than it is. With ch 0.25, a height of 2 is 8 cells and a climb of 0.6 is 2.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // From square world units to cells: an area of 2 with cells of 0.5 is 8 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    // The margin lets erosion near the tile's edge see the obstacles of the neighbouring tile;
    // without it, tiles would not meet properly.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    Vec3 mn = bounds.min(), mx = bounds.max();
    // The tile's square widened by the border on x and z, while y spans the full bounds. With
    // tiles of 10 from 0, 6 border cells of 0.2 and tx = 1, x runs from 8.8 to 21.2.
    cfg.bmin[0] = mn.x + static_cast<float>(tx) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = mn.y;
    cfg.bmin[2] = mn.z + static_cast<float>(tz) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = mn.x + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = mx.y;
    cfg.bmax[2] = mn.z + static_cast<float>(tz + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;

    // Recast wants the triangles in one run, so the index triples are copied; they still refer to
    // the job's shared verts.
    std::vector<int> localTris;
    localTris.reserve(mine.size() * 3);
    for (int t : mine)
        localTris.insert(localTris.end(), &tris[static_cast<size_t>(t) * 3],
                         &tris[static_cast<size_t>(t) * 3] + 3);
    int nt = static_cast<int>(mine.size()), nv = static_cast<int>(verts.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return;
    // Triangles steeper than the slope limit keep area 0, which Recast treats as not walkable.
    // They are still rasterized, as obstacles.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, localTris.data(), nt,
                            areas.data());
    // In runs, stepping aside between them: the longest step of a tile otherwise. The same triangles in
    // the same order make the same heightfield.
    constexpr int kRun = 64;
    for (int first = 0; first < nt; first += kRun) {
        const size_t at = static_cast<size_t>(first);
        if (!rcRasterizeTriangles(&ctx, verts.data(), nv, localTris.data() + at * 3, areas.data() + at,
                                  std::min(kRun, nt - first), *solid, cfg.walkableClimb))
            return;
        NavMeshWorkers::StepAside();
    }
    // Runs first because it makes low steps such as kerbs walkable; the two filters after it may
    // then take spans away again.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    NavMeshWorkers::StepAside();
    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return;
    // The compact heightfield replaces it, so its memory is released before the remaining stages.
    solid.reset();
    NavMeshWorkers::StepAside();
    // Shrinks the surface by the agent's radius, so that its centre can follow the edge without
    // the body entering a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return;
    NavMeshWorkers::StepAside();
    // rcBuildRegions grows its regions from this distance field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return;
    NavMeshWorkers::StepAside();
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return;
    NavMeshWorkers::StepAside();
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return;
    // A tile without walkable ground is an ordinary outcome.
    if (cset->nconts == 0) return;
    NavMeshWorkers::StepAside();
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return;
    NavMeshWorkers::StepAside();
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return;
    // Detour keeps vertex indices in 16 bits and refuses a tile with this many vertices.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return;
    NavMeshWorkers::StepAside();
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag has to be set before the next line overwrites the area it is chosen by.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    // Detour's second tile axis is the grid's z.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    Tile& out = tiles[static_cast<size_t>(index)];
    // The data comes from Detour's allocator and belongs to the tile slot until the mesh takes it,
    // hence dtFree in ReleaseWorkingData.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.data = nullptr;
        out.size = 0;
        return;
    }
    out.polygons = pmesh->npolys;
}

// Runs on the last worker alone, after the tiles are finished.
void NavMeshBuildJob::Assemble() {
    int count = 0;
    for (const Tile& t : tiles)
        count += t.data ? 1 : 0;
    if (count == 0) return;
    // Finds the smallest power of two that holds the whole grid, empty tiles included; what
    // remains of the 22 bits numbers the polygons. 35 tiles need 6 bits, so 64 tiles of up to
    // 65536 polygons; the largest grid allowed, 2^14 tiles, leaves 256 polygons each.
    int tileBits = 1;
    while ((1 << tileBits) < static_cast<int>(tiles.size()))
        ++tileBits;
    dtNavMeshParams p{};
    Vec3 mn = bounds.min();
    // Must be the corner from which BuildTile measures its tiles, or Detour would look up
    // positions in the wrong tile.
    p.orig[0] = mn.x;
    p.orig[1] = mn.y;
    p.orig[2] = mn.z;
    p.tileWidth = tileWorld;
    p.tileHeight = tileWorld;
    p.maxTiles = 1 << tileBits;
    p.maxPolys = 1 << std::min(22 - tileBits, 20);
    // Detour allocates the mesh with its own allocator, so it has to be released through
    // dtFreeNavMesh, not delete.
    std::shared_ptr<dtNavMesh> mesh(dtAllocNavMesh(), [](dtNavMesh* m) { dtFreeNavMesh(m); });
    if (!mesh || dtStatusFailed(mesh->init(&p))) return;
    for (Tile& t : tiles) {
        if (!t.data) continue;
        // With DT_TILE_FREE_DATA the mesh frees the data itself. If adding fails, the slot keeps
        // the data and ReleaseWorkingData frees it, and the tile is not counted.
        if (dtStatusSucceed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            t.data = nullptr; // owned by the mesh now
            polygonCount += t.polygons;
            ++tileCount;
        }
    }
    if (tileCount > 0) result = std::move(mesh);
}

} // namespace engine
