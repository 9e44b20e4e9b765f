#include "engine/physics/CrowdBroadphase.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kCell = 2.0f; // metres: a visitor's box covers one to four cells
constexpr float kCellLimit = 1e6f;
constexpr int64_t kMaxCells = 1024;
// Above every handle id of the sweep (at most 65,535 handles), so that the pair cache, which orders
// and hashes pairs by id, never sees two proxies with one id.
constexpr int kFirstCrowdId = 1 << 20;
// Bullet's ray test of a convex shape (a subsimplex cast) can report a hit a few centimetres past the
// shape's box; a sweep proxy is skipped only when a ray passes further from its box than this.
constexpr btScalar kRaySlack = 0.5f;

// Floor, not truncation, keeps the cells equally wide around zero: 3.0 gives cell 1, -0.5 gives
// -1. The result never falls as v grows, so boxes that overlap share a cell.
int CellOf(float v) {
    float c = v / kCell;
    if (!(c > -kCellLimit)) c = -kCellLimit; // also a NaN
    if (!(c < kCellLimit)) c = kCellLimit;
    return static_cast<int>(std::floor(c));
}

// The casts to 32 bits stop a negative z from spreading its sign into x's half: (1, -1) gives
// 0x00000001FFFFFFFF.
uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

bool Overlap(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

// Fills the gap with the last element, so the order changes; i must be a valid index.
template <class T> void SwapRemove(std::vector<T>& v, size_t i) {
    v[i] = v.back();
    v.pop_back();
}

} // namespace

void CrowdBroadphase::ProxyList::push_back(btBroadphaseProxy* p) {
    if (heap_.empty() && size_ < kInside) {
        inside_[size_++] = p;
        return;
    }
    if (heap_.empty()) heap_.assign(inside_, inside_ + size_);
    heap_.push_back(p);
    ++size_;
}

void CrowdBroadphase::ProxyList::SwapRemove(size_t i) {
    btBroadphaseProxy** d = data();
    d[i] = d[size_ - 1];
    --size_;
    if (!heap_.empty()) heap_.pop_back();
}

CrowdBroadphase::CrowdBroadphase(int crowdGroups, int unculledGroups)
    : crowdGroups_(crowdGroups), unculledGroups_(unculledGroups),
      sweep_(btVector3(-10000, -10000, -10000), btVector3(10000, 10000, 10000), 65535, &pairs_, false) {}

CrowdBroadphase::~CrowdBroadphase() = default;

// Even an inverted or NaN box covers at least one cell. A box from x 1 to 5 and z 0 to 1 covers x
// cells 0 to 2 and z cell 0, three in all.
CrowdBroadphase::Cells CrowdBroadphase::CellsOf(const btVector3& aabbMin, const btVector3& aabbMax) {
    Cells c{CellOf(aabbMin.x()), CellOf(aabbMin.z()), CellOf(aabbMax.x()), CellOf(aabbMax.z())};
    c.x1 = std::max(c.x1, c.x0);
    c.z1 = std::max(c.z1, c.z0);
    c.big = c.count() > kMaxCells;
    return c;
}

// The rectangle around both, with the cells between them: x cells 0 to 1 and 5 to 6 give 0 to 6.
// Neither may be empty, since Cells{} could pull the result towards cell 0.
CrowdBroadphase::Cells CrowdBroadphase::Union(const Cells& a, const Cells& b) {
    Cells c{std::min(a.x0, b.x0), std::min(a.z0, b.z0), std::max(a.x1, b.x1), std::max(a.z1, b.z1)};
    c.big = a.big || b.big || c.count() > kMaxCells;
    return c;
}

bool CrowdBroadphase::IsMember(const btBroadphaseProxy* p) {
    return p->m_uniqueId >= kFirstCrowdId;
}

// Null for a handle that is not a partner. The pointer lasts only until AddPartner grows
// partners_.
CrowdBroadphase::Partner* CrowdBroadphase::PartnerOf(const btBroadphaseProxy* p) {
    const auto id = static_cast<size_t>(p->m_uniqueId);
    return id < partners_.size() && partners_[id].proxy ? &partners_[id] : nullptr;
}

