#include "engine/navigation/NavigationSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 4096;
// An agent this close to where its stopping distance begins has arrived: the corners' rounding would
// otherwise leave it a few hundred-thousandths short forever.
constexpr float kStopTolerance = 1e-4f;

// Whether a rotation is still the turn about the vertical the walk last wrote, kept as its y and w.
bool IsWritten(Quat q, Vec2 written) {
    return q.x == 0 && q.z == 0 && q.y == written.x && q.w == written.y;
}

} // namespace

// The Detour query over the data set currently answering for one agent type.
struct NavigationSystem::TypeQuery {
    int agentTypeID = 0;
    uint64_t version = 0;
    std::shared_ptr<dtNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{nullptr, dtFreeNavMeshQuery};
    dtQueryFilter filter;
    Vec3 extents{1, 2, 1};
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> straight = std::vector<float>(kMaxCorners * 3);
    // The last destination's polygon: a waiting line compares many visitors' paths to one slot.
    // The search is a function of the point and the data alone, so a repeat (bit for bit, same data)
    // gives what a new one would.
    struct {
        bool valid = false;
        uint64_t version = 0; // the data it was found in (extents change only with the data)
        Vec3 point{0, 0, 0};
        dtPolyRef ref = 0;
        Vec3 nearest{0, 0, 0};
    } lastEnd;

    bool Nearest(Vec3 p, Vec3 ext, dtPolyRef& ref, Vec3& out) const {
        ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, &ext.x, &filter, &ref, nearest)) || !ref)
            return false;
        out = {nearest[0], nearest[1], nearest[2]};
        return true;
    }

    bool NearestEnd(Vec3 to, dtPolyRef& ref, Vec3& out) {
        if (lastEnd.valid && lastEnd.version == version && std::memcmp(&lastEnd.point, &to, sizeof to) == 0) {
            ref = lastEnd.ref;
            out = lastEnd.nearest;
            return true;
        }
        if (!Nearest(to, extents, ref, out)) return false;
        lastEnd = {true, version, to, ref, out};
        return true;
    }

    bool Path(Vec3 from, Vec3 to, NavMeshPath& path) {
        path.ClearCorners();
        dtPolyRef a, b;
        Vec3 start, end;
        if (!Nearest(from, extents, a, start) || !NearestEnd(to, b, end)) return false;
        int n = 0;
        dtStatus st = query->findPath(a, b, &start.x, &end.x, &filter, polys.data(), &n, kMaxPathPolys);
        if (dtStatusFailed(st) || n == 0) return false;
        bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(n - 1)] != b;
        if (partial) query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], &end.x, &end.x, nullptr);
        int count = 0;
        if (dtStatusFailed(query->findStraightPath(&start.x, &end.x, polys.data(), n, straight.data(),
                                                   nullptr, nullptr, &count, kMaxCorners)) ||
            count == 0)
            return false;
        path.corners.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            path.corners[static_cast<size_t>(i)] = {straight[static_cast<size_t>(i) * 3],
                                                    straight[static_cast<size_t>(i) * 3 + 1],
                                                    straight[static_cast<size_t>(i) * 3 + 2]};
        path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        return true;
    }
};

NavigationSystem::NavigationSystem(World& world) : world_(world) {
    NavMeshBuildSettings humanoid;
    settings_.push_back(humanoid);
}

NavigationSystem::~NavigationSystem() {
    // Agents outliving the system keep their state.
    for (NavMeshAgentState& s : states_) {
        s.agent->parked_ = s;
        s.agent->slot_ = -1;
        s.agent->nav_ = nullptr;
    }
}

const NavMeshBuildSettings& NavigationSystem::settingsByIndex(int index) const {
    return settings_[static_cast<size_t>(std::clamp(index, 0, settingsCount() - 1))];
}

const NavMeshBuildSettings* NavigationSystem::settingsByID(int agentTypeID) const {
    for (const auto& s : settings_)
        if (s.agentTypeID == agentTypeID) return &s;
    return nullptr;
}