template <class T> void CrowdBroadphase::List(Grid<T>& grid, const Cells& cells, T item) {
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z)
            grid[Key(x, z)].push_back(item);
}

// Needs the same cells the item was listed under, or entries stay behind and later dangle. An
// emptied cell keeps its place in the map for reuse.
template <class T> void CrowdBroadphase::Unlist(Grid<T>& grid, const Cells& cells, T item) {
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z) {
            auto cell = grid.find(Key(x, z));
            if (cell == grid.end()) continue;
            std::vector<T>& in = cell->second;
            auto it = std::find(in.begin(), in.end(), item);
            if (it != in.end()) SwapRemove(in, static_cast<size_t>(it - in.begin()));
        }
}

// Everything listed in the cells, and everything too big to list; what covers several cells comes
// once for each (the callers' stamps let it through once).
template <class T, class Fn>
void CrowdBroadphase::VisitCells(const Grid<T>& grid, const std::vector<T>& big, const Cells& cells,
                                 Fn&& visit) {
    for (size_t i = 0; i < big.size(); ++i)
        visit(big[i]);
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z) {
            auto it = grid.find(Key(x, z));
            if (it == grid.end()) continue;
            for (const T& item : it->second)
                visit(item);
        }
}

// Each partner once, however many of the cells it covers.
template <class Fn> void CrowdBroadphase::ForPartnersIn(const Member& m, Fn&& fn) {
    const uint64_t query = ++query_;
    auto visit = [&](const PartnerRef& ref) {
        if (!MayPair(m.layers, m.touch, ref.layers, ref.touch)) return;
        Partner& p = partners_[static_cast<size_t>(ref.proxy->m_uniqueId)];
        if (p.seen == query) return;
        p.seen = query;
        fn(*ref.proxy);
    };
    const Cells& cells = m.cells;
    if (cells.big || cells.count() > static_cast<int64_t>(partnerList_.size())) {
        for (size_t i = 0; i < partnerList_.size(); ++i)
            visit(RefOf(partners_[static_cast<size_t>(partnerList_[i]->m_uniqueId)]));
        return;
    }
    // The callback may add or remove pairs, never partners: the cells stay as they are.
    VisitCells(partnerCells_, bigPartners_, cells, visit);
}

template <class Fn> void CrowdBroadphase::ForMembersIn(const Cells& cells, Fn&& fn) {
    const uint64_t query = ++query_;
    auto visit = [&](Member* m) {
        if (m->seen == query) return;
        m->seen = query;
        fn(*m);
    };
    if (cells.big || cells.count() > static_cast<int64_t>(crowdCount())) {
        for (auto& m : members_)
            if (m) visit(m.get());
        return;
    }
    VisitCells(memberCells_, bigMembers_, cells, visit);
}

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
    if ((group & crowdGroups_) && !(mask & crowdGroups_))
        return AddMember(aabbMin, aabbMax, userPtr, group, mask, dispatcher);
    btBroadphaseProxy* q = sweep_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    if (!q) return nullptr;
    if (group & unculledGroups_) unculled_.push_back(q);
    // The sweep keeps a handle's box from its last setAabb only, and reuses handles.
    q->m_aabbMin = aabbMin;
    q->m_aabbMax = aabbMax;
    if (mask & crowdGroups_) AddPartner(q, dispatcher);
    return q;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (IsMember(proxy)) {
        RemoveMember(static_cast<Member&>(*proxy), dispatcher);
        return;
    }
    if (Partner* p = PartnerOf(proxy)) RemovePartner(*p, dispatcher);
    if (auto it = std::find(unculled_.begin(), unculled_.end(), proxy); it != unculled_.end()) {
        *it = unculled_.back();
        unculled_.pop_back();
    }
    sweep_.destroyProxy(proxy, dispatcher);
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    // Every awake object is brought up to date every step, moved or not.
    const bool same = proxy->m_aabbMin == aabbMin && proxy->m_aabbMax == aabbMax;
    if (IsMember(proxy)) {
        if (same) return;
        auto& m = static_cast<Member&>(*proxy);
        m.m_aabbMin = aabbMin;
        m.m_aabbMax = aabbMax;
        if (Cells cells = CellsOf(aabbMin, aabbMax); !(cells == m.cells)) PlaceMember(m, cells);
        PairMember(m, dispatcher);
        return;
    }
    // The sweep writes the new box into the proxy, so this comes after the comparison above and
    // before the overlap tests in PairPartner.
    sweep_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
    Partner* p = PartnerOf(proxy);
    if (same || !p) return;
    const Cells before = p->cells;
    if (Cells cells = CellsOf(aabbMin, aabbMax); !(cells == p->cells)) PlacePartner(*p, cells);
    // The crowd it left lies in the cells it covered, the crowd it meets in those it covers.
    PairPartner(*proxy, Union(before, p->cells), dispatcher);
}

void CrowdBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    if (IsMember(proxy)) {
        aabbMin = proxy->m_aabbMin;
        aabbMax = proxy->m_aabbMax;
        return;
    }
    sweep_.getAabb(proxy, aabbMin, aabbMax);
}

namespace {

// Collects the sweep's proxies a query of its ray accelerator (a tree of the same boxes) reaches.
struct Gather : btBroadphaseRayCallback {
    std::vector<btBroadphaseProxy*>& out;
    Gather(std::vector<btBroadphaseProxy*>& into, const btBroadphaseRayCallback* ray) : out(into) {
        if (!ray) return;
        m_rayDirectionInverse = ray->m_rayDirectionInverse;
        for (int i = 0; i < 3; ++i)
            m_signs[i] = ray->m_signs[i];
        m_lambda_max = ray->m_lambda_max;
    }
    bool process(const btBroadphaseProxy* p) override {
        out.push_back(static_cast<btCollisionObject*>(p->m_clientObject)->getBroadphaseHandle());
        return true;
    }
};

} // namespace

void CrowdBroadphase::InScanOrder(std::vector<btBroadphaseProxy*>& proxies) const {
    proxies.insert(proxies.end(), unculled_.begin(), unculled_.end());
    std::sort(proxies.begin(), proxies.end(), [](const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        return static_cast<const Sweep::Handle*>(a)->m_maxEdges[0] <
               static_cast<const Sweep::Handle*>(b)->m_maxEdges[0];
    });
    proxies.erase(std::unique(proxies.begin(), proxies.end()), proxies.end());
}

void CrowdBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    // A proxy is handed over only if the ray, swept by the given box, reaches its box: the sweep's in
    // the order of its own scan (closest-hit queries keep the first of equal hits), then the crowd's.
    auto reaches = [&](const btBroadphaseProxy& p, btScalar pad) {
        const btVector3 slack(pad, pad, pad);
        btVector3 bounds[2] = {p.m_aabbMin - aabbMax - slack, p.m_aabbMax - aabbMin + slack};
        btScalar enter = 1;
        return btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, enter, 0,
                          callback.m_lambda_max);
    };
    std::vector<btBroadphaseProxy*> near;
    Gather gather(near, &callback);
    const btVector3 slack(kRaySlack, kRaySlack, kRaySlack);
    sweep_.rayTest(from, to, gather, aabbMin - slack, aabbMax + slack);
    InScanOrder(near);
    for (btBroadphaseProxy* p : near)
        if ((p->m_collisionFilterGroup & unculledGroups_) || reaches(*p, kRaySlack)) callback.process(p);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo += aabbMin;
    hi += aabbMax;
    if (!CrowdOnAny(queryLayers_)) return;
    ForMembersIn(CellsOf(lo, hi), [&](Member& m) {
        if (TestAabbAgainstAabb2(lo, hi, m.m_aabbMin, m.m_aabbMax) && reaches(m, 0)) callback.process(&m);
    });
}

void CrowdBroadphase::CountLayers(uint32_t layers, int by) {
    if (layers == ~0u) {
        onEveryLayer_ += by;
        return;
    }
    for (int i = 0; i < 32; ++i)
        if (layers & (1u << i)) onLayer_[i] += by;
}