NavMeshBuildSettings NavigationSystem::CreateSettings(NavMeshBuildSettings values) {
    int id = 0;
    for (const auto& s : settings_)
        id = std::max(id, s.agentTypeID + 1);
    values.agentTypeID = id;
    settings_.push_back(values);
    return values;
}

void NavigationSystem::SetSettings(const NavMeshBuildSettings& s) {
    for (auto& existing : settings_)
        if (existing.agentTypeID == s.agentTypeID) {
            existing = s;
            return;
        }
    settings_.push_back(s);
}

int NavigationSystem::AddData(std::shared_ptr<NavMeshData> data) {
    if (!data) return 0;
    int id = nextDataId_++;
    data_.push_back(DataEntry{id, std::move(data)});
    ++dataVersion_;
    return id;
}

bool NavigationSystem::HasData(int instanceId) const {
    return std::any_of(data_.begin(), data_.end(), [&](const DataEntry& e) { return e.id == instanceId; });
}

void NavigationSystem::RemoveData(int instanceId) {
    if (std::erase_if(data_, [&](const DataEntry& e) { return e.id == instanceId; })) ++dataVersion_;
}

void NavigationSystem::RemoveAllData() {
    if (data_.empty()) return;
    data_.clear();
    ++dataVersion_;
}

NavigationSystem::TypeQuery* NavigationSystem::QueryFor(int agentTypeID) {
    TypeQuery* q = nullptr;
    for (auto& e : queries_)
        if (e->agentTypeID == agentTypeID) q = e.get();
    if (!q) {
        queries_.push_back(std::make_unique<TypeQuery>());
        q = queries_.back().get();
        q->agentTypeID = agentTypeID;
    }
    if (q->version != dataVersion_) {
        q->version = dataVersion_;
        q->mesh.reset();
        for (auto it = data_.rbegin(); it != data_.rend(); ++it)
            if (it->data->agentTypeID() == agentTypeID && it->data->navMesh()) {
                q->mesh = it->data->navMesh();
                break;
            }
        // The query is pointed at the new data rather than made again: its node pool (a few hundred
        // kilobytes, fresh pages to fault in) is kept, so the first path after a rebuild costs no more
        // than any other.
        if (!q->mesh) {
            q->query.reset();
        } else {
            if (!q->query) q->query.reset(dtAllocNavMeshQuery());
            if (q->query && dtStatusFailed(q->query->init(q->mesh.get(), kQueryNodes))) q->query.reset();
        }
        const NavMeshBuildSettings* s = settingsByID(agentTypeID);
        float r = s ? s->agentRadius : 0.5f, h = s ? s->agentHeight : 2.0f;
        // How far a point may lie from the surface and still be taken as on it.
        q->extents = {std::max(1.0f, r * 2), std::max(2.0f, h), std::max(1.0f, r * 2)};
    }
    return q->query ? q : nullptr;
}

bool NavigationSystem::CalculatePath(Vec3 from, Vec3 to, int agentTypeID, NavMeshPath& path) {
    TypeQuery* q = QueryFor(agentTypeID);
    if (!q) {
        path.ClearCorners();
        return false;
    }
    return q->Path(from, to, path);
}

bool NavigationSystem::SamplePosition(Vec3 source, int agentTypeID, float maxDistance, Vec3& out) {
    TypeQuery* q = QueryFor(agentTypeID);
    if (!q || !(maxDistance > 0)) return false;
    dtPolyRef ref;
    Vec3 ext(maxDistance);
    if (!q->Nearest(source, ext, ref, out)) return false;
    return glm::length(out - source) <= maxDistance;
}

void NavigationSystem::Register(NavMeshAgent& a) {
    if (a.slot_ >= 0) return;
    NavMeshAgentState state = a.parked_;
    state.agent = &a;
    state.object = &a.gameObject();
    a.nav_ = this;
    a.slot_ = static_cast<int>(states_.size());
    states_.push_back(state);
}

void NavigationSystem::Unregister(NavMeshAgent& a) {
    if (a.slot_ < 0) return;
    size_t i = static_cast<size_t>(a.slot_);
    a.parked_ = states_[i];
    states_[i] = states_.back();
    states_[i].agent->slot_ = static_cast<int>(i);
    states_.pop_back();
    a.slot_ = -1;
    a.nav_ = nullptr;
    std::erase(pathQueue_, &a);
}

void NavigationSystem::OnComponentRemoved(Component& c) {
    if (auto* a = dynamic_cast<NavMeshAgent*>(&c)) Unregister(*a);
}

bool NavigationSystem::Place(NavMeshAgent& a, Vec3 position) {
    NavMeshAgentState& s = a.state();
    Place(s, a.agentTypeID, position);
    return s.onMesh;
}

void NavigationSystem::Place(NavMeshAgentState& s, int agentTypeID, Vec3 position) {
    s.dataVersion = static_cast<uint32_t>(dataVersion_);
    s.position = position;
    TypeQuery* q = QueryFor(agentTypeID);
    dtPolyRef ref;
    Vec3 on;
    s.onMesh = q && q->Nearest(position, q->extents, ref, on);
    if (s.onMesh) s.position = on;
}

void NavigationSystem::ServePaths() {
    int served = 0;
    size_t i = 0;
    for (; i < pathQueue_.size() && served < pathBudget; ++i) {
        NavMeshAgent& a = *pathQueue_[i];
        NavMeshAgentState& s = a.state();
        if (!s.pathPending) continue;
        ++served;
        s.pathPending = false;
        s.stale = false;
        TypeQuery* q = QueryFor(a.agentTypeID);
        if (!q || !q->Path(s.position, a.destination_, a.path_) || a.path_.corners.size() < 1) {
            a.path_.ClearCorners();
            s.hasPath = false;
            continue;
        }
        const std::vector<Vec3>& corners = a.path_.corners;
        s.hasPath = true;
        s.atStop = false;
        s.nextCorner = corners.size() > 1 ? 1 : 0; // at most kMaxCorners
        s.corner = corners[s.nextCorner];
        float rest = 0;
        for (size_t k = s.nextCorner + 1; k < corners.size(); ++k)
            rest += glm::length(corners[k] - corners[k - 1]);
        s.remainingAfterNext = rest;
    }
    pathQueue_.erase(pathQueue_.begin(), pathQueue_.begin() + static_cast<long>(i));
}

void NavigationSystem::Walk(NavMeshAgentState& s, float dt) {
    NavMeshAgent& a = *s.agent;
    Transform& t = s.object->transform();
    // Most agents hang from no parent: their local values are their world values, and reading those
    // directly spares walking the parent chain several times an agent, every frame. The transform
    // knows whether it has a parent without visiting it, on the line the walk reads anyway.
    const bool root = !t.hasParent();
    Vec3 where = root ? t.localPosition() : t.position();
    // Moved by someone else (spawned at a spot, say): continue from there.
    if (where != s.written) {
        Place(s, a.agentTypeID, where - Vec3(0, a.baseOffset, 0));
        s.written = where;
        if (s.hasPath) a.RequestPath();
    }
    if (s.dataVersion != static_cast<uint32_t>(dataVersion_)) {
        // New data: stand where we are on it and search again.
        Place(s, a.agentTypeID, s.position);
        if (s.hasPath || s.pathPending) a.RequestPath();
    }
    if (!s.hasPath || a.isStopped || s.pathPending) {
        s.velocity = Vec3(0);
        return;
    }
    Vec3 p = s.position;
    // The way to the next corner, measured once: the remaining distance and the first step share it.
    Vec3 to = s.corner - p;
    float d = glm::length(to);
    float remaining = d + s.remainingAfterNext;
    float allowed = remaining - a.stoppingDistance;
    if (allowed <= kStopTolerance) {
        s.velocity = Vec3(0);
        s.atStop = true;
        if (remaining <= kStopTolerance) s.hasPath = false;
        return;
    }
    s.atStop = false;
    float current = glm::length(s.velocity);
    float wanted = a.speed;
    // Brake so as to stop where the stopping distance begins.
    if (a.autoBraking && a.acceleration > 0)
        wanted = std::min(wanted, std::sqrt(2 * a.acceleration * allowed));
    float accel = std::max(a.acceleration, 0.0f) * dt;
    float next = wanted > current ? std::min(wanted, current + accel) : wanted;
    float step = std::min(next * dt, allowed);
    Vec3 start = p;
    while (step > 0) {
        if (step < d) {
            p += to * (step / d);
            break;
        }
        p = s.corner;
        step -= d;
        // Only here, passing a corner, does the walk read the path itself.
        const std::vector<Vec3>& corners = a.path_.corners;
        if (size_t{s.nextCorner} + 1 >= corners.size()) break;
        s.corner = corners[++s.nextCorner];
        s.remainingAfterNext -= glm::length(s.corner - p);
        s.remainingAfterNext = std::max(s.remainingAfterNext, 0.0f);
        to = s.corner - p;
        d = glm::length(to);
    }
    s.position = p;
    s.velocity = dt > 0 ? (p - start) / dt : Vec3(0);
    if (a.updatePosition) {
        s.written = p + Vec3(0, a.baseOffset, 0);
        if (root) {
            t.SetLocalPosition(s.written);
        } else {
            t.SetPosition(s.written);
            s.written = t.position();
        }
    }
    if (a.updateRotation && (s.velocity.x != 0 || s.velocity.z != 0)) Turn(s, a, t, root, dt);
}