bool CrowdBroadphase::CrowdOnAny(uint32_t layers) const {
    if (onEveryLayer_ > 0 || layers == ~0u) return true;
    for (int i = 0; i < 32; ++i)
        if ((layers & (1u << i)) && onLayer_[i] > 0) return true;
    return false;
}

void CrowdBroadphase::SetMasks(btBroadphaseProxy* proxy, uint32_t layers, uint32_t touch) {
    if (!proxy) return;
    if (IsMember(proxy)) {
        auto& m = static_cast<Member&>(*proxy);
        m.touch = touch;
        if (m.layers == layers) return;
        CountLayers(m.layers, -1);
        m.layers = layers;
        CountLayers(m.layers, 1);
        return;
    }
    Partner* p = PartnerOf(proxy);
    if (!p || (p->layers == layers && p->touch == touch)) return;
    p->layers = layers;
    p->touch = touch;
    // Listed again where it lies, with its new masks.
    const Cells cells = p->cells;
    PlacePartner(*p, cells);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    // The sweep's proxies in the order of its own scan, which the tree does not keep.
    std::vector<btBroadphaseProxy*> near;
    Gather gather(near, nullptr);
    sweep_.aabbTest(aabbMin, aabbMax, gather);
    InScanOrder(near);
    for (btBroadphaseProxy* p : near)
        if (TestAabbAgainstAabb2(aabbMin, aabbMax, p->m_aabbMin, p->m_aabbMax)) callback.process(p);
    ForMembersIn(CellsOf(aabbMin, aabbMax), [&](Member& m) {
        if (TestAabbAgainstAabb2(aabbMin, aabbMax, m.m_aabbMin, m.m_aabbMax)) callback.process(&m);
    });
}

// Crowd pairs need no work here: creating or moving a proxy has already settled them.
void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    sweep_.calculateOverlappingPairs(dispatcher);
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    sweep_.getBroadphaseAabb(aabbMin, aabbMax);
}

void CrowdBroadphase::resetPool(btDispatcher* dispatcher) {
    sweep_.resetPool(dispatcher);
}

btBroadphaseProxy* CrowdBroadphase::AddMember(const btVector3& aabbMin, const btVector3& aabbMax,
                                              void* userPtr, int group, int mask, btDispatcher* dispatcher) {
    int slot;
    if (freeMembers_.empty()) {
        slot = static_cast<int>(members_.size());
        members_.emplace_back();
    } else {
        slot = freeMembers_.back();
        freeMembers_.pop_back();
    }
    auto& m = members_[static_cast<size_t>(slot)];
    m = std::make_unique<Member>(aabbMin, aabbMax, userPtr, group, mask);
    m->m_uniqueId = kFirstCrowdId + slot;
    CountLayers(m->layers, 1);
    PlaceMember(*m, CellsOf(aabbMin, aabbMax));
    PairMember(*m, dispatcher);
    return m.get();
}

void CrowdBroadphase::RemoveMember(Member& m, btDispatcher* dispatcher) {
    for (btBroadphaseProxy* q : m.partners)
        pairs_.removeOverlappingPair(&m, q, dispatcher);
    m.partners.clear();
    PlaceMember(m, Cells{});
    CountLayers(m.layers, -1);
    const int slot = m.m_uniqueId - kFirstCrowdId;
    members_[static_cast<size_t>(slot)].reset();
    freeMembers_.push_back(slot);
}

// Cells{} (no cells) takes the member out of the grid.
void CrowdBroadphase::PlaceMember(Member& m, const Cells& cells) {
    // The old entries are found through m.cells and bigIndex, so they go before either is
    // overwritten. In the big list the last member fills the gap and takes over its index.
    if (m.cells.big) {
        bigMembers_[m.bigIndex] = bigMembers_.back();
        bigMembers_[m.bigIndex]->bigIndex = m.bigIndex;
        bigMembers_.pop_back();
    } else {
        Unlist(memberCells_, m.cells, &m);
    }
    m.cells = cells;
    if (cells.big) {
        m.bigIndex = bigMembers_.size();
        bigMembers_.push_back(&m);
    } else {
        List(memberCells_, cells, &m);
    }
}