void NavigationSystem::Turn(NavMeshAgentState& s, const NavMeshAgent& a, Transform& t, bool root, float dt) {
    const Vec3 v = s.velocity;
    // Along a straight stretch the agent already faces its way: nothing to compute or write, unless
    // someone else turned it meanwhile. Facing means the heading and the velocity are parallel to
    // within about a hundredth of a degree.
    const float across = v.x * s.heading.y - v.z * s.heading.x;
    const float along = v.x * s.heading.x + v.z * s.heading.y;
    const float speed2 = v.x * v.x + v.z * v.z;
    const bool facing = along > 0 && across * across <= 3e-8f * speed2;
    if (facing && root && IsWritten(t.localRotation(), s.writtenRotation)) return;
    const float target = std::atan2(v.x, v.z) * math::kRad2Deg;
    const float delta = std::remainder(target - s.yaw, 360.0f);
    const float turn = a.angularSpeed * dt;
    s.yaw += std::clamp(delta, -turn, turn);
    s.heading = {std::sin(s.yaw * math::kDeg2Rad), std::cos(s.yaw * math::kDeg2Rad)};
    if (root) {
        t.SetLocalRotation(math::AngleAxis(s.yaw, {0, 1, 0}));
        const Quat q = t.localRotation();
        s.writtenRotation = {q.y, q.w};
    } else {
        t.SetRotation(math::AngleAxis(s.yaw, {0, 1, 0}));
    }
}

void NavigationSystem::FrameStep(float dt) {
    ServePaths();
    // The states stream in order; each agent's component and transform lie elsewhere on the heap, so
    // they are fetched a few agents ahead and a large crowd does not wait on memory one agent at a time.
    constexpr size_t kAhead = 8;
    const size_t n = states_.size();
    for (size_t i = 0; i < std::min(n, kAhead); ++i)
        Prefetch(states_[i]);
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) Prefetch(states_[i + kAhead]);
        NavMeshAgentState& s = states_[i];
        if (!s.agent->destroyed()) Walk(s, dt);
    }
}

void NavigationSystem::Prefetch(const NavMeshAgentState& s) {
    // The component's flag and settings share one line (see NavMeshAgent's allocation).
    __builtin_prefetch(reinterpret_cast<const char*>(s.agent) + NavMeshAgent::kHotLine);
    // What the walk touches of the agent's object: the position, flags and rotation in the transform's
    // first 32 bytes, one line (the object keeps its transform 32-byte aligned).
    __builtin_prefetch(&s.object->transform());
}

} // namespace engine