void CrowdBroadphase::AddPartner(btBroadphaseProxy* q, btDispatcher* dispatcher) {
    const auto id = static_cast<size_t>(q->m_uniqueId);
    if (id >= partners_.size()) partners_.resize(id + 1);
    Partner& p = partners_[id];
    p = Partner{};
    p.proxy = q;
    p.listIndex = partnerList_.size();
    partnerList_.push_back(q);
    PlacePartner(p, CellsOf(q->m_aabbMin, q->m_aabbMax));
    PairPartner(*q, p.cells, dispatcher);
}

void CrowdBroadphase::RemovePartner(Partner& p, btDispatcher* dispatcher) {
    btBroadphaseProxy* q = p.proxy;
    // A crowd proxy paired with it overlaps its box, so lies in its cells.
    ForMembersIn(p.cells, [&](Member& m) {
        auto it = std::find(m.partners.begin(), m.partners.end(), q);
        if (it == m.partners.end()) return;
        pairs_.removeOverlappingPair(&m, q, dispatcher);
        m.partners.SwapRemove(static_cast<size_t>(it - m.partners.begin()));
    });
    PlacePartner(p, Cells{});
    partnerList_[p.listIndex] = partnerList_.back();
    partners_[static_cast<size_t>(partnerList_[p.listIndex]->m_uniqueId)].listIndex = p.listIndex;
    partnerList_.pop_back();
    p = Partner{};
}

void CrowdBroadphase::PlacePartner(Partner& p, const Cells& cells) {
    if (p.cells.big) {
        bigPartners_[p.bigIndex] = bigPartners_.back();
        partners_[static_cast<size_t>(bigPartners_[p.bigIndex].proxy->m_uniqueId)].bigIndex = p.bigIndex;
        bigPartners_.pop_back();
    } else {
        Unlist(partnerCells_, p.cells, PartnerRef{p.proxy});
    }
    p.cells = cells;
    if (cells.big) {
        p.bigIndex = bigPartners_.size();
        bigPartners_.push_back(RefOf(p));
    } else {
        List(partnerCells_, cells, RefOf(p));
    }
}

void CrowdBroadphase::PairMember(Member& m, btDispatcher* dispatcher) {
    for (size_t i = 0; i < m.partners.size();) {
        btBroadphaseProxy* q = m.partners[i];
        if (Overlap(m, *q)) {
            ++i;
            continue;
        }
        pairs_.removeOverlappingPair(&m, q, dispatcher);
        m.partners.SwapRemove(i);
    }
    // Partners whose masks rule out a pair are passed by unread: the filter would refuse the pair.
    ForPartnersIn(m, [&](btBroadphaseProxy& q) {
        if (!Overlap(m, q) || std::find(m.partners.begin(), m.partners.end(), &q) != m.partners.end()) return;
        // The cache's filter has the last word (a partner takes in some crowd group, maybe not this one).
        if (pairs_.addOverlappingPair(&m, &q)) m.partners.push_back(&q);
    });
}

void CrowdBroadphase::PairPartner(btBroadphaseProxy& q, const Cells& area, btDispatcher* dispatcher) {
    const Partner* partner = PartnerOf(&q);
    const uint32_t layers = partner ? partner->layers : ~0u, touch = partner ? partner->touch : ~0u;
    ForMembersIn(area, [&](Member& m) {
        const bool touching = Overlap(m, q);
        // The filter would refuse a new pair, and a pair formed before a change of masks stays while
        // the two touch: nothing to do, without a look through the member's pairs.
        if (touching && !MayPair(m.layers, m.touch, layers, touch)) return;
        auto it = std::find(m.partners.begin(), m.partners.end(), &q);
        const bool paired = it != m.partners.end();
        if (touching && !paired) {
            if (pairs_.addOverlappingPair(&m, &q)) m.partners.push_back(&q);
        } else if (!touching && paired) {
            pairs_.removeOverlappingPair(&m, &q, dispatcher);
            m.partners.SwapRemove(static_cast<size_t>(it - m.partners.begin()));
        }
    });
}

} // namespace engine
